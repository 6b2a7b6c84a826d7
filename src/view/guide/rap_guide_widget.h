#pragma once

#include <QRect>
#include <QWidget>
#include <vector>

namespace cantiva {

// Introduces the rap singer, rap tracks and their modes, the pitch trend and the material
// library in five bubbles over a dimmed window. From its second step a demonstration rap
// track exists; it is removed, and the parameter panel switched off, however the guide ends.
class RapGuideWidget : public QWidget {
  Q_OBJECT

 public:
  // The areas the guide explains, in this order, in main-window coordinates.
  enum Target {
    kRapSingerRow = 0,
    kAddTrackButton,
    kPianoDockForModes,
    kPianoDockForTrend,
    kMaterialButton,
    kMaterialDock,
  };

  explicit RapGuideWidget(QWidget* parent);

  void SetTargetRects(std::vector<QRect> rects) { target_rects_ = std::move(rects); }
  const QRect& current_rect() const { return current_rect_; }

  void StartGuide();
  void ShowStep2();
  void ShowStep3();
  void ShowStep4();
  void ShowStep5();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowStep(int step);
  QPoint BubblePosition(int step) const;
  QRect TargetRect(int target) const;

  std::vector<QRect> target_rects_;
  QRect current_rect_;
  bool both_highlights_ = false;
};

}  // namespace cantiva
