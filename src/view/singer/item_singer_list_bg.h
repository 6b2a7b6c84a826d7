#pragma once

#include <QWidget>
#include <memory>

namespace cantiva {

class AISinger;

// The painted background of a singer row: the hover colour, the singer's track image and the
// corner ribbon of its first status badge.
class ItemSingerListBg : public QWidget {
  Q_OBJECT

 public:
  explicit ItemSingerListBg(QWidget* parent = nullptr);

  const std::shared_ptr<AISinger>& getSinger() const { return singer_; }
  void setSinger(const std::shared_ptr<AISinger>& singer);
  bool hovered() const { return hovered_; }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintRibbon(QPainter& painter) const;

  std::shared_ptr<AISinger> singer_;
  bool hovered_ = false;
};

}  // namespace cantiva
