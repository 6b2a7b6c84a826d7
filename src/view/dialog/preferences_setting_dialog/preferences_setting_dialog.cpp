/*
 * Loads the stored preferences and the device lists through the presenter into the form's widgets,
 * keeps the edits in members and writes them back on apply. The clickable boxes are plain frames,
 * so one event filter turns left presses into menus and a field's loss of focus into taking its
 * typed text; the menus answer later by signal. saveChanges() ends in accept() and onCancel() in
 * reject(), and only reject() puts the synthesis format back.
 */
#include "view/dialog/preferences_setting_dialog/preferences_setting_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDebug>
#include <QDoubleValidator>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

#include "models/util/model_log.h"
#include "view/common/menu/menu_common.h"
#include "view/common/menu/picker_menus.h"
#include "view/common/toast/cv_toast.h"

namespace cantiva {

namespace {

constexpr int kDeviceMenuWidth = 200;
constexpr char kBeatMask[] = "##/##";

bool IsReturn(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsLeftPress(const QEvent* event) {
  return event->type() == QEvent::MouseButtonPress &&
         static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

}  // namespace

PreferencesSettingDialog::PreferencesSettingDialog(QWidget* parent, bool device_tab)
    : QDialog(parent), device_tab_(device_tab) {
  setObjectName("PreferencesSettingDialog");
  form_.Build(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // On Windows a translucent background needs a frameless window, so the flags are set first.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  // Read before any menu can change it. It comes from the export options, while audio_fmt_ comes
  // from the stored preferences, so the two can differ.
  opening_format_ = presenter_.SynthesisFormat();
  initTab1();
  initTab2();
  form_.tab_widget->setCurrentWidget(device_tab_ ? form_.tab2 : form_.tab1);
}

void PreferencesSettingDialog::initTab1() {
  connect(form_.post_bt, &QPushButton::clicked, this, &PreferencesSettingDialog::saveChanges);
  connect(form_.cancel_bt, &QPushButton::clicked, this, &PreferencesSettingDialog::onCancel);
  const preferences::PreferencesValues values = presenter_.Load();
  form_.auto_breath_cb_->setChecked(values.auto_breath);
  form_.play_restore->setChecked(values.last_play);
  bpm_ = values.bpm;
  beat_x_ = values.beat_x;
  beat_y_ = values.beat_y;
  tone_ = values.tone;
  audio_fmt_ = values.audio_fmt;
  initBpm();
  initBeat();
  initTone();
  InitExportAudioFormat();
  for (QFrame* box : {form_.beat_layout, form_.tone_layout, form_.audio_fmt_layout}) {
    box->installEventFilter(this);
  }
}

void PreferencesSettingDialog::initBpm() {
  auto* validator = new QDoubleValidator(preferences::kMinBpm, preferences::kMaxBpm,
                                         preferences::kBpmDecimals, form_.bpm_line_edit);
  validator->setNotation(QDoubleValidator::StandardNotation);
  validator->setLocale(QLocale::c());
  form_.bpm_line_edit->setValidator(validator);
  form_.bpm_line_edit->setMaxLength(preferences::kBpmMaxLength);
  form_.bpm_line_edit->installEventFilter(this);
  form_.bpm_line_edit->setText(preferences::BpmText(bpm_));
}

void PreferencesSettingDialog::initBeat() {
  // In a Qt input mask # permits a digit or sign but does not require one, so incomplete text can
  // reach setBeat() and ParseBeat() has to settle it.
  form_.beat_line_edit->setInputMask(QLatin1String(kBeatMask));
  form_.beat_line_edit->installEventFilter(this);
  // While the field is disabled, a press on it travels on to the surrounding box and opens the
  // beat menu. Only the menu's custom entry enables typing.
  form_.beat_line_edit->setEnabled(false);
  RefreshBeat();
}

void PreferencesSettingDialog::initTone() { form_.tone_text_label->setText(tone_); }

void PreferencesSettingDialog::InitExportAudioFormat() {
  form_.audio_fmt_label->setText(audio_fmt_);
}

void PreferencesSettingDialog::initTab2() {
  const QString in_use = presenter_.OutputDeviceInUse();
  const QStringList outputs = presenter_.OutputDeviceNames();
  // Opened for a device change, the dialog takes the first listed output even if the old one is
  // still there. With outputs A and B and B in use, device_tab_ false gives B and true gives A.
  // value(0) yields an empty name when the list is empty.
  out_device_ = (!device_tab_ && outputs.contains(in_use)) ? in_use : outputs.value(0);
  form_.out_dev_text_label->setText(out_device_);
  const QStringList inputs = presenter_.MidiInputNames();
  form_.out_dev_text_label_2->setText(inputs.isEmpty() ? tr("没有MIDI设备") : inputs.first());
  for (QFrame* box : {form_.out_dev_layout, form_.out_dev_layout_2}) box->installEventFilter(this);
}

void PreferencesSettingDialog::RefreshBeat() {
  form_.beat_line_edit->setText(preferences::BeatFieldText(beat_x_, beat_y_));
}

void PreferencesSettingDialog::validBpm() {
  // The validator lets unfinished input stand, and empty or unreadable text converts to 0, so the
  // number is brought into range here and the field rewritten to show what will be stored.
  bpm_ = preferences::ClampBpm(bpm_);
  form_.bpm_line_edit->setText(preferences::BpmText(bpm_));
}

void PreferencesSettingDialog::setBeat(const QString& text) {
  const preferences::BeatCheck beat = preferences::ParseBeat(text);
  beat_x_ = beat.x;
  beat_y_ = beat.y;
  if (beat.denominator_replaced) {
    CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, tr("只支持1、2、4、8、16哦~"));
  }
  // The field is rewritten from the parsed numbers, so it shows the accepted signature and not the
  // raw input.
  RefreshBeat();
}

bool PreferencesSettingDialog::eventFilter(QObject* watched, QEvent* event) {
  // OpenMenuOf() opens a menu as a side effect, so the press test must stay on the left of the &&.
  if (IsLeftPress(event) && OpenMenuOf(watched)) return true;
  const bool field = watched == form_.bpm_line_edit || watched == form_.beat_line_edit;
  if (field && IsReturn(event)) {
    // Clearing the focus sends FocusOut straight back through this filter, which finishes the edit
    // below. Returning true then keeps Return from QDialog, which would look for a default button
    // to press.
    static_cast<QWidget*>(watched)->clearFocus();
    return true;
  }
  if (field && event->type() == QEvent::FocusOut) {
    if (watched == form_.bpm_line_edit) {
      FinishBpmEditing();
    } else {
      FinishBeatEditing();
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool PreferencesSettingDialog::OpenMenuOf(QObject* box) {
  if (box == form_.beat_layout) {
    showBeatMenu();
  } else if (box == form_.tone_layout) {
    showToneMenu();
  } else if (box == form_.audio_fmt_layout) {
    ShowExportAudioFmtMenu();
  } else if (box == form_.out_dev_layout) {
    showDevMenu();
  } else if (box == form_.out_dev_layout_2) {
    ShowMIDIMenu();
  } else {
    return false;
  }
  return true;
}

void PreferencesSettingDialog::FinishBpmEditing() {
  bpm_ = form_.bpm_line_edit->text().toDouble();
  validBpm();
}

void PreferencesSettingDialog::FinishBeatEditing() {
  setBeat(form_.beat_line_edit->text());
  // Ends the custom entry, so the next click opens the menu again.
  form_.beat_line_edit->setEnabled(false);
}

void PreferencesSettingDialog::showBeatMenu() {
  auto* menu = new MenuSetBeat(this, form_.beat_line_edit->text());
  connect(menu, &MenuSetBeat::SelectBeat, this, &PreferencesSettingDialog::setBeat);
  connect(menu, &MenuSetBeat::StartCustom, this, [this] {
    // A disabled widget cannot take the focus, so it is enabled first. The FocusOut that follows
    // the typing ends the edit.
    form_.beat_line_edit->setEnabled(true);
    form_.beat_line_edit->setFocus();
  });
  menu->popup(QCursor::pos());
}

void PreferencesSettingDialog::showToneMenu() {
  auto* menu = new MenuSetTone(this, form_.tone_text_label->text());
  connect(menu, &MenuSetTone::SetTone, this, [this](const QString& tone) {
    tone_ = tone;
    form_.tone_text_label->setText(tone);
  });
  menu->popup(QCursor::pos());
}

void PreferencesSettingDialog::ShowExportAudioFmtMenu() {
  auto* menu = new MenuSetAudioFmt(this, form_.audio_fmt_label->text());
  connect(menu, &MenuSetAudioFmt::SetAudioFmt, this, [this](const QString& format) {
    audio_fmt_ = format;
    form_.audio_fmt_label->setText(format);
    // Takes effect before anything is stored; the preference itself is written only by
    // saveChanges().
    presenter_.SetSynthesisFormat(format);
  });
  menu->popup(QCursor::pos());
}

void PreferencesSettingDialog::showDevMenu() {
  const QStringList names = presenter_.OutputDeviceNames();
  auto* menu = new MenuCommon(kDeviceMenuWidth, this);
  // The list is read anew for each menu, so the chosen device may have gone; indexOf() then gives
  // -1.
  menu->setData(names, static_cast<int>(names.indexOf(out_device_)));
  connect(menu, &QMenu::triggered, this, &PreferencesSettingDialog::onDeviceChange);
  menu->popup(QCursor::pos());
}

void PreferencesSettingDialog::ShowMIDIMenu() {
  MODEL_LOG(INFO, LOG_CAT_APP) << "ShowMIDIMenu";
  const QStringList names = presenter_.MidiInputNames();
  if (names.isEmpty()) return;
  // Stays -1 until an input has been picked, because initTab2() shows the first name without
  // setting midi_device_.
  midi_index_ = static_cast<int>(names.indexOf(midi_device_));
  auto* menu = new MenuCommon(kDeviceMenuWidth, this);
  menu->setData(names, midi_index_);
  connect(menu, &QMenu::triggered, this, &PreferencesSettingDialog::onMIDIChange);
  menu->popup(QCursor::pos());
}

void PreferencesSettingDialog::onDeviceChange(QAction* action) {
  out_device_ = action->text();
  form_.out_dev_text_label->setText(out_device_);
}

void PreferencesSettingDialog::onMIDIChange(QAction* action) {
  qDebug() << "onMIDIChange";
  midi_device_ = action->text();
  form_.out_dev_text_label_2->setText(midi_device_);
}

void PreferencesSettingDialog::saveChanges() {
  preferences::PreferencesValues values;
  values.auto_breath = form_.auto_breath_cb_->isChecked();
  values.last_play = form_.play_restore->isChecked();
  // Both fields are read again here because a click on the button need not have moved the focus
  // out of them. validBpm() and setBeat() must run before the members are copied into values.
  bpm_ = form_.bpm_line_edit->text().toDouble();
  validBpm();
  values.bpm = bpm_;
  setBeat(form_.beat_line_edit->text());
  values.beat_x = beat_x_;
  values.beat_y = beat_y_;
  values.tone = tone_;
  values.audio_fmt = audio_fmt_;
  presenter_.Save(values);
  presenter_.SwitchOutputDevice(out_device_);
  const QStringList inputs = presenter_.MidiInputNames();
  // Without a pick, the first input is opened, as the label suggests. The name is looked up in a
  // fresh list because positions may have shifted: with inputs A and B, a chosen B gives index 1,
  // and a vanished one gives -1 and opens nothing.
  if (midi_device_.isEmpty() && !inputs.isEmpty()) midi_device_ = inputs.first();
  midi_index_ = static_cast<int>(inputs.indexOf(midi_device_));
  if (midi_index_ != -1) presenter_.OpenMidiInput(midi_index_);
  accept();
}

void PreferencesSettingDialog::onCancel() {
  // Escape goes directly to reject() and so does not switch the output.
  if (device_tab_) presenter_.SwitchOutputDevice(out_device_);
  reject();
}

void PreferencesSettingDialog::reject() {
  presenter_.SetSynthesisFormat(opening_format_);
  QDialog::reject();
}

}  // namespace cantiva
