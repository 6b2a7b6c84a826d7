#include "view/guide/guide_presence.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace cantiva::guide {

namespace {

constexpr char kGuideOverlayProperty[] = "cantiva_guide_overlay";

QList<QWidget*> ShowingGuides(const QWidget* window) {
  QList<QWidget*> showing;
  for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->property(kGuideOverlayProperty).toBool() && child->isVisible()) {
      showing.append(child);
    }
  }
  return showing;
}

// Waits over one window: looks again whenever a showing overlay hides or goes, after that
// event is over, and runs its step once none shows.
class GuideWaiter : public QObject {
 public:
  GuideWaiter(QWidget* window, std::function<void()> then)
      : QObject(window), window_(window), then_(std::move(then)) {}

  void LookAgain() {
    const QList<QWidget*> showing = ShowingGuides(window_);
    if (showing.isEmpty()) {
      deleteLater();
      // Taken out first: the step may start another wait.
      std::function<void()> then = std::move(then_);
      then_ = nullptr;
      if (then) then();
      return;
    }
    for (QWidget* overlay : showing) {
      overlay->removeEventFilter(this);
      overlay->installEventFilter(this);
      connect(overlay, &QObject::destroyed, this, &GuideWaiter::LookAgainLater,
              Qt::UniqueConnection);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) LookAgainLater();
    return QObject::eventFilter(watched, event);
  }

 private:
  void LookAgainLater() {
    QMetaObject::invokeMethod(this, &GuideWaiter::LookAgain, Qt::QueuedConnection);
  }

  QWidget* window_;
  std::function<void()> then_;
};

}  // namespace

void MarkAsGuideOverlay(QWidget* overlay) { overlay->setProperty(kGuideOverlayProperty, true); }

void WhenNoGuideShows(QWidget* window, std::function<void()> then) {
  if (ShowingGuides(window).isEmpty()) {
    then();
    return;
  }
  (new GuideWaiter(window, std::move(then)))->LookAgain();
}

}  // namespace cantiva::guide
