#pragma once

class QHBoxLayout;
class QPushButton;
class QToolButton;
class QWidget;

namespace cantiva {

// The widgets of a parameter panel's tool bar: the edit and preview selectors with the
// exchange button between them, the three tool buttons centred, the add and close buttons on
// the right.
struct ParamsToolBarForm {
  // Builds the widgets into |bar|, which owns them.
  void SetupUi(QWidget* bar);

  QHBoxLayout* horizontalLayout = nullptr;
  QWidget* widget = nullptr;
  QWidget* widget_5 = nullptr;
  QWidget* widget_2 = nullptr;
  QPushButton* edit_icon = nullptr;
  QPushButton* edit_type_btn_ = nullptr;
  QToolButton* exchange_btn_ = nullptr;
  QWidget* widget_3 = nullptr;
  QPushButton* preview_icon = nullptr;
  QPushButton* preview_type_btn_ = nullptr;
  QWidget* widget_4 = nullptr;
  QPushButton* fader_btn_ = nullptr;
  QPushButton* erase_btn_ = nullptr;
  QPushButton* pen_btn_ = nullptr;
  QWidget* widget_6 = nullptr;
  QPushButton* add_params_btn_ = nullptr;
  QPushButton* params_close_ = nullptr;
};

}  // namespace cantiva
