/*
 * Builds the history dock around a QUndoView and keeps input from it while editing is locked. The
 * constructor lays out the list and installs the event filter; InitView attaches the stack later.
 * From then on each filtered event asks the presenter whether the index may move.
 */
#include "view/undo/undo_widget.h"

#include <QEvent>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"
#include "view/undo/undo_presenter.h"

namespace cantiva {

namespace {

// Wheel and paint events are not listed, so a locked list can still be scrolled and redrawn.
bool MovesTheIndex(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
      return true;
    default:
      return false;
  }
}

}  // namespace

UndoWidget::UndoWidget(QWidget* parent)
    : QWidget(parent), undo_view_(new QUndoView), presenter_(new UndoPresenter(this, this)) {
  setObjectName(QStringLiteral("cantiva__UndoWidget"));
  setWindowTitle(tr("UndoWidget"));
  resize(kInitialWidth, kInitialHeight);
  setMinimumSize(0, 0);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // body and undo_view_ start without a parent; the layouts adopt them, which makes this widget
  // responsible for deleting them.
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("widget"));
  auto* inner = new QVBoxLayout(body);
  inner->setContentsMargins(0, kListTopMargin, 0, 0);
  undo_view_->setObjectName(QStringLiteral("undo_view"));
  inner->addWidget(undo_view_);
  outer->addWidget(body);
  setStyleSheet(theme::StyleSheet(QStringLiteral("undo_widget")));
  undo_view_->installEventFilter(this);
  // An item view receives mouse events on its viewport and keys on itself, so the filter has to
  // sit on both.
  undo_view_->viewport()->installEventFilter(this);
  presenter_->InitSn();
}

void UndoWidget::InitView() { undo_view_->setStack(presenter_->stack()); }

bool UndoWidget::eventFilter(QObject* watched, QEvent* event) {
  if (MovesTheIndex(*event) && !presenter_->CanMoveIndex()) return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace cantiva
