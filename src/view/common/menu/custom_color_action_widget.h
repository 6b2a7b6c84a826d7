#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QGridLayout;

namespace cantiva {

// The colour chooser that track heads put into a menu: the two schemes of the track colour
// palette as small round buttons, the given colour ticked wherever it appears, and a
// "更多颜色" button for a free choice.
class CustomColorActionWidget : public QWidget {
  Q_OBJECT

 public:
  explicit CustomColorActionWidget(const QString& currentColour, QWidget* parent = nullptr);

  QButtonGroup* scheme(int index) const { return index == 0 ? scheme_0_ : scheme_1_; }

 signals:
  void changeColor(const QString& colour);
  void clickMore();

 private:
  QButtonGroup* BuildScheme(int group, QGridLayout* grid, const QString& current_colour);

  QButtonGroup* scheme_0_ = nullptr;
  QButtonGroup* scheme_1_ = nullptr;
};

}  // namespace cantiva
