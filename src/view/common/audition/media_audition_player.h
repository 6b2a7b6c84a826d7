#pragma once

#include "view/common/audition/audition_player.h"

class QMediaPlayer;

namespace cantiva {

// An audition player on the system's media playback. Its audio output is made by a task on
// the global thread pool and attached here on the user-interface thread; a sample started
// before that moment plays without an output.
class MediaAuditionPlayer : public AuditionPlayer {
  Q_OBJECT

 public:
  explicit MediaAuditionPlayer(QObject* parent);

  void setSource(const QUrl& source) override;
  QUrl source() const override;
  void play() override;
  void stop() override;
  qint64 position() const override;
  void setPosition(qint64 position_ms) override;
  qint64 duration() const override;

 private:
  void CreateOutputOnPool();

  QMediaPlayer* player_;
};

}  // namespace cantiva
