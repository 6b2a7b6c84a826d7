#include "view/piano/roll/edit_word_manager.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "util/single_instance.h"
#include "view/piano/roll/sing_note_item.h"
#include "view/piano/roll/text_edit_item.h"
#include "view/piano/roll/tone_edit_item.h"

namespace cantiva {

namespace {

SingNoteItem* NoteItemOf(TextEditItem* item) {
  return item ? dynamic_cast<SingNoteItem*>(item->parentItem()) : nullptr;
}

void MarkToneFocus(TextEditItem* item, bool focus) {
  SingNoteItem* note_item = NoteItemOf(item);
  if (note_item && note_item->edit_tone()) note_item->edit_tone()->set_focus(focus);
}

}  // namespace

EditWordManager* EditWordManager::instance() { return SingleInstance<EditWordManager>::Get(); }

EditWordManager::EditWordManager()
    : line_edit_(new QLineEdit),
      letters_only_(new QRegularExpressionValidator(
          QRegularExpression(QStringLiteral("[a-zA-Z]+$")), line_edit_)) {
  InitEditLine();
}

EditWordManager::~EditWordManager() {
  if (current_item_) current_item_->SetEditLine(nullptr);
  delete line_edit_;
}

void EditWordManager::InitEditLine() {
  line_edit_->setContextMenuPolicy(Qt::NoContextMenu);
  line_edit_->setFocusPolicy(Qt::StrongFocus);
  line_edit_->setFixedSize(kLineEditSize.toSize());
}

void EditWordManager::setIsEditMode(bool edit_mode) {
  if (!edit_mode) SetEditItem(nullptr);
  edit_mode_ = edit_mode;
  emit EditModeChanged();
}

void EditWordManager::SetEditItem(TextEditItem* item) {
  if (item) {
    if (item->isEditWord()) {
      line_edit_->setValidator(nullptr);
      line_edit_->setMaxLength(kLyricMaxLength);
    } else {
      line_edit_->setValidator(letters_only_);
      line_edit_->setMaxLength(kPronunciationMaxLength);
    }
  }
  if (current_item_) {
    if (SingNoteItem* note_item = NoteItemOf(current_item_)) note_item->RefreshLyric();
    MarkToneFocus(current_item_, false);
    current_item_->SetEditLine(nullptr);
  }
  if (item) {
    MarkToneFocus(item, true);
    item->SetEditLine(line_edit_);
    line_edit_->setText(item->getViewText());
    if (!line_edit_->hasFocus()) line_edit_->setFocus();
    line_edit_->selectAll();
  }
  current_item_ = item;
}

void EditWordManager::ForgetItem(TextEditItem* item) {
  if (item != current_item_) return;
  item->SetEditLine(nullptr);
  current_item_ = nullptr;
}

}  // namespace cantiva
