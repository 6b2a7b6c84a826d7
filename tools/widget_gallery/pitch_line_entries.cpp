/*
 * Builds pictures of the piano roll in pitch mode with the anchor or the vibrato tool in use. The
 * showcase makes a song with sung notes, a stretch of user pitch and a scripted service reply,
 * opens it in the roll and selects the tool. It then plays mouse events into the pitch editor, so
 * the anchors and the vibrato come from the editor's own handling and not from data written here.
 * The tool strip and the undo session belong to the picture and are in place before a gesture
 * runs.
 */
#include "pitch_line_entries.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ai/data/fragment_feature.h"
#include "canvas_stage.h"
#include "fastspeech_singing_v3.pb.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/pitch_line_editor.h"
#include "view/piano/roll/roll_units.h"
#include "view/piano/roll/vibrato_layer.h"

namespace cantiva::gallery {

namespace {

using namespace Nesko::Singing;

constexpr int kBarTicks = 1920;
constexpr int kPatternStart = kBarTicks;
const QSize kViewSize(1100, 560);
constexpr double kConcertA = 440;
constexpr int kConcertAKey = 69;

struct ShownNote {
  int pos, dur, pitch;
  const char* lyric;
};

// The service's pitch of a pattern as the pipeline stores it: a slow wave around key 65.
void ScriptSynthesizedPitch(Work& work, const SingPattern& pattern) {
  work.ResetParams();
  auto fragment = std::make_shared<FragmentFeature>();
  // Id, position and length are copied here, so the pattern must already have its final place and
  // size.
  fragment->pattern_id_ = pattern.pattern_id();
  fragment->pattern_real_pos_ = pattern.real_pos();
  fragment->pattern_real_dur_ = pattern.real_dur();
  for (const int frame : {100, 200, 400}) {
    auto syllable = std::make_shared<SyllableFeature>();
    syllable->notes_.append(std::make_shared<NoteFeature>(frame, 65));
    syllable->phone_ids_ = {3};
    fragment->syllables_.append(syllable);
  }
  fragment->base_reply_ = std::make_shared<MetadataReply>();
  for (const float start : {0.0f, 0.4f, 0.55f, 0.8f, 1.5f}) {
    auto* phone = fragment->base_reply_->add_predictedphones();
    phone->set_phonename("3");
    phone->set_starttimeinsec(start);
  }
  for (int i = 0; i < 400; ++i) {
    // The key swings between 62.5 and 67.5 and is turned into a frequency, twelve keys to an
    // octave, counted from A at 440 Hz. Frame 0 has key 65, so 440 * 2^(-4/12) gives about 349.2
    // Hz.
    const double key = 65 + 2.5 * std::sin(i / 30.0);
    fragment->base_reply_->add_f0s(
        static_cast<float>(kConcertA * std::pow(2, (key - kConcertAKey) / 12)));
  }
  work.AddBaseParameter(fragment);
}

// The roll in pitch mode on a two-bar pattern, with the tool strip and an undo history of
// its own; the tool's gestures are sent into the pitch editor as the scene forwards them.
class PitchLineShowcase : public QWidget {
 public:
  explicit PitchLineShowcase(MenuEditObj::Control_Type tool) {
    Work& work = *stage_.work();
    work.set_duration(16 * kBarTicks);
    work.set_piano_cells(8);
    auto track = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString());
    work.AddTrack(track);
    pattern_ = std::make_shared<SingPattern>(kPatternStart, 2 * kBarTicks);
    for (const ShownNote& shown :
         {ShownNote{0, 480, 64, "你"}, ShownNote{480, 960, 67, "好"},
          ShownNote{1440, 480, 65, "世"}, ShownNote{1920, 1440, 62, "界"}}) {
      auto note = std::make_shared<Note>(shown.pos, shown.dur, shown.pitch);
      note->set_lyric(QString::fromUtf8(shown.lyric));
      note->set_invalid_type(Note::kValid);
      pattern_->AddNote(note);
    }
    track->AddPattern(pattern_);
    pattern_->set_size_changed(false);
    // The user's own pitch over the second note: a bend up into it.
    QList<float>& curve = pattern_->GetCurve(CurveType::kPitch);
    // The curve is indexed by tick within the pattern. It climbs from 65.5 at tick 480 through
    // 66.5 at 630 to 67.5 at 780, then min holds it flat up to and including tick 1300.
    for (int i = 480; i <= 1300; ++i) curve[i] = 65.5f + 2.0f * std::min(1.0, (i - 480) / 300.0);
    ScriptSynthesizedPitch(work, *pattern_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    state_ = new PianoState(this);
    view_ = new PianoWidget(state_, this);
    layout->addWidget(view_);
    resize(kViewSize);
    ensurePolished();
    layout->activate();
    state_->SwitchPattern(track, pattern_);
    state_->set_draw_pitch(true);
    state_->scale_x()->set_scale_factor(2.2);
    view_->AlignTickToX(kPatternStart - 240, 0);
    view_->AlignPitchToY(72, 0);
    tools_.SetControlType(MenuEditObj::TYPE_PITCH, tool);
    if (tool == MenuEditObj::CONTROL_ANCHOR_POINT) PlaceAnchors();
    if (tool == MenuEditObj::CONTROL_VIBRATO) PickVibrato();
  }

 private:
  // Turns a tick within the pattern and a pitch into a scene point. The half tick aims at the
  // middle of a tick, away from a rounding edge, and y shrinks as pitch grows, since rows count
  // down from the top. Both axes use the current scales, so the zoom must be set first.
  QPointF At(int pattern_tick, double value) const {
    return QPointF(state_->scale_x()->TickToSceneX(kPatternStart + pattern_tick + 0.5),
                   (roll::kPitchCount - value) * roll::RowHeight(*state_->scale_y()));
  }
  // Calls the editor's handlers directly, so neither a view nor a real pointer is involved. Event
  // types other than press, move and release have no effect.
  void Send(QEvent::Type type, const QPointF& point) {
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(point);
    event.setButton(Qt::LeftButton);
    PitchLineEditor* editor = state_->scene()->pitch_editor();
    if (type == QEvent::GraphicsSceneMousePress) editor->MouseDown(&event);
    if (type == QEvent::GraphicsSceneMouseMove) editor->MouseMove(&event);
    if (type == QEvent::GraphicsSceneMouseRelease) editor->MouseUp(&event);
  }
  void Click(const QPointF& point) {
    Send(QEvent::GraphicsSceneMousePress, point);
    Send(QEvent::GraphicsSceneMouseRelease, point);
  }
  // The four ticks lie in the last note, which spans 1920 to 3360, and run from left to right.
  void PlaceAnchors() {
    Click(At(1960, 63.2));
    Click(At(2300, 61.4));
    Click(At(2700, 62.8));
    Click(At(3100, 61.9));
  }
  // Picks the last note (giving it the default vibrato) and hovers the fade-in handle.
  void PickVibrato() {
    Click(At(2000, 62.5));
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    // The drawing goes into a throwaway image; what matters is that DrawPitch has run before the
    // handle's rectangle is read, as the picture itself has not been shown yet.
    state_->scene()->pitch_editor()->DrawPitch(&painter, state_->scene()->sceneRect());
    painter.end();
    VibratoLayer* layer = state_->scene()->pitch_editor()->vibrato_layer();
    // A move without a press, so the handle is hovered and not dragged.
    Send(QEvent::GraphicsSceneMouseMove, layer->HandleRect(kVibratoAttack).center());
  }

  stage::CanvasStage stage_;
  MenuEditObj tools_;
  ScopedInstanceOverride<MenuEditObj> scoped_tools_{&tools_};
  // The commands the showcase's gestures push stay with it.
  SongSession session_;
  ScopedInstanceOverride<SongSession> scoped_session_{&session_};
  std::shared_ptr<SingPattern> pattern_;
  PianoState* state_;
  PianoWidget* view_;
};

}  // namespace

std::vector<GalleryEntry> PitchLineEntries() {
  return {
      {"piano_roll_pitch_anchor",
       [] { return std::make_unique<PitchLineShowcase>(MenuEditObj::CONTROL_ANCHOR_POINT); }},
      {"piano_roll_pitch_vibrato",
       [] { return std::make_unique<PitchLineShowcase>(MenuEditObj::CONTROL_VIBRATO); }},
  };
}

}  // namespace cantiva::gallery
