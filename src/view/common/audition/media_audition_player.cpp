/*
 * Wraps a QMediaPlayer behind the audition interface. Calls go straight to the player, and its
 * signals are passed on as the interface's own. The audio output takes a detour: a pool task
 * creates it, then a queued call attaches it on the thread of this object.
 */
#include "view/common/audition/media_audition_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include "util/single_instance.h"

namespace cantiva {

MediaAuditionPlayer::MediaAuditionPlayer(QObject* parent)
    : AuditionPlayer(parent), player_(new QMediaPlayer(this)) {
  connect(player_, &QMediaPlayer::positionChanged, this, &AuditionPlayer::positionChanged);
  connect(player_, &QMediaPlayer::durationChanged, this, &AuditionPlayer::durationChanged);
  connect(player_, &QMediaPlayer::mediaStatusChanged, this,
          [this](QMediaPlayer::MediaStatus status) {
            // Other status changes, such as loading, are not passed on.
            if (status == QMediaPlayer::EndOfMedia) emit endOfMedia();
          });
  connect(player_, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error, const QString& text) { emit errorOccurred(text); });
  CreateOutputOnPool();
}

void MediaAuditionPlayer::CreateOutputOnPool() {
  // The task captures a guarded pointer and the thread, not this object, which may be destroyed
  // before the task runs.
  QPointer<QMediaPlayer> player(player_);
  QThread* ui_thread = thread();
  QThreadPool::globalInstance()->start([player, ui_thread] {
    // Created without a parent: Qt refuses to move an object that has one to another thread.
    auto* output = new QAudioOutput();
    // The output belongs to the user-interface thread from here on, where it is attached.
    output->moveToThread(ui_thread);
    QMetaObject::invokeMethod(
        output,
        [output, player] {
          // Tested on the thread where the player is destroyed, so it cannot vanish between the
          // test and its use. If it has gone, nobody else owns the output.
          if (!player) {
            delete output;
            return;
          }
          // setAudioOutput() does not take ownership; the parent makes the output go with the
          // player.
          output->setParent(player);
          player->setAudioOutput(output);
        },
        Qt::QueuedConnection);
  });
}

void MediaAuditionPlayer::setSource(const QUrl& source) { player_->setSource(source); }

QUrl MediaAuditionPlayer::source() const { return player_->source(); }

void MediaAuditionPlayer::play() { player_->play(); }

void MediaAuditionPlayer::stop() { player_->stop(); }

qint64 MediaAuditionPlayer::position() const { return player_->position(); }

void MediaAuditionPlayer::setPosition(qint64 position_ms) { player_->setPosition(position_ms); }

qint64 MediaAuditionPlayer::duration() const { return player_->duration(); }

AuditionPlayerFactory* AuditionPlayerFactory::instance() {
  return SingleInstance<AuditionPlayerFactory>::Get();
}

AuditionPlayer* AuditionPlayerFactory::CreatePlayer(QObject* parent) {
  return new MediaAuditionPlayer(parent);
}

}  // namespace cantiva
