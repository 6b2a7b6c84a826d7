#pragma once

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <array>

namespace cantiva {

class UiTimer;

// The process-wide modal spinner: a 150 x 150 frameless, translucent dialog with a ring of
// eight white dots whose sizes turn every 100 ms. It blocks the application while a view
// waits for a long operation and hides itself after 15 seconds at the latest.
class CvLoading : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kSide = 150;
  static constexpr int kDotCount = 8;
  static constexpr int kAnimationMs = 100;
  static constexpr int kAutoHideMs = 15000;

  static CvLoading* instance();

  CvLoading();
  ~CvLoading() override;

  // Shows the spinner centred on the current main window; nothing while it shows already
  // (the 15-second limit is not restarted).
  void ShowLoading();
  // Stops the timers and closes the spinner.
  void HideLoading();
  // One animation step: every dot takes the colour and radius of the dot before it.
  void ColorLoop();

  const std::array<int, kDotCount>& dot_radii() const { return radii_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<QColor, kDotCount> colours_;
  std::array<QPoint, kDotCount> centres_;
  std::array<int, kDotCount> radii_;
  UiTimer* animation_timer_ = nullptr;
  UiTimer* auto_hide_timer_ = nullptr;
};

}  // namespace cantiva
