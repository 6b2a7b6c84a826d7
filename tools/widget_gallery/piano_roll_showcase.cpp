/*
 * Builds a piano roll over a song with a sung track and a rap track, and opens one of them
 * depending on a flag. The song's tracks and notes are laid down the same way in both cases; the
 * flag picks the pattern, the zoom and the edit state put on top. The steps run from data to view:
 * notes, then the roll at its final size, then the pattern switch, and last whatever needs note
 * items to exist.
 */
#include "piano_roll_showcase.h"

#include <QVBoxLayout>

#include "canvas_stage.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/piano/roll/text_edit_item.h"

namespace cantiva::gallery {

namespace {

constexpr int kBarTicks = 1920;
const QSize kViewSize(1100, 560);

struct ShownNote {
  int pos, dur, pitch;
  const char* lyric;
  const char* pronunciation;
};

std::shared_ptr<SingPattern> AddPattern(SingTrack& track, int bar, int bars,
                                        std::initializer_list<ShownNote> notes) {
  auto pattern = std::make_shared<SingPattern>(bar * kBarTicks, bars * kBarTicks);
  for (const ShownNote& shown : notes) {
    auto note = std::make_shared<Note>(shown.pos, shown.dur, shown.pitch);
    note->set_lyric(QString::fromUtf8(shown.lyric));
    note->set_pronouncing(QString::fromUtf8(shown.pronunciation));
    note->set_invalid_type(Note::kValid);
    pattern->AddNote(note);
  }
  track.AddPattern(pattern);
  return pattern;
}

// The stage lives as long as the picture's widget.
class PianoRollShowcase : public QWidget {
 public:
  explicit PianoRollShowcase(bool lyric_edit) {
    Work& work = *stage_.work();
    work.set_duration(16 * kBarTicks);
    work.set_piano_cells(8);
    work.set_is_adsorb(true);
    auto track = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString());
    work.AddTrack(track);
    auto open = AddPattern(*track, 1, 2,
                           {{0, 480, 64, "你", "ni"},
                            {480, 480, 67, "好", "hao"},
                            {960, 240, 69, "世", "shi"},
                            {1200, 720, 67, "界", "jie"},
                            {2160, 960, 62, "啦", "la"}});
    // Starts at tick 7680, past the first pattern's end at 5760, so the track also has a pattern
    // that is not the open one.
    AddPattern(*track, 4, 1, {{0, 960, 60, "啦", "la"}, {960, 960, 62, "啦", "la"}});
    auto rap_track = std::make_shared<SingTrack>(QStringLiteral("#FF8800"), QString());
    rap_track->set_rap_track(true);
    work.AddTrack(rap_track);
    auto rap = AddPattern(*rap_track, 0, 3,
                          {{480, 720, 60, "说", "shuo"},
                           {1200, 720, 60, "唱", "chang"},
                           {1920, 960, 60, "吧", "ba"}});
    rap->set_rap_type(1);
    for (const auto& note : rap->notes()) note->set_rap_pitch(60);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    state_ = new PianoState(this);
    auto* view = new PianoWidget(state_, this);
    layout->addWidget(view);
    resize(kViewSize);
    ensurePolished();
    // Gives the roll its size before ticks and pitches are aligned to its edges; the widget is not
    // shown yet, so this cannot be left to a later layout pass.
    layout->activate();
    if (lyric_edit) {
      state_->SwitchPattern(rap_track, rap);
      state_->scale_x()->set_scale_factor(3);
      state_->scale_y()->set_scale_factor(1.6);
      view->AlignTickToX(0, 0);
      view->AlignPitchToY(64, 0);
      editor_.setIsEditMode(true);
      // The item is found through the state, so the rap pattern has to be switched in first.
      editor_.SetEditItem(state_->NoteItemOf(rap->notes().at(1))->edit_lyric());
    } else {
      // These lengths are set before the switch, so that the roll opens on finished notes.
      for (const auto& note : open->notes()) note->set_user_consonant_len(60);
      open->notes().at(3)->set_user_sp_len(120);
      state_->set_draw_phone(true);
      state_->SwitchPattern(track, open);
      state_->set_sp_note(open->notes().at(3));
      state_->scale_x()->set_scale_factor(2.2);
      // Puts tick 1440 at the left edge, one beat before the pattern starts at 1920.
      view->AlignTickToX(kBarTicks - 480, 0);
      view->AlignPitchToY(74, 0);
      state_->NoteItemOf(open->notes().at(1))->setSelected(true);
      state_->UpdateItems();
    }
  }

  // Leaves edit mode while the editor and the roll still exist: members are destroyed after this
  // body, and child widgets after them.
  ~PianoRollShowcase() override { editor_.setIsEditMode(false); }

 private:
  stage::CanvasStage stage_;
  // A lyric editor of the picture's own, gone with it.
  EditWordManager editor_;
  ScopedInstanceOverride<EditWordManager> scoped_editor_{&editor_};
  PianoState* state_;
};

}  // namespace

std::unique_ptr<QWidget> MakePianoRollShowcase(bool lyric_edit) {
  return std::make_unique<PianoRollShowcase>(lyric_edit);
}

}  // namespace cantiva::gallery
