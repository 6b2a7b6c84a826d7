#pragma once

class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace cantiva {

// The widgets of the preferences dialog, built into it with their object names; the dialog
// fills and wires them.
struct PreferencesSettingForm {
  void Build(QDialog* dialog);

  QTabWidget* tab_widget = nullptr;
  QWidget* tab1 = nullptr;
  QWidget* tab2 = nullptr;
  QLineEdit* bpm_line_edit = nullptr;
  QFrame* beat_layout = nullptr;
  QLineEdit* beat_line_edit = nullptr;
  QFrame* tone_layout = nullptr;
  QLabel* tone_text_label = nullptr;
  QFrame* audio_fmt_layout = nullptr;
  QLabel* audio_fmt_label = nullptr;
  QCheckBox* auto_breath_cb_ = nullptr;
  QCheckBox* play_restore = nullptr;
  QFrame* out_dev_layout = nullptr;
  QLabel* out_dev_text_label = nullptr;
  QFrame* out_dev_layout_2 = nullptr;
  QLabel* out_dev_text_label_2 = nullptr;
  QPushButton* cancel_bt = nullptr;
  QPushButton* post_bt = nullptr;
};

}  // namespace cantiva
