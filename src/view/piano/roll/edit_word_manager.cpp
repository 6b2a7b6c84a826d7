/*
 * Moves one shared line edit between the lyric and pronunciation boxes of the notes and writes
 * back what was typed. SetEditItem is the centre: it commits the text of the box being left,
 * detaches the line edit and attaches it to the next box. Tab reaches it through MoveToNextNote;
 * Enter and a lost focus reach it through Close, which passes null. While it runs, moving_ tells
 * the event filter to ignore the focus changes that the move itself causes.
 */
#include "view/piano/roll/edit_word_manager.h"

#include <QDebug>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "util/single_instance.h"
#include "view/common/log/shell_log.h"
#include "view/piano/roll/lyric_spread.h"
#include "view/piano/roll/lyric_tokens.h"
#include "view/piano/roll/piano_state.h"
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

// After Release there is nothing left to do. Otherwise the filter goes first, so that deleting the
// line edit sends no events here, and the box lets go of it before it is deleted.
EditWordManager::~EditWordManager() {
  if (line_edit_ == nullptr) return;
  line_edit_->removeEventFilter(this);
  if (current_item_) current_item_->SetEditLine(nullptr);
  delete line_edit_;
}

void EditWordManager::InitEditLine() {
  line_edit_->setContextMenuPolicy(Qt::NoContextMenu);
  line_edit_->setFocusPolicy(Qt::StrongFocus);
  line_edit_->installEventFilter(this);
  line_edit_->setFixedSize(kLineEditSize.toSize());
  auto* tab = new QShortcut(QKeySequence(Qt::Key_Tab), line_edit_);
  tab->setContext(Qt::WindowShortcut);
  connect(tab, &QShortcut::activated, this, &EditWordManager::MoveToNextNote);
  auto* enter = new QShortcut(QKeySequence::InsertParagraphSeparator, line_edit_);
  enter->setContext(Qt::WindowShortcut);
  connect(enter, &QShortcut::activated, this, &EditWordManager::Close);
  connect(line_edit_, &QLineEdit::textChanged, this, &EditWordManager::FitLineEditToText);
}

void EditWordManager::FitLineEditToText() {
  // Room around the text: the widget's and the text's margins, the frame on both sides, the
  // line edit's own inner margin on both sides and the cursor.
  constexpr int kInnerMargins = 2 * 2;
  constexpr int kCursorWidth = 2;
  const QMargins contents = line_edit_->contentsMargins();
  const QMargins text = line_edit_->textMargins();
  const int frame = line_edit_->hasFrame() ? line_edit_->style()->pixelMetric(
                                                 QStyle::PM_DefaultFrameWidth, nullptr, line_edit_)
                                           : 0;
  const double room = contents.left() + contents.right() + text.left() + text.right() + 2 * frame +
                      kInnerMargins + kCursorWidth;
  // Rounded up so that the text is not cut off, while the upper limit is rounded down so as not to
  // exceed the note. A note wider than kLineEditMaxWidth raises that limit to its own width. The
  // clamp needs kLineEditMaxWidth to be no smaller than the width in kLineEditSize.
  const double wanted =
      std::ceil(line_edit_->fontMetrics().horizontalAdvance(line_edit_->text()) + room);
  const SingNoteItem* note_item = NoteItemOf(current_item_);
  const double widest =
      std::max(kLineEditMaxWidth, note_item ? note_item->note_rect().width() : 0.0);
  line_edit_->setFixedWidth(
      static_cast<int>(std::clamp(wanted, kLineEditSize.width(), std::floor(widest))));
}

void EditWordManager::setIsEditMode(bool edit_mode) {
  // The text is committed and the box released before the signal, so listeners find the edit
  // already finished.
  if (!edit_mode) SetEditItem(nullptr);
  edit_mode_ = edit_mode;
  emit EditModeChanged();
}

void EditWordManager::Close() { setIsEditMode(false); }

void EditWordManager::MoveToNextNote() {
  SingNoteItem* note_item = NoteItemOf(current_item_);
  if (note_item == nullptr) return;
  const QList<SingNoteItem*> items = note_item->state()->OrderNoteItems();
  const qsizetype index = items.indexOf(note_item);
  // On the last note, Tab ends the edit, which commits its text as well.
  if (index < 0 || index + 1 >= items.size()) {
    Close();
    return;
  }
  SingNoteItem* next = items[index + 1];
  // Tab stays with the kind of text being edited: from lyric to lyric, from pronunciation to
  // pronunciation.
  SetEditItem(current_item_->isEditWord() ? next->edit_lyric() : next->edit_pronunciation());
}

void EditWordManager::SetEditItem(TextEditItem* item) {
  if (line_edit_ == nullptr) return;
  moving_ = true;
  if (item) {
    if (item->isEditWord()) {
      line_edit_->setValidator(nullptr);
      line_edit_->setMaxLength(kLyricMaxLength);
    } else {
      line_edit_->setValidator(letters_only_);
      line_edit_->setMaxLength(kPronunciationMaxLength);
    }
  }
  // Has to run before setText below, while the line edit still holds the text of the box being
  // left.
  CommitResult(item);
  if (current_item_) {
    if (SingNoteItem* note_item = NoteItemOf(current_item_)) note_item->RefreshLyric();
    MarkToneFocus(current_item_, false);
    current_item_->SetEditLine(nullptr);
  }
  if (item) {
    MarkToneFocus(item, true);
    item->SetEditLine(line_edit_);
    // Set before setText, because textChanged runs FitLineEditToText, which takes the note's width
    // from current_item_.
    current_item_ = item;
    line_edit_->setText(item->getViewText());
    // Called directly too, since setText emits no textChanged when the new text equals the old,
    // although the note may have another width.
    FitLineEditToText();
    if (!line_edit_->hasFocus()) line_edit_->setFocus();
    line_edit_->selectAll();
  }
  current_item_ = item;
  moving_ = false;
}

void EditWordManager::CommitResult(TextEditItem* next) {
  if (line_edit_ == nullptr || current_item_ == nullptr) return;
  const QString text = line_edit_->text();
  SingNoteItem* note_item = NoteItemOf(current_item_);
  // An emptied box changes nothing: the note keeps what it had.
  if (text.isEmpty() || note_item == nullptr) return;
  PianoState* state = note_item->state();
  if (current_item_->isEditWord()) {
    const QList<QString> tokens = HandleRawText(text);
    if (!tokens.isEmpty()) {
      RefreshAllLyrics(state, static_cast<int>(state->OrderNoteItems().indexOf(note_item)), tokens);
    }
    return;
  }
  note_item->BeginPreview();
  note_item->set_preview_pronunciation(text.toLower());
  // Pronunciations are only staged as previews while the edit moves on. Tabbing through three
  // notes stages three, and the commit is requested once, when the edit closes with no next box.
  if (next == nullptr) state->CommitNotePreviews(false, true, nullptr, true);
}

QList<QString> EditWordManager::HandleRawText(const QString& text) { return TokeniseLyrics(text); }

void EditWordManager::RefreshAllLyrics(PianoState* state, int first, const QList<QString>& tokens) {
  if (state) SpreadLyrics(*state, first, tokens);
}

void EditWordManager::ClearFocus() {
  if (line_edit_ == nullptr || !line_edit_->hasFocus()) return;
  line_edit_->clearFocus();
  // A line edit inside a graphics proxy hears of no focus-out when it clears its own focus.
  if (current_item_) Close();
}

// Typed text is not committed here. The pointers are cleared so that later calls such as
// SetEditItem and ClearFocus return early.
void EditWordManager::Release() {
  qDebug().noquote().nospace() << CV_LOG_PREFIX("LOG_CAT_CREATE") << "release edit word manager";
  if (line_edit_ == nullptr) return;
  line_edit_->removeEventFilter(this);
  if (current_item_) current_item_->SetEditLine(nullptr);
  line_edit_->deleteLater();
  line_edit_ = nullptr;
  current_item_ = nullptr;
}

// Drops the box without committing its text, unlike Close. The item must still be alive, as it is
// told to give up the line edit; other items are ignored.
void EditWordManager::ForgetItem(TextEditItem* item) {
  if (item == nullptr || item != current_item_) return;
  moving_ = true;
  item->SetEditLine(nullptr);
  current_item_ = nullptr;
  moving_ = false;
}

bool EditWordManager::eventFilter(QObject* watched, QEvent* event) {
  if (watched == line_edit_ && event->type() == QEvent::FocusOut && !moving_ && current_item_) {
    // Closing takes the line edit out of its box, which must not happen inside its own
    // focus event.
    QMetaObject::invokeMethod(
        this,
        [this, item = current_item_] {
          // Checked again on delivery, as the edit may have moved to another box, closed or
          // regained the focus in the meantime. The captured item is only compared, not used, so
          // it may be gone by then.
          if (item == current_item_ && line_edit_ && !line_edit_->hasFocus()) Close();
        },
        Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace cantiva
