/*
 * A line edit that starts hidden and treats each loss of focus as a commit. While focused it
 * filters the whole application's events to notice presses elsewhere; focusOutEvent removes that
 * filter and emits CommitValue.
 */
#include "view/track/head/focus_clear_line_edit.h"

#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>

#include "view/common/theme/theme.h"
#include "view/common/theme/track_head_theme.h"

namespace cantiva {

FocusClearLineEdit::FocusClearLineEdit(QWidget* parent) : QLineEdit(parent) {
  setContextMenuPolicy(Qt::NoContextMenu);
  setStyleSheet(theme::StyleSheet(
      QStringLiteral("track_head_entry"),
      {{QStringLiteral("entry_background"), QColor(theme::track_head::kEntryBackground).name()},
       {QStringLiteral("entry_border"), QColor(theme::track_head::kEntryBorder).name()}}));
  setAlignment(Qt::AlignCenter);
  auto* leave = new QShortcut(QKeySequence::InsertParagraphSeparator, this);
  leave->setContext(Qt::WidgetShortcut);
  // Only clears the focus, so the commit is still emitted in one place, focusOutEvent.
  connect(leave, &QShortcut::activated, this, [this] { clearFocus(); });
  hide();
}

void FocusClearLineEdit::focusInEvent(QFocusEvent* event) {
  qApp->installEventFilter(this);
  QLineEdit::focusInEvent(event);
}

void FocusClearLineEdit::focusOutEvent(QFocusEvent* event) {
  qApp->removeEventFilter(this);
  QLineEdit::focusOutEvent(event);
  emit CommitValue(text());
}

bool FocusClearLineEdit::eventFilter(QObject* watched, QEvent* event) {
  // The press is not consumed: the base filter's result is returned, so the pressed widget still
  // receives its click.
  if (event->type() == QEvent::MouseButtonPress && watched != this) clearFocus();
  return QLineEdit::eventFilter(watched, event);
}

}  // namespace cantiva
