#pragma once

#include <QString>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

namespace cantiva {

class UiTimer;

// A small top-level hover bubble with a main text and an optional sub text (a button's name
// and its shortcut). Type 0 has dark texts and shows at once; other types have light texts
// and fade in. It hides itself 10 seconds after it was shown.
class CvToolTip : public QWidget {
  Q_OBJECT
  Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)

 public:
  enum Type : int { kDark = 0, kPressHides = 1 };

  static constexpr int kHideMs = 10000;
  static constexpr int kFadeMs = 1800;
  // Gap between the bubble and the rectangle it stands under.
  static constexpr int kGapBelow = 4;

  CvToolTip(Type type, const QString& main_text, const QString& sub_text,
            QWidget* parent = nullptr);

  Type type() const { return type_; }
  void setType(Type type);
  QString mainText() const;
  void setMainText(const QString& text);
  QString subText() const;
  // The sub label shows only for a non-empty text.
  void setSubText(const QString& text);

  double opacity() const { return opacity_; }
  void setOpacity(double opacity);

  // Centres the bubble under a rectangle in global coordinates.
  void changePos(const QRect& rect);
  void doShow();
  void doHide();

 signals:
  void opacityChanged(double opacity);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Type type_ = kDark;
  QLabel* main_label_ = nullptr;
  QLabel* sub_label_ = nullptr;
  UiTimer* hide_timer_ = nullptr;
  double opacity_ = 1.0;
  QGraphicsOpacityEffect* opacity_effect_ = nullptr;
  QPropertyAnimation* fade_ = nullptr;
};

}  // namespace cantiva
