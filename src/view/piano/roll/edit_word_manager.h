#pragma once

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>

class QLineEdit;
class QValidator;

namespace cantiva {

class PianoState;
class TextEditItem;

// The piano roll's inline lyric editor: one line edit, shared by all notes, placed over the
// lyric or pronunciation item of one note while the user types. Edit mode shows the boxes of
// all notes; the line edit sits on at most one of them. Leaving a lyric box spreads the typed
// text over that note and the following ones; leaving a pronunciation box sets that note's
// pronunciation. Tab moves on to the next note, Return and a lost focus close the editor.
class EditWordManager : public QObject {
  Q_OBJECT

 public:
  // The line edit's size, also the size of a lyric box in edit mode. The line edit widens with
  // its text up to its note's width or kLineEditMaxWidth, whichever is wider.
  static constexpr QSizeF kLineEditSize{36.0, 22.0};
  static constexpr double kLineEditMaxWidth = 240.0;
  // A lyric takes up to this many characters of any kind, a pronunciation this many letters.
  static constexpr int kLyricMaxLength = 1000;
  static constexpr int kPronunciationMaxLength = 6;

  static EditWordManager* instance();

  EditWordManager();
  ~EditWordManager() override;

  bool isEditMode() const { return edit_mode_; }
  // Switching off first takes the line edit from its item. Reports every call.
  void setIsEditMode(bool edit_mode);

  // Moves the line edit to another lyric or pronunciation item, committing what was typed
  // for the current one; null detaches it. Does nothing after Release.
  void SetEditItem(TextEditItem* item);
  TextEditItem* current_item() const { return current_item_; }
  QLineEdit* line_edit() const { return line_edit_; }

  // Commits the line edit's text for the current item; `next` is the item the editor moves
  // to (null when it closes). Pronunciations typed across notes stay previews until it
  // closes, so they become one step.
  void CommitResult(TextEditItem* next);

  // The tokens of typed lyrics, one per note.
  static QList<QString> HandleRawText(const QString& text);
  // Spreads the tokens over the open pattern's notes from the `first` one, as one step.
  static void RefreshAllLyrics(PianoState* state, int first, const QList<QString>& tokens);

  // Takes the keyboard focus from the line edit, which commits and closes the editor.
  void ClearFocus();
  // Lets go of the line edit for good (the editor window's exit).
  void Release();

  // An item about to be deleted: the editor lets go of it without touching it further.
  void ForgetItem(TextEditItem* item);

  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void EditModeChanged();

 private:
  void InitEditLine();
  // Fits the line edit's width to its text, within the bounds above.
  void FitLineEditToText();
  // Tab: the same box of the next note in time, or closing after the last note.
  void MoveToNextNote();
  void Close();

  QLineEdit* line_edit_;
  // Pronunciations are Latin letters only.
  QValidator* letters_only_;
  bool edit_mode_ = false;
  TextEditItem* current_item_ = nullptr;
  // Moving the line edit between boxes takes its focus away: that is no reason to close.
  bool moving_ = false;
};

}  // namespace cantiva
