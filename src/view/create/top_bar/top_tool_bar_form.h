#pragma once

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QWidget;

namespace cantiva {

// The controls of the top tool bar, built into the bar with their object names, sizes and
// texts. The widgets belong to the bar; the form only points at them.
struct TopToolBarForm {
  // Builds every control into |bar|, which gets the bar's style file.
  void Setup(QWidget* bar);

  QFrame* tool_container = nullptr;
  QWidget* tool_left_widget_ = nullptr;
  QCheckBox* singer_widget_switch_ = nullptr;
  QWidget* tool_center_wdiget_ = nullptr;
  QWidget* undo_container = nullptr;
  QPushButton* undo_btn_ = nullptr;
  QPushButton* redo_btn_ = nullptr;
  QWidget* play_container = nullptr;
  QPushButton* play_or_pause_btn_ = nullptr;
  QPushButton* stop_btn_ = nullptr;
  QPushButton* record_midi_btn_ = nullptr;
  QPushButton* loop_btn_ = nullptr;
  QWidget* info_container = nullptr;
  QWidget* time_show = nullptr;
  QTimeEdit* time_control_ = nullptr;
  QWidget* bar_container = nullptr;
  QTimeEdit* beat_control = nullptr;
  QWidget* bpm_container = nullptr;
  QPushButton* pushButton = nullptr;
  QLineEdit* bpm_edit = nullptr;
  QWidget* beat_container = nullptr;
  QPushButton* metronome_btn = nullptr;
  QLineEdit* beat_edit = nullptr;
  QWidget* tone_container = nullptr;
  QLabel* tone_edit = nullptr;
  QWidget* tool_right_widget_ = nullptr;
  QWidget* mixer_level = nullptr;
  QPushButton* material_btn = nullptr;
  QCheckBox* export_btn_ = nullptr;
};

}  // namespace cantiva
