#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>

#include "view/common/tooltip/cv_tool_tip.h"

namespace cantiva {

// Attaches one bubble to one widget: watches the widget's events, shows the bubble centred
// under it while the pointer moves over it, and hides it when the pointer leaves, the widget
// loses focus or ten seconds have passed. Lives as a child of the widget; never consumes an
// event.
class CvToolTiper : public QObject {
  Q_OBJECT

 public:
  using TriggerPred = std::function<bool(QWidget*, const QPoint&)>;
  using WidgetRectPred = std::function<QRect(QWidget*)>;

  CvToolTiper(QWidget* widget, CvToolTip::Type type, const QString& main_text,
              const QString& sub_text);
  ~CvToolTiper() override;

  bool enabled() const { return enabled_; }
  // Disabling hides the bubble at once; enabling ends a suppression.
  void setEnabled(bool enabled);
  bool trackEnter() const { return track_enter_; }
  // When on, the pointer entering the widget counts like a move.
  void setTrackEnter(bool track_enter) { track_enter_ = track_enter; }

  QWidget* parentWidget() const;
  CvToolTip::Type type() const;
  void setType(CvToolTip::Type type);
  QString mainText() const;
  void setMainText(const QString& text);
  QString subText() const;
  void setSubText(const QString& text);

  // Whether a point (in widget coordinates) shows the bubble; default: inside the widget.
  const TriggerPred& getTriggerPred() const { return trigger_pred_; }
  void setTriggerPred(TriggerPred pred);
  // The global rectangle the bubble stands under; default: the widget's own.
  const WidgetRectPred& getWidgetRectPred() const { return rect_pred_; }
  void setWidgetRectPred(WidgetRectPred pred);

  // The bubble, for its owner's layout and for tests.
  CvToolTip* tip() const { return tip_; }

  // Never consumes an event.
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void OnMove(const QPoint& point);
  void HideAndEndSuppression();

  QPointer<CvToolTip> tip_;
  TriggerPred trigger_pred_;
  WidgetRectPred rect_pred_;
  bool enabled_ = true;
  bool suppressed_ = false;
  bool track_enter_ = false;
};

}  // namespace cantiva
