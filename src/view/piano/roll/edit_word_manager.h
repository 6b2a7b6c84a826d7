#pragma once

#include <QObject>
#include <QSizeF>

class QLineEdit;
class QValidator;

namespace cantiva {

class TextEditItem;

// The piano roll's inline lyric editor: one line edit, shared by all notes, placed over the
// lyric or pronunciation item of one note while the user types. Edit mode shows the boxes of
// all notes; the line edit sits on at most one of them.
class EditWordManager : public QObject {
  Q_OBJECT

 public:
  // The line edit's size, also the size of a lyric box in edit mode.
  static constexpr QSizeF kLineEditSize{36.0, 22.0};
  // A lyric takes up to this many characters of any kind, a pronunciation this many letters.
  static constexpr int kLyricMaxLength = 1000;
  static constexpr int kPronunciationMaxLength = 6;

  static EditWordManager* instance();

  EditWordManager();
  ~EditWordManager() override;

  bool isEditMode() const { return edit_mode_; }
  // Switching off first takes the line edit from its item. Reports every call.
  void setIsEditMode(bool edit_mode);

  // Moves the line edit to another lyric or pronunciation item; null detaches it.
  void SetEditItem(TextEditItem* item);
  TextEditItem* current_item() const { return current_item_; }
  QLineEdit* line_edit() const { return line_edit_; }

  // An item about to be deleted: the editor lets go of it without touching it further.
  void ForgetItem(TextEditItem* item);

 signals:
  void EditModeChanged();

 private:
  void InitEditLine();

  QLineEdit* line_edit_;
  // Pronunciations are Latin letters only.
  QValidator* letters_only_;
  bool edit_mode_ = false;
  TextEditItem* current_item_ = nullptr;
};

}  // namespace cantiva
