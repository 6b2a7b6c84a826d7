#include "track_showcase.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>

#include "models/hub/model_provider.h"
#include "models/work/song_fixture_access.h"
#include "models/work/user_work_center.h"
#include "util/scoped_instance_override.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/menu/cv_menu.h"
#include "view/edit/audio/audio_control.h"
#include "view/track/item/base_pattern_item.h"
#include "view/track/scene/track_row_menu.h"
#include "view/track/scene/track_scene.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "works/bean/note/note.h"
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
const QSize kViewSize(900, 560);
// The clips' lengths in pixels at the showcase's zoom, and the samples per pixel of each
// waveform regime: peaks, dots and zoomed in.
constexpr int kClipBars = 8;
constexpr int kPeakSamplesPerPixel = 200;
constexpr int kDotSamplesPerPixel = 10;
constexpr int kZoomedPixelsPerSample = 4;
constexpr double kShowcaseZoom = 0.25;
constexpr double kPixelsPerTick = 0.1 * kShowcaseZoom;
const QPoint kMenuCorner(520, 60);
// Where the rhythm pattern is dragged: the rap track's row, in bar 11 (empty there).
constexpr int kRapRow = 1;
constexpr int kDragBar = 11;
// Right of the marker's label, where a right click beside it would open the menu.
const QPoint kRowMenuOffset(120, -20);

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

// A short rising and falling line of notes over the pattern.
void AddMelody(SingPattern& pattern, int bars) {
  static constexpr int kPitches[] = {60, 62, 64, 67, 69, 67, 64, 62};
  constexpr int kNoteTicks = 480;
  for (int index = 0; index * kNoteTicks < bars * kBarTicks; ++index) {
    auto note = std::make_shared<Note>(index * kNoteTicks, kNoteTicks - 60,
                                       kPitches[index % std::size(kPitches)]);
    note->set_rap_pitch(kPitches[index % std::size(kPitches)] - 2);
    pattern.AddNote(note);
  }
}

// A decaying sine, one list per channel, so each regime has something to show.
QList<QList<float>> Waveform(int samples, int channels) {
  QList<QList<float>> lists;
  for (int channel = 0; channel < channels; ++channel) {
    QList<float> list(samples);
    for (int index = 0; index < samples; ++index) {
      const double envelope = 0.9 * (1.0 - 0.6 * index / samples);
      list[index] = static_cast<float>(envelope * std::sin(index * (0.05 + 0.03 * channel)));
    }
    lists.append(list);
  }
  return lists;
}

std::shared_ptr<AudioPattern> NewClip(AudioTrack& track, const QString& path, const QString& name,
                                      int start_bar) {
  const int ticks = kClipBars * kBarTicks;
  auto clip = std::make_shared<AudioPattern>(path, name, start_bar * kBarTicks, ticks, 0, ticks);
  track.AddPattern(clip);
  return clip;
}

// Gives the opened song's clips what the engine would: samples in three regimes, one clip
// transposed and one still loading.
void LoadClips(Work& work) {
  const int pixels = static_cast<int>(kClipBars * kBarTicks * kPixelsPerTick);
  const QList<QList<float>> waveforms[] = {
      Waveform(pixels * kPeakSamplesPerPixel, 1),
      Waveform(pixels * kDotSamplesPerPixel, 2),
      Waveform(pixels / kZoomedPixelsPerSample, 2),
  };
  int clip_index = 0;
  for (int index = 0; index < work.TrackSize(); ++index) {
    const auto track = std::dynamic_pointer_cast<AudioTrack>(work.GetTrackByIndex(index));
    if (!track) continue;
    for (const std::shared_ptr<Pattern>& pattern : track->patterns()) {
      auto& clip = static_cast<AudioPattern&>(*pattern);
      clip.set_init_data(true);
      if (clip_index < static_cast<int>(std::size(waveforms))) {
        clip.set_waveform(QList<QList<float>>(waveforms[clip_index]));
        clip.set_init_wave(true);
      }
      if (clip_index == 1) clip.set_pitch(-2);
      ++clip_index;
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
  AddMelody(*verse, 4);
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
  flow->set_rap_type(1);
  AddMelody(*flow, 4);
  rap->AddPattern(flow);
  auto audio = std::make_shared<AudioTrack>();
  audio->set_name(QStringLiteral("伴奏"));
  work->AddTrack(audio);
  NewClip(*audio, clip_path, QStringLiteral("伴奏"), 0);
  auto stereo = std::make_shared<AudioTrack>();
  stereo->set_name(QStringLiteral("和声"));
  work->AddTrack(stereo);
  NewClip(*stereo, clip_path, QStringLiteral("和声 降调"), 1);
  auto detail = std::make_shared<AudioTrack>();
  detail->set_name(QStringLiteral("人声"));
  work->AddTrack(detail);
  NewClip(*detail, clip_path, QStringLiteral("人声"), 2);
  NewClip(*detail, clip_path, QStringLiteral("加载中"), 11);
  return work;
}

}  // namespace

void OpenTrackFixtureSong(UserWorkCenter& works, const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("showcase.mela3"));
  const QString clip_path = folder.filePath(QStringLiteral("accompaniment.wav"));
  if (WriteSilentWav(clip_path) &&
      ProjectFileManager().WriteWorkFile(FixtureSong(clip_path), path)) {
    works.OpenWork(UserWorkCenter::Template, -1, path);
    QElapsedTimer waited;
    waited.start();
    while (!works.GetCurWork() && waited.elapsed() < kOpenTimeoutMs) {
      QCoreApplication::processEvents();
      QThread::msleep(1);
    }
  }
  if (const std::shared_ptr<Work> work = SongFixtureAccess::CurrentWork(works)) {
    PlaceClipsInSeconds(*work);
    LoadClips(*work);
  }
}

namespace {

class TrackShowcase : public QWidget {
 public:
  explicit TrackShowcase(TrackOverlay overlay) {
    OpenTrackFixtureSong(works_, folder_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new TrackWidget(&state_, this);
    layout->addWidget(view_);
    resize(kViewSize);
    // About eighteen bars in view.
    state_.SyncAllTrackToScene(true);
    view_->scale_x()->set_scale_factor(kShowcaseZoom);
    ShowFirstFragments();
    if (overlay == TrackOverlay::kPatternMenu) ShowMenuForFirstClip();
    if (overlay == TrackOverlay::kRowMenuAndDrop) ShowDropAndRowMenuOnRapRow();
  }

  ~TrackShowcase() override { delete view_; }

 private:
  // The first singing pattern's first two bars are sung, the next two are being sung.
  void ShowFirstFragments() {
    const std::shared_ptr<const Work> work = works_.GetCurWork();
    if (!work) return;
    const auto singing = std::dynamic_pointer_cast<const SingTrack>(work->GetTrackByIndex(0));
    const auto verse =
        singing ? std::dynamic_pointer_cast<const SingPattern>(singing->GetPattern(0)) : nullptr;
    if (!verse) return;
    const double bar_seconds = work->TickToSeconds(kBarTicks);
    verse->PushFragmentInfo(1, 0, 2 * bar_seconds, true);
    verse->PushFragmentInfo(2, 2 * bar_seconds, 4 * bar_seconds, false);
  }

  // The pattern menu of the first audio clip, drawn inside the view.
  void ShowMenuForFirstClip() {
    const std::shared_ptr<const Work> work = works_.GetCurWork();
    const auto audio =
        work ? std::dynamic_pointer_cast<const AudioTrack>(work->GetTrackByIndex(2)) : nullptr;
    BasePatternItem* item = audio ? state_.GetPatternItemByPattern(audio->GetPattern(0)) : nullptr;
    if (item == nullptr) return;
    state_.track_scene()->clearSelection();
    item->setSelected(true);
    CvMenu menu(nullptr, kMenuDefault);
    state_.FillPatternMenu(menu);
    LayMenuOver(menu, kMenuCorner);
  }

  // A rhythm pattern from the material library held over the rap track's row, the marker
  // telling where it would land, and the menu a right click on that empty row opens.
  void ShowDropAndRowMenuOnRapRow() {
    const std::shared_ptr<const Work> work = works_.GetCurWork();
    if (!work || work->TrackSize() <= kRapRow) return;
    view_->show();
    const TrackScene& scene = *state_.track_scene();
    const int tick = kDragBar * kBarTicks;
    const QPointF scene_point(view_->scale_x()->TickToSceneX(tick),
                              scene.LaneAreaHeight() + (kRapRow + 0.5) * scene.RowHeight());
    const QPoint point = view_->mapFromScene(scene_point);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder_.filePath(QStringLiteral("flow.mid")))});
    data.setProperty("type", QStringLiteral("flow"));
    data.setProperty("title", QStringLiteral("节奏型"));
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view_->viewport(), &enter);
    CvMenu menu(nullptr, kMenuDefault);
    FillTrackRowMenu(menu, state_, work->GetTrackByIndex(kRapRow), tick);
    LayMenuOver(menu, view_->mapTo(this, point) + kRowMenuOffset);
  }

  // A menu is a window of its own; its picture is laid over the view where it would pop up.
  void LayMenuOver(CvMenu& menu, const QPoint& corner) {
    menu.adjustSize();
    auto* picture = new QLabel(this);
    picture->setPixmap(menu.grab());
    picture->adjustSize();
    picture->move(corner);
    picture->raise();
  }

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

std::unique_ptr<QWidget> MakeTrackShowcase(TrackOverlay overlay) {
  return std::make_unique<TrackShowcase>(overlay);
}

}  // namespace cantiva::gallery
