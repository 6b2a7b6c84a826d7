/*
 * Shows a column of track heads above a row with the master fader and a fader that looks dragged.
 * The showcase opens a song in its own work centre, replaces the tracks with three known ones,
 * builds a head for each and then sets selection, recording and meter levels. Later steps address
 * tracks and heads by index, so the order in which OpenSong adds tracks matters. The value bubble
 * is placed only when the widget is shown, once positions are known.
 */
#include "track_head_entries.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QThread>
#include <QVBoxLayout>

#include "models/hub/model_provider.h"
#include "models/work/song_fixture_access.h"
#include "models/work/user_work_center.h"
#include "util/scoped_instance_override.h"
#include "view/common/theme/track_head_theme.h"
#include "view/edit/audio/audio_control.h"
#include "view/track/head/base_track_head_widget_factory.h"
#include "view/track/head/singer_head_item.h"
#include "view/track/head/volume_set_widget.h"
#include "view/track/head/widget_value_indicator.h"
#include "view/track/scene/track_state.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva::gallery {

namespace {

// Opening a song runs on the thread pool and comes back through the event loop.
constexpr int kOpenTimeoutMs = 10000;
constexpr int kMargin = 8;
// Room under the faders for the dragged one's bubble.
constexpr int kBubbleRoom = 32;
constexpr QSize kFaderSize{102, 18};
// The dragged fader's bubble sits under the handle, as it would beside the pointer.
constexpr QPoint kBubbleBelowHandle{-30, 20};

class TrackHeadShowcase : public QWidget {
 public:
  TrackHeadShowcase() {
    // The dark ground of the column of heads.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(theme::track_head::kControlField));
    setPalette(ground);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    OpenSong();
    const auto work = works_.GetCurWork();
    // If the song didn't open in time the widget stays an empty dark field; |bubble_| is then
    // still null, which showEvent and resizeEvent check.
    if (!work) return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kBubbleRoom);
    layout->setSpacing(0);
    // Heads are appended in track order, so an index means the same in |heads_| and in the song: 0
    // the lead, 1 the rap, 2 the audio track.
    for (int index = 0; index < work->TrackSize(); ++index) {
      heads_.append(
          BaseTrackHeadWidgetFactory::create(work->GetTrackByIndex(index), &state_, this));
      layout->addWidget(heads_.last());
    }
    state_.AddSelectedTrack(0);
    // The heads already exist, so the change of selection is announced to them by hand.
    emit state_.SnSelectedTrackIndexChanged();
    ShowRecording(work->GetTrackByIndex(1));
    heads_.at(0)->volume()->SetData(0.45f, 0.4f);
    heads_.at(2)->volume()->SetData(0.3f, 0.3f);
    layout->addSpacing(kMargin);
    layout->addLayout(MasterRow());
  }

 private:
  void OpenSong() {
    works_.OpenWork(UserWorkCenter::New, 0, QString());
    QElapsedTimer waited;
    waited.start();
    // The loop has to run the event loop itself, or the opened song would never arrive. The short
    // sleep keeps the wait from using a full core, and the time limit ends it if opening fails.
    while (!works_.GetCurWork() && waited.elapsed() < kOpenTimeoutMs) {
      QCoreApplication::processEvents();
      QThread::msleep(1);
    }
    const auto work = SongFixtureAccess::CurrentWork(works_);
    if (!work) return;
    while (work->TrackSize() > 0) work->RemoveTrack(0);
    auto lead = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString());
    lead->set_name(QStringLiteral("主唱 1"));
    lead->set_solo(true);
    lead->set_reverb_open(true);
    lead->set_volume(-3.0f);
    lead->set_pan(-3.5f);
    work->AddTrack(lead);
    auto rap = std::make_shared<SingTrack>(QStringLiteral("#A66BFF"), QString());
    rap->set_rap_track(true);
    rap->set_name(QStringLiteral("说唱"));
    rap->set_reverb_type(4);
    rap->set_pan(6.0f);
    work->AddTrack(rap);
    auto audio = std::make_shared<AudioTrack>();
    audio->set_name(QStringLiteral("伴奏"));
    audio->set_color(QStringLiteral("#F2994A"));
    work->AddTrack(audio);
  }

  // The recording flag comes from the transport, as during a MIDI recording.
  static void ShowRecording(const std::shared_ptr<const Track>& track) {
    AudioControl* control = AudioControl::instance();
    // The track is set only around the signal: heads that handle it directly read the track during
    // the emit. Clearing it afterwards matters because this transport is the shared instance,
    // which would otherwise keep pointing at a track of this showcase.
    control->set_midi_record_track(track);
    emit control->MidiRecordStatus(AudioControl::MidiRecordStart);
    control->set_midi_record_track(nullptr);
  }

  // Needs an open song, since it takes track 0 without a check; the constructor returns early when
  // there is none.
  QHBoxLayout* MasterRow() {
    auto* row = new QHBoxLayout();
    row->setSpacing(2 * kMargin);
    auto* master = new VolumeSetWidget(nullptr, nullptr, this);
    master->setFixedSize(kFaderSize);
    // The first level is above 1.0, which gives the clipping meter.
    master->SetData(1.3f, 0.8f);
    auto* dragged = new VolumeSetWidget(&state_, works_.GetCurWork()->GetTrackByIndex(0), this);
    dragged->setFixedSize(kFaderSize);
    row->addWidget(master);
    row->addWidget(dragged);
    row->addStretch();
    // The bubble is a window of its own on screen; here it is drawn inside the picture.
    auto* bubble = new WidgetValueIndicator(this);
    bubble->setWindowFlags(Qt::Widget);
    // One decimal place: a gain of -3 reads "-3.0".
    bubble->setText(QString::number(dragged->viewGain(), 'f', 1));
    bubble_ = bubble;
    dragged_ = dragged;
    return row;
  }

  // Places the bubble from the fader's laid-out position, which is not settled in the constructor.
  // With the handle at x = 50 the bubble's corner is at (20, 20) in the fader, and mapTo turns
  // that into showcase coordinates. Raising it keeps it above its siblings.
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    // No name entry shows a text cursor in the picture.
    setFocus();
    if (!bubble_) return;
    const int handle = static_cast<int>(dragged_->getPaintXForLevel(dragged_->viewGain()));
    bubble_->move(dragged_->mapTo(this, QPoint(handle, 0) + kBubbleBelowHandle));
    bubble_->show();
    bubble_->raise();
  }

  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // A new size can move the fader, so the bubble is placed again. The null event is harmless
    // because QWidget's own showEvent does nothing with it. Before the first show nothing is
    // needed, as showEvent will do the placing.
    if (bubble_ && bubble_->isVisible()) showEvent(nullptr);
  }

  // Members are initialised in this order before the constructor body runs, so the hub's override
  // is active when |works_| is made, and both overrides are active when the song opens and the
  // heads are built.
  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  UserWorkCenter works_;
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
  TrackState state_;
  QList<SingerHeadItem*> heads_;
  WidgetValueIndicator* bubble_ = nullptr;
  VolumeSetWidget* dragged_ = nullptr;
};

}  // namespace

std::vector<GalleryEntry> TrackHeadEntries() {
  return {{"track_heads", [] { return std::make_unique<TrackHeadShowcase>(); }}};
}

}  // namespace cantiva::gallery
