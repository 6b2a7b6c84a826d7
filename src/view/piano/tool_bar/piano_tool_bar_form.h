#pragma once

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace cantiva {

class LoadingWidget;

// The controls of the piano tool bar, built into the bar with their object names, sizes and
// texts. The widgets belong to the bar; the form only points at them.
struct PianoToolBarForm {
  // Builds every control into |bar|, which gets the bar's style file.
  void Setup(QWidget* bar);

  QWidget* tool_bar = nullptr;
  QPushButton* solo_btn_ = nullptr;
  QWidget* control = nullptr;
  LoadingWidget* render_loading = nullptr;
  QWidget* sing_method_container = nullptr;
  QPushButton* sing_method = nullptr;
  QWidget* sing_method_arrow = nullptr;
  QLabel* arrow_icon = nullptr;
  QLabel* sing_method_icon = nullptr;
  QWidget* tool_rap_type_container = nullptr;
  QRadioButton* tool_rap_beat = nullptr;
  QRadioButton* tool_rap_freedom = nullptr;
  QWidget* beat_container = nullptr;
  QWidget* beat = nullptr;
  QPushButton* adsorb_btn = nullptr;
  QLabel* adsorb_label = nullptr;
  QPushButton* triplets_btn = nullptr;
  QWidget* tool = nullptr;
  QWidget* view_tool = nullptr;
  QPushButton* pitch_btn_ = nullptr;
  QPushButton* phone_btn_ = nullptr;
  QPushButton* params_btn_ = nullptr;
  QWidget* mouse_tool = nullptr;
  QPushButton* tool_mouse = nullptr;
  QPushButton* tool_pen = nullptr;
  QPushButton* tool_eraser = nullptr;
  QPushButton* tool_anchor = nullptr;
  QPushButton* tool_vibrato = nullptr;
  QPushButton* tool_cut = nullptr;
  QPushButton* tool_brush = nullptr;
  QCheckBox* sine_wave_check = nullptr;
  QPushButton* expend_btn_ = nullptr;
};

}  // namespace cantiva
