#pragma once

#include <QObject>
#include <QUrl>

namespace cantiva {

// The player behind the audition buttons of the side docks: one sample at a time, from a
// local file or a web address. Tests install a scripted one through AuditionPlayerFactory.
// User-interface thread only.
class AuditionPlayer : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual void setSource(const QUrl& source) = 0;
  virtual QUrl source() const = 0;
  virtual void play() = 0;
  virtual void stop() = 0;
  // In milliseconds.
  virtual qint64 position() const = 0;
  // Moves the playback to |position_ms|.
  virtual void setPosition(qint64 position_ms) = 0;
  virtual qint64 duration() const = 0;

 signals:
  void positionChanged(qint64 position_ms);
  void durationChanged(qint64 duration_ms);
  // The sample played to its end.
  void endOfMedia();
  // The sample cannot be played (unreadable address or data).
  void errorOccurred(const QString& error_text);
};

// Where the docks get their audition players: the real factory gives media players, a test
// installs its own (ScopedInstanceOverride<AuditionPlayerFactory>) before building a dock.
class AuditionPlayerFactory {
 public:
  static AuditionPlayerFactory* instance();

  virtual ~AuditionPlayerFactory() = default;

  // A new, stopped player owned by |parent|.
  virtual AuditionPlayer* CreatePlayer(QObject* parent);
};

}  // namespace cantiva
