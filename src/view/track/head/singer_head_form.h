#pragma once

class QCheckBox;
class QPushButton;
class QWidget;

namespace cantiva {

class FocusClearLineEdit;
class PanSetWidget;
class ReverbSetWidget;
class SingerHeadBg;
class SingerHeadLabel;

// The widgets of one track head, laid out on the head by Build: the colour strip, the
// background with the avatar, the name, the pan knob, the reverb controls, the place of the
// volume fader, mute and solo, and the separator underneath.
struct SingerHeadForm {
  QWidget* item_container = nullptr;
  QWidget* item_color_ = nullptr;
  SingerHeadBg* item_bg = nullptr;
  SingerHeadLabel* item_head_ = nullptr;
  FocusClearLineEdit* title_edit = nullptr;
  PanSetWidget* pan_set = nullptr;
  QWidget* reverb_container = nullptr;
  QPushButton* reverb_switch = nullptr;
  ReverbSetWidget* reverb_edit = nullptr;
  QPushButton* reverb_menu = nullptr;
  QWidget* volume_edit = nullptr;
  QCheckBox* mute_btn = nullptr;
  QCheckBox* solo_btn = nullptr;
  QWidget* separator = nullptr;

  void Build(QWidget* head);
};

}  // namespace cantiva
