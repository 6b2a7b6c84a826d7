#pragma once

#include <QString>
#include <QUrl>

#include "view/common/audition/audition_player.h"

namespace cantiva::test {

// An audition player that plays nothing: it records what it was asked and the test decides
// when the sample ends or fails.
class ScriptedAuditionPlayer : public AuditionPlayer {
 public:
  using AuditionPlayer::AuditionPlayer;

  void setSource(const QUrl& source) override { source_ = source; }
  QUrl source() const override { return source_; }
  void play() override { playing = true; }
  void stop() override { playing = false; }
  qint64 position() const override { return position_; }
  void setPosition(qint64 position_ms) override { position_ = position_ms; }
  qint64 duration() const override { return duration_; }

  // Announces a sample of |duration_ms| playing at |position_ms|, as a real player would.
  void Report(qint64 position_ms, qint64 duration_ms) {
    duration_ = duration_ms;
    position_ = position_ms;
    emit positionChanged(position_ms);
  }

  void End() { emit endOfMedia(); }
  void Fail() { emit errorOccurred(QStringLiteral("unreadable")); }

  bool playing = false;

 private:
  QUrl source_;
  qint64 position_ = 0;
  qint64 duration_ = 0;
};

class ScriptedPlayerFactory : public AuditionPlayerFactory {
 public:
  AuditionPlayer* CreatePlayer(QObject* parent) override {
    last = new ScriptedAuditionPlayer(parent);
    return last;
  }
  ScriptedAuditionPlayer* last = nullptr;
};

}  // namespace cantiva::test
