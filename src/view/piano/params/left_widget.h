#pragma once

#include <QWidget>

#include "works/bean/curve/curve_type.h"

class QLabel;

namespace cantiva {

// The label column of a parameter panel, under the roll's key strip: the upper and lower
// bound of the edited curve as images, or "+10" and "-10" for a rap pitch trend.
class LeftWidget : public QWidget {
  Q_OBJECT

 public:
  LeftWidget(QWidget* parent, int width);

  // The bound images of power or volume; pitch changes nothing.
  void set_edit_type(CurveType type);
  // The rap texts, whatever the flag.
  void SetRapType(bool rap);

  QLabel* up_label() const { return up_label_; }
  QLabel* down_label() const { return down_label_; }

 private:
  QLabel* up_label_;
  QLabel* down_label_;
};

// The strip under a parameter panel's label column and canvas.
class BottomBarWidget : public QWidget {
  Q_OBJECT

 public:
  explicit BottomBarWidget(QWidget* parent);
};

}  // namespace cantiva
