#pragma once

#include <QWidget>
#include <cstdint>

namespace cantiva {

class UiTimer;

// The small busy indicator "歌声合成中..." with a turning arc, shown while playback waits for
// sung audio. Paints nothing while hidden.
class LoadingWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 90;
  static constexpr int kHeight = 20;
  static constexpr int kFrameMs = 60;
  // The arc steps a tenth of a turn's double, so it is back at its first angle after this
  // many frames.
  static constexpr int kFramesPerCycle = 10;

  explicit LoadingWidget(QWidget* parent);

  void Show();
  void Hide();
  bool showing() const { return showing_; }
  // The start angle of the next frame's arc, in sixteenths of a degree.
  int ArcStartAngle() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  UiTimer* timer_;
  bool showing_ = false;
  std::uint32_t frame_ = 0;
};

}  // namespace cantiva
