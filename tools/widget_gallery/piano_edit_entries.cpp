/*
 * Builds pictures of the piano roll in the middle of an edit, plus the note menu. One showcase
 * widget sets up a song, a roll and a lyric editor, and its argument picks the edit staged at the
 * end of construction. The edits act on the roll's note items, which are looked up through the
 * state once it has switched to the pattern. The menu picture reuses the showcase without an edit
 * and keeps it as a hidden child.
 */
#include "piano_edit_entries.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "canvas_stage.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/menu/cv_menu.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/note_menu.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/sing_note_item.h"

namespace cantiva::gallery {

namespace {

constexpr int kBarTicks = 1920;
const QSize kViewSize(1100, 560);

enum class Shown { kDrag, kLyricEditor, kMenuOnly };

struct ShownNote {
  int pos, dur, pitch;
  const char* lyric;
  const char* pronunciation;
};

constexpr ShownNote kNotes[] = {{0, 480, 64, "你", "ni"},
                                {480, 480, 67, "好", "hao"},
                                {960, 240, 69, "世", "shi"},
                                {1200, 720, 67, "界", "jie"},
                                {2160, 960, 62, "啦", "la"}};

// A song of its own with one singing pattern open in the roll; the stage and the lyric
// editor live as long as the picture.
class PianoEditShowcase : public QWidget {
 public:
  explicit PianoEditShowcase(Shown shown) {
    Work& work = *stage_.work();
    work.set_duration(16 * kBarTicks);
    work.set_piano_cells(8);
    work.set_is_adsorb(true);
    auto track = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString());
    work.AddTrack(track);
    pattern_ = std::make_shared<SingPattern>(kBarTicks, 2 * kBarTicks);
    for (const ShownNote& shown_note : kNotes) {
      auto note = std::make_shared<Note>(shown_note.pos, shown_note.dur, shown_note.pitch);
      note->set_lyric(QString::fromUtf8(shown_note.lyric));
      note->set_pronouncing(QString::fromUtf8(shown_note.pronunciation));
      note->set_invalid_type(Note::kValid);
      pattern_->AddNote(note);
    }
    track->AddPattern(pattern_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    state_ = new PianoState(this);
    auto* view = new PianoWidget(state_, this);
    layout->addWidget(view);
    resize(kViewSize);
    ensurePolished();
    // Gives the roll its size before the pattern, the scales and the alignment are applied, since
    // the widget has not been shown and cannot count on a layout pass of its own.
    layout->activate();
    state_->SwitchPattern(track, pattern_);
    state_->scale_x()->set_scale_factor(2.2);
    state_->scale_y()->set_scale_factor(1.4);
    view->AlignTickToX(kBarTicks - 240, 0);
    view->AlignPitchToY(75, 0);
    if (shown == Shown::kDrag) ShowDrag();
    if (shown == Shown::kLyricEditor) ShowLyricEditor();
  }

  // The typed text only shows the open editor: it is let go of, not committed.
  ~PianoEditShowcase() override {
    // The destructor body runs before members and child widgets go, so the editor and the roll
    // still exist here.
    editor_.ForgetItem(editor_.current_item());
    editor_.setIsEditMode(false);
  }

  PianoState* state() const { return state_; }
  SingNoteItem* Item(int index) const { return state_->NoteItemOf(pattern_->notes().at(index)); }

 private:
  // Notes 2 and 3 dragged a cell later and two semitones up, the gesture not yet released.
  void ShowDrag() {
    // Indexes count from zero. The note at 480 previews at 720 with pitch 69 instead of 67, the
    // one at 960 at 1200 with pitch 71; 240 is one of the 8 cells of a 1920-tick bar. The new
    // values go to the items' preview, not to the notes.
    for (int index : {1, 2}) {
      SingNoteItem* item = Item(index);
      item->setSelected(true);
      item->BeginPreview();
      item->set_preview_pos(item->note()->pos() + 240);
      item->set_preview_pitch(item->note()->pitch() + 2);
      item->SyncGeometry();
    }
  }

  void ShowLyricEditor() {
    editor_.setIsEditMode(true);
    editor_.SetEditItem(Item(1)->edit_lyric());
    editor_.line_edit()->setText(QStringLiteral("好世界，这是一句长歌词"));
    state_->UpdateItems();
  }

  stage::CanvasStage stage_;
  EditWordManager editor_;
  // Declared after the editor, so it is destroyed first and does not outlive what it points to.
  ScopedInstanceOverride<EditWordManager> scoped_editor_{&editor_};
  std::shared_ptr<SingPattern> pattern_;
  PianoState* state_;
};

// The menu of a lone selected note; the roll it acts on lives hidden inside it.
std::unique_ptr<QWidget> NoteMenu() {
  auto* roll = new PianoEditShowcase(Shown::kMenuOnly);
  roll->Item(1)->setSelected(true);
  // The menu is made for the roll's state and item, so the roll becomes its child: both go
  // together, and the caller owns just the menu.
  std::unique_ptr<QWidget> menu(MakeNoteMenu(roll->state(), roll->Item(1)));
  roll->setParent(menu.get());
  roll->hide();
  return menu;
}

}  // namespace

std::vector<GalleryEntry> PianoEditEntries() {
  return {
      {"piano_roll_note_drag", [] { return std::make_unique<PianoEditShowcase>(Shown::kDrag); }},
      {"piano_roll_inline_lyric_editor",
       [] { return std::make_unique<PianoEditShowcase>(Shown::kLyricEditor); }},
      {"piano_roll_note_menu", NoteMenu},
  };
}

}  // namespace cantiva::gallery
