#include "track_showcase.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include "models/hub/model_provider.h"
#include "models/work/user_work_center.h"
#include "util/scoped_instance_override.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/edit/audio/audio_control.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/track_state.h"
#include "view/track/track_widget.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"
#include "works/project/project_file_manager.h"

namespace cantiva::gallery {

namespace {

constexpr int kBarTicks = 1920;
constexpr int kSongBars = 40;
constexpr float kBpm = 120;
// Opening a song runs on the thread pool and comes back through the event loop.
constexpr int kOpenTimeoutMs = 10000;
const QSize kViewSize(900, 330);

// One second of silence as a 16-bit mono WAV file: a project keeps only clips whose file is
// there.
bool WriteSilentWav(const QString& path) {
  constexpr quint32 kRate = 8000;
  constexpr quint32 kDataBytes = kRate * 2;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QDataStream out(&file);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  out << quint32(36 + kDataBytes);
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << quint16(1) << quint16(1) << kRate << quint32(kRate * 2) << quint16(2)
      << quint16(16);
  out.writeRawData("data", 4);
  out << kDataBytes;
  out.writeRawData(QByteArray(kDataBytes, '\0').constData(), kDataBytes);
  return out.status() == QDataStream::Ok;
}

// The engine places a clip in seconds when it loads it; the gallery has no engine, so the
// clips take their seconds from their ticks.
void PlaceClipsInSeconds(Work& work) {
  for (int index = 0; index < work.TrackSize(); ++index) {
    const auto track = std::dynamic_pointer_cast<AudioTrack>(work.GetTrackByIndex(index));
    if (!track) continue;
    for (const std::shared_ptr<Pattern>& pattern : track->patterns()) {
      auto& clip = static_cast<AudioPattern&>(*pattern);
      clip.set_start_time(work.TickToSeconds(clip.real_pos()));
      clip.set_dur_time(work.TickToSeconds(clip.real_pos() + clip.real_dur()) - clip.start_time());
      clip.set_play_time(work.TickToSeconds(clip.real_pos() + clip.play_pos()) - clip.start_time());
      clip.set_play_dur_time(
          work.TickToSeconds(clip.real_pos() + clip.play_pos() + clip.play_dur()) -
          clip.start_time() - clip.play_time());
    }
  }
}

std::shared_ptr<Work> FixtureSong(const QString& clip_path) {
  auto work = std::make_shared<Work>();
  work->AddTempo(0, kBpm);
  work->AddBeat(0, 4, 4);
  work->AddTone(0, QStringLiteral("C大调"));
  work->set_duration(kSongBars * kBarTicks);
  auto singing = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString());
  singing->set_name(QStringLiteral("主唱"));
  work->AddTrack(singing);
  auto verse = std::make_shared<SingPattern>(0, 4 * kBarTicks);
  verse->set_name(QStringLiteral("主歌"));
  singing->AddPattern(verse);
  auto muted = std::make_shared<SingPattern>(5 * kBarTicks, 3 * kBarTicks);
  muted->set_name(QStringLiteral("副歌"));
  muted->set_mute(true);
  singing->AddPattern(muted);
  auto rap = std::make_shared<SingTrack>(QStringLiteral("#A66BFF"), QString());
  rap->set_rap_track(true);
  rap->set_name(QStringLiteral("说唱"));
  work->AddTrack(rap);
  auto flow = std::make_shared<SingPattern>(2 * kBarTicks, 4 * kBarTicks);
  flow->set_name(QStringLiteral("说唱段"));
  rap->AddPattern(flow);
  auto audio = std::make_shared<AudioTrack>();
  audio->set_name(QStringLiteral("伴奏"));
  work->AddTrack(audio);
  const int clip_ticks = 8 * kBarTicks;
  audio->AddPattern(std::make_shared<AudioPattern>(clip_path, QStringLiteral("伴奏"), 0, clip_ticks,
                                                   0, clip_ticks));
  return work;
}

class TrackShowcase : public QWidget {
 public:
  TrackShowcase() {
    const QString path = folder_.filePath(QStringLiteral("showcase.mela3"));
    const QString clip_path = folder_.filePath(QStringLiteral("accompaniment.wav"));
    if (WriteSilentWav(clip_path) &&
        ProjectFileManager().WriteWorkFile(FixtureSong(clip_path), path)) {
      works_.OpenWork(UserWorkCenter::Template, -1, path);
      QElapsedTimer waited;
      waited.start();
      while (!works_.GetCurWork() && waited.elapsed() < kOpenTimeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
      }
    }
    if (works_.GetCurWork()) PlaceClipsInSeconds(*works_.GetCurWork());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new TrackWidget(&state_, this);
    layout->addWidget(view_);
    resize(kViewSize);
    // About eighteen bars in view.
    state_.SyncAllTrackToScene(true);
    view_->scale_x()->set_scale_factor(0.25);
  }

  ~TrackShowcase() override { delete view_; }

 private:
  QTemporaryDir folder_;
  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  UserWorkCenter works_;
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
  AudioControl control_;
  ScopedInstanceOverride<AudioControl> scoped_control_{&control_};
  TrackState state_;
  TrackWidget* view_ = nullptr;
};

}  // namespace

std::unique_ptr<QWidget> MakeTrackShowcase() { return std::make_unique<TrackShowcase>(); }

}  // namespace cantiva::gallery
