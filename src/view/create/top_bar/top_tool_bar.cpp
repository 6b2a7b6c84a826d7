/*
 * Runs the editor's top strip: it wires buttons, shortcuts and services to the transport, exports
 * audio and MIDI, and commits typed fields. The constructor builds the form and starts the
 * presenter, InitView then connects the controls, and InitData takes the loop state from the
 * current work. User clicks go out as signals on the module services, and the docks' answers come
 * back as setChecked calls, which do not emit clicked and so cannot echo. Field edits are
 * committed through eventFilter when the focus leaves.
 */
#include "view/create/top_bar/top_tool_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimeEdit>

#include "models/module/create_module_service.h"
#include "models/module/shell_module_services.h"
#include "models/module/undo_module_service.h"
#include "util/path_utils.h"
#include "view/actions/action_binding.h"
#include "view/canvas/current_work.h"
#include "view/common/tooltip/cv_tool_tiper.h"
#include "view/create/top_bar/top_bar_parts.h"
#include "view/create/top_bar/top_bar_presenter.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_session.h"
#include "works/bean/singer_center.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// Appended to the name from the dialog, so "song" becomes "song.mid".
constexpr char kMidiSuffix[] = ".mid";
// The guide rectangles reach a little beyond their controls.
constexpr int kGuideMargin = 5;

}  // namespace

// The form comes first: connectSlotsByName can only match slots named on_<object name>_<signal> to
// children that already exist. Renaming such a slot or its control still compiles but loses the
// connection.
TopToolBar::TopToolBar(QWidget* parent) : QWidget(parent) {
  form_.Setup(this);
  QMetaObject::connectSlotsByName(this);
  presenter_ = new TopBarPresenter(this, this);
  presenter_->InitSn();
  form_.tool_container->installEventFilter(this);
}

TopToolBar::~TopToolBar() {
  // The child widgets are destroyed by the base class, after form_ is gone, so the bar stops
  // listening to them here. Removing a filter that was never installed does nothing.
  for (QObject* watched : WatchedObjects()) watched->removeEventFilter(this);
}

// Keep this list in step with the controls compared in eventFilter.
QList<QObject*> TopToolBar::WatchedObjects() const {
  return {form_.tool_container, form_.time_control_, form_.beat_control,
          form_.bpm_edit,       form_.beat_edit,     form_.tone_edit};
}

void TopToolBar::InitView() {
  // The shortcut clicks the button instead of calling the transport, so the checked state changes
  // too. A disabled button ignores click(), which disables the shortcut with it.
  connect(BindShortcut(ActionId::kPlayPause, this), &QShortcut::activated, form_.play_or_pause_btn_,
          &QPushButton::click);

  AudioControl* control = AudioControl::instance();
  connect(control, &AudioControl::ExportAudio, this, &TopToolBar::ExportAudio);
  connect(form_.export_btn_, &QCheckBox::clicked, this, &TopToolBar::ExportAudio);
  connect(control, &AudioControl::ExportMidi, this, &TopToolBar::ExportMidi);
  // setChecked emits stateChanged but not clicked, so the dock's report is not sent back to it as
  // a new request.
  connect(TopBarModuleService::instance(), &TopBarModuleService::SingerDockShowOrHide,
          form_.singer_widget_switch_, &QCheckBox::setChecked);
  connect(form_.pushButton, &QPushButton::clicked, this,
          [this] { TopBarParts::instance()->open_manual_speed_dialog(this); });

  InitTips();
  InitUndoRedo();
  InitTimeControl();
  InitBeatControl();
  InitBpmEdit();
  InitBeatEdit();
  InitToneEdit();
  InitMixerLevel();
  InitMidiRecord();
  InitMaterial();
}

void TopToolBar::InitData() {
  if (const std::shared_ptr<const Work> work = canvas::CurrentWork()) {
    // Does not emit clicked, so showing the stored state does not run the loop button's handler.
    // Without a work the button stays as it is.
    form_.loop_btn_->setChecked(work->is_loop_open());
  }
}

void TopToolBar::InitTips() {
  const struct {
    QWidget* control;
    const char* title;
    const char* key;
  } tips[] = {
      {form_.play_or_pause_btn_, "播放/暂停", "空格"},
      {form_.stop_btn_, "停止", ""},
      {form_.metronome_btn, "节拍器", ""},
      {form_.loop_btn_, "循环", ""},
      {form_.record_midi_btn_, "录制MIDI", "0"},
      {form_.material_btn, "素材库", ""},
  };
  // The texts are UTF-8 in the source, so fromLatin1 would garble them.
  for (const auto& tip : tips) {
    new CvToolTiper(tip.control, CvToolTip::kDark, QString::fromUtf8(tip.title),
                    QString::fromUtf8(tip.key));
  }
}

void TopToolBar::InitUndoRedo() {
  // Both buttons start disabled and wait for the service to report a change; the current state is
  // not asked for here.
  form_.undo_btn_->setEnabled(false);
  form_.redo_btn_->setEnabled(false);
  UndoModuleService* undo = UndoModuleService::instance();
  connect(form_.undo_btn_, &QPushButton::clicked, this, [] { SongSession::instance()->Undo(); });
  connect(form_.redo_btn_, &QPushButton::clicked, this, [] { SongSession::instance()->Redo(); });
  connect(undo, &UndoModuleService::CanUndoChanged, this, &TopToolBar::SlUndoStateChanged);
  connect(undo, &UndoModuleService::CanRedoChanged, this, &TopToolBar::SlRedoStateChanged);
}

void TopToolBar::SlUndoStateChanged(bool can) { form_.undo_btn_->setEnabled(can); }

void TopToolBar::SlRedoStateChanged(bool can) { form_.redo_btn_->setEnabled(can); }

void TopToolBar::on_singer_widget_switch__clicked() {
  emit CreateModuleService::instance()->SnShowOrHideSingerDock(
      form_.singer_widget_switch_->isChecked());
}

// Runs for changes made by code as well as by clicks, so a field still being edited is committed
// whenever the switch changes.
void TopToolBar::on_singer_widget_switch__stateChanged(int) { ClearInputWidgetFocus(); }

void TopToolBar::InitMaterial() {
  // Decided once: a rap singer that arrives later does not bring the switch back.
  if (!SingerCenter::instance()->HasRapSinger()) form_.material_btn->hide();
  connect(TopBarModuleService::instance(), &TopBarModuleService::MaterialDockShowOrHide,
          form_.material_btn, &QPushButton::setChecked);
  // The button has already toggled when clicked arrives, so isChecked() is the state being asked
  // for.
  connect(form_.material_btn, &QPushButton::clicked, this, [this] {
    emit CreateModuleService::instance()->SnShowOrHideMaterialDock(form_.material_btn->isChecked());
  });
}

void TopToolBar::ExportAudio() {
  // Pausing comes before the request to shut down, and both come before the dialog opens.
  ForcePause();
  AudioControl::instance()->TryShutDown();
  TopBarParts::instance()->open_export_audio_dialog(this);
}

void TopToolBar::ExportMidi() {
  ForcePause();
  AudioControl::instance()->TryShutDown();
  TopBarParts* parts = TopBarParts::instance();
  // Checked before the dialog, so the user is not asked for a name when there is nothing to write.
  // Playback has been paused by then all the same.
  if (!parts->has_note_info()) {
    showTips(QStringLiteral("未找到有效数据"), ToastMsg::TOAST_INFO);
    return;
  }
  parts->run_export_midi_dialog([this, parts](const QString& name, const QString& folder) {
    // A name holding a folder step would write outside the chosen folder.
    const QString path = PathUtils::FileInFolder(folder, name + kMidiSuffix);
    // An empty path counts as a failed export and is reported with the same message.
    if (!path.isEmpty() && parts->export_midi(path)) {
      showTips(QStringLiteral("导出成功"), ToastMsg::TOAST_SUCCESS);
    } else {
      showTips(QStringLiteral("导出失败"), ToastMsg::TOAST_ERROR);
    }
  });
}

void TopToolBar::InitMixerLevel() {
  TopBarParts* parts = TopBarParts::instance();
  // The widget is made before RmsChanged is connected, so ShowMasterLevel never runs with a null
  // master_volume_. The form must already have given mixer_level a layout.
  master_volume_ = parts->make_master_volume(form_.mixer_level);
  form_.mixer_level->layout()->addWidget(master_volume_);
  connect(AudioControl::instance(), &AudioControl::RmsChanged, this, &TopToolBar::ShowMasterLevel);
}

void TopToolBar::ShowMasterLevel(int track_id, float left, float right) {
  // The id is looked up on the first level report and kept once it is no longer negative; until
  // then each report asks again. Levels of other tracks are dropped.
  if (master_track_id_ < 0) master_track_id_ = AudioBridge::instance()->master_track_id();
  if (track_id != master_track_id_) return;
  TopBarParts::instance()->show_master_level(master_volume_, left, right);
}

// mapTo needs the bar to be an ancestor of the control; nested containers in between are accounted
// for.
QRect TopToolBar::RectInBar(const QWidget* control) const {
  return QRect(control->mapTo(this, QPoint(0, 0)), control->size());
}

// The left edge stays and the right edge moves out by 10: x 100 and width 200 give 100 to 310.
QRect TopToolBar::GetToolCenterRect() const {
  const QRect rect = RectInBar(form_.tool_center_wdiget_);
  return {rect.x(), rect.y(), rect.width() + 2 * kGuideMargin, rect.height()};
}

// The left edge moves in by 5 and the right edge out by 10: x 100 and width 200 give x 105 and
// width 205, ending at 310.
QRect TopToolBar::GetSongInfoRect() const {
  const QRect rect = RectInBar(form_.info_container);
  return {rect.x() + kGuideMargin, rect.y(), rect.width() + kGuideMargin, rect.height()};
}

// Grows by 5 to the left, right and bottom, while the top stays: x 100 and width 40 give x 95 and
// width 50.
QRect TopToolBar::GetPlayBtnRect() const {
  const QRect rect = RectInBar(form_.play_or_pause_btn_);
  return {rect.x() - kGuideMargin, rect.y(), rect.width() + 2 * kGuideMargin,
          rect.height() + kGuideMargin};
}

QRect TopToolBar::GetMaterialBtnRect() const {
  const QRect rect = RectInBar(form_.material_btn);
  return {rect.x() - kGuideMargin, rect.y(), rect.width() + 2 * kGuideMargin,
          rect.height() + kGuideMargin};
}

QPoint TopToolBar::GetRecordBtnPos() const { return RectInBar(form_.record_midi_btn_).topLeft(); }

bool TopToolBar::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // A press on the bar's background takes the focus from the field being edited, which leads
      // to the FocusOut branch below.
      if (watched == form_.tool_container) ClearInputWidgetFocus();
      break;
    case QEvent::FocusOut:
      if (watched == form_.bpm_edit) {
        CommitTempo();
      } else if (watched == form_.time_control_) {
        SeekToTypedTime();
      } else if (watched == form_.beat_control) {
        SeekToTypedBarBeat();
      } else if (watched == form_.beat_edit) {
        // The text is read and applied before the field is disabled again, so typing needs the
        // field to be enabled anew each time.
        SetBeat(form_.beat_edit->text());
        form_.beat_edit->setEnabled(false);
      }
      break;
    case QEvent::MouseButtonRelease:
      // Other buttons open no menu and show no hint.
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
      if (watched == form_.beat_edit) {
        ShowBeatMenu();
      } else if (watched == form_.tone_edit) {
        // The filter sees the release before the widget does, so these branches also work on a
        // disabled field, which would discard the event itself. The tempo hint relies on this.
        ShowToneMenu();
      } else if (watched == form_.bpm_edit && !form_.bpm_edit->isEnabled()) {
        showTips(QStringLiteral("当前有多个曲速，请在曲速轨道进行修改"), ToastMsg::TOAST_NORMAL);
      }
      break;
    default:
      break;
  }
  // The base implementation returns false, so the watched control still handles the event itself.
  return QWidget::eventFilter(watched, event);
}

}  // namespace cantiva
