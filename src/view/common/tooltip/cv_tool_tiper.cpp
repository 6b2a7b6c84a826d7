/*
 * Turns the mouse and focus events of one widget into showing and hiding its bubble. Moves, and
 * entries if tracked, go to OnMove, which asks trigger_pred_ about the point and places a newly
 * shown bubble by rect_pred_. A press on the widget can hide a kPressHides bubble and set
 * suppressed_, which keeps it away until the pointer leaves, focus is lost or the predicate
 * refuses a point.
 */
#include "view/common/tooltip/cv_tool_tiper.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

namespace cantiva {

namespace {

bool InsideWidget(QWidget* widget, const QPoint& point) {
  return point.x() >= 0 && point.y() >= 0 && point.x() <= widget->width() &&
         point.y() <= widget->height();
}

QRect GlobalRectOf(QWidget* widget) {
  // This QRect constructor takes inclusive corners, hence the - 1: a widget 100 wide gives a
  // rectangle 100 wide.
  return QRect(widget->mapToGlobal(QPoint(0, 0)),
               widget->mapToGlobal(QPoint(widget->width() - 1, widget->height() - 1)));
}

}  // namespace

CvToolTiper::CvToolTiper(QWidget* widget, CvToolTip::Type type, const QString& main_text,
                         const QString& sub_text)
    : QObject(widget),
      tip_(new CvToolTip(type, main_text, sub_text)),
      trigger_pred_(InsideWidget),
      rect_pred_(GlobalRectOf) {
  widget->installEventFilter(this);
  // Without tracking, Qt sends moves only while a button is held.
  widget->setMouseTracking(true);
}

CvToolTiper::~CvToolTiper() {
  if (QObject* watched = parent()) watched->removeEventFilter(this);
  // The bubble was created without a parent, so nothing else here deletes it; the QPointer is null
  // if it has already gone.
  if (tip_) tip_->deleteLater();
}

void CvToolTiper::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    tip_->doHide();
    suppressed_ = true;
  } else {
    suppressed_ = false;
  }
}

QWidget* CvToolTiper::parentWidget() const { return qobject_cast<QWidget*>(parent()); }

CvToolTip::Type CvToolTiper::type() const { return tip_->type(); }

void CvToolTiper::setType(CvToolTip::Type type) { tip_->setType(type); }

QString CvToolTiper::mainText() const { return tip_->mainText(); }

void CvToolTiper::setMainText(const QString& text) { tip_->setMainText(text); }

QString CvToolTiper::subText() const { return tip_->subText(); }

void CvToolTiper::setSubText(const QString& text) { tip_->setSubText(text); }

// The predicate must be callable: OnMove calls it without a test, and an empty std::function
// throws.
void CvToolTiper::setTriggerPred(TriggerPred pred) { trigger_pred_ = std::move(pred); }

void CvToolTiper::setWidgetRectPred(WidgetRectPred pred) { rect_pred_ = std::move(pred); }

bool CvToolTiper::eventFilter(QObject* object, QEvent* event) {
  if (enabled_ && tip_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (tip_->type() == CvToolTip::kPressHides && tip_->isVisible()) {
          suppressed_ = true;
          tip_->doHide();
        }
        break;
      case QEvent::Enter:
        if (track_enter_) {
          OnMove(static_cast<QEnterEvent*>(event)->position().toPoint());
        }
        break;
      case QEvent::MouseMove:
        OnMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
      case QEvent::FocusOut:
      case QEvent::Leave:
        HideAndEndSuppression();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(object, event);
}

void CvToolTiper::OnMove(const QPoint& point) {
  QWidget* widget = parentWidget();
  if (widget == nullptr) return;
  if (!trigger_pred_(widget, point)) {
    HideAndEndSuppression();
    return;
  }
  // Further moves neither re-centre a visible bubble nor restart its ten seconds. A timeout sets
  // no suppression, so the next move shows it again.
  if (suppressed_ || tip_->isVisible()) return;
  // Shown first, because changePos centres by the bubble's current width, which showing brings up
  // to date with the texts.
  tip_->doShow();
  tip_->changePos(rect_pred_(widget));
}

void CvToolTiper::HideAndEndSuppression() {
  tip_->doHide();
  suppressed_ = false;
}

}  // namespace cantiva
