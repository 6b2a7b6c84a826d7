/*
 * Builds the one list of named pictures, pairing each name with a function that makes its widget
 * on demand. Helpers prepare the widgets that need text, a size or a driven state, while Make
 * serves those for which constructor arguments are enough. GalleryEntries() joins the local
 * entries with those of the other groups on its first call and hands out the same list afterwards.
 * Most pictures stand alone, but the undo history works on the session's shared stack and replaces
 * what is there.
 */
#include "gallery_entries.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "canvas_showcase.h"
#include "crash_update_entries.h"
#include "export_entries.h"
#include "guide_entries.h"
#include "home_entries.h"
#include "home_works_entries.h"
#include "import_export_entries.h"
#include "keyboard_entries.h"
#include "lane_entries.h"
#include "login_entries.h"
#include "main_window_entries.h"
#include "params_entries.h"
#include "piano_edit_entries.h"
#include "piano_page_entries.h"
#include "piano_roll_showcase.h"
#include "pitch_line_entries.h"
#include "side_dock_entries.h"
#include "singer_entries.h"
#include "song_dialog_entries.h"
#include "top_bar_entries.h"
#include "track_head_entries.h"
#include "track_page_entries.h"
#include "track_showcase.h"
#include "view/common/loading/cv_loading.h"
#include "view/common/loading/cv_loading1.h"
#include "view/common/loading/cv_sm_loading.h"
#include "view/common/log/logcat_rendering_widget.h"
#include "view/common/menu/custom_color_action_widget.h"
#include "view/common/menu/cv_menu.h"
#include "view/common/menu/menu_common.h"
#include "view/common/menu/picker_menus.h"
#include "view/common/search/cantiva_search.h"
#include "view/common/search/rename_line_edit.h"
#include "view/common/toast/cv_toast.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/common/tooltip/cv_tool_tip.h"
#include "view/common/util/card_layout.h"
#include "view/dialog/about/about_cv_dialog.h"
#include "view/dialog/about/feedback_dialog.h"
#include "view/dialog/confirm/common_confirm_dialog.h"
#include "view/dialog/confirm/op_sel_dialog.h"
#include "view/dialog/diagnosis/diagnosis_dialog.h"
#include "view/dialog/edit/op_edit_dialog.h"
#include "view/dialog/edit/save_tips_dialog.h"
#include "view/dialog/preferences_setting_dialog/preferences_setting_dialog.h"
#include "view/dialog/shortcut/shortcut_key_show_dialog.h"
#include "view/edit/session/song_session.h"
#include "view/shell/log/app_log_monitor_widget.h"
#include "view/singer/avatar_icon.h"
#include "view/singer/singer_search_widget.h"
#include "view/undo/undo_widget.h"
#include "view/work_list/work_list_widget.h"

namespace cantiva::gallery {

namespace {

// The text and level are set before the toast is handed over, so the caller gets it ready to draw.
std::unique_ptr<QWidget> Toast(ToastMsg::TOAST_LEVEL level, const QString& text) {
  auto toast = std::make_unique<CvToast>();
  toast->showTips(level, text);
  return toast;
}

// One menu shows the row kinds a style has to cover: plain, ticked, separator and disabled. The
// same rows for every type make the styles comparable side by side.
std::unique_ptr<QWidget> StyledMenu(MenuType type) {
  auto menu = std::make_unique<CvMenu>(nullptr, type);
  menu->addAction(QStringLiteral("复制"));
  QAction* ticked = menu->addAction(QStringLiteral("粘贴"));
  // Only a checkable action can show a tick, so both calls are needed.
  ticked->setCheckable(true);
  ticked->setChecked(true);
  menu->addSeparator();
  menu->addAction(QStringLiteral("删除"))->setEnabled(false);
  return menu;
}

std::unique_ptr<QWidget> ToolStrip(MenuEditObj::Type type) {
  auto strip = std::make_unique<MenuEditObj>();
  strip->ShowMenu(type, QPointF(100, 100));
  return strip;
}

std::unique_ptr<QWidget> Search(const QString& text) {
  auto search = std::make_unique<CantivaSearch>();
  search->SetPlaceholderText(QStringLiteral("搜索作品"));
  // The text goes into the inner line edit, found by type, so the search box must contain one.
  // Empty text is not set at all, which leaves the placeholder showing.
  if (!text.isEmpty()) search->findChild<QLineEdit*>()->setText(text);
  search->resize(190, 22);
  return search;
}

std::unique_ptr<QWidget> CardStack() {
  auto host = std::make_unique<QWidget>();
  // Passing the host installs the layout on it. The host also owns the cards, so the raw pointers
  // need no cleanup.
  auto* layout = new CardLayout(host.get());
  layout->setSpacing(12);
  // A different ground for each card lets the eye tell them apart and see how the layout places
  // them.
  for (const char* colour : {"#24282C", "#4DADDA", "#FF3A3A"}) {
    auto* card = new QLabel(QStringLiteral("卡片"), host.get());
    card->setAlignment(Qt::AlignCenter);
    card->setStyleSheet(QStringLiteral("background:%1;color:white;").arg(colour));
    layout->addWidget(card);
  }
  host->resize(200, 140);
  return host;
}

std::unique_ptr<QWidget> LogView() {
  auto view = std::make_unique<LogcatRenderingWidget>();
  // The lines go in through the view's receiving slot, so the picture shows what the view itself
  // makes of incoming text.
  view->SlReceiveRenderingLog(QStringLiteral("[LOG_CAT_RENDERING] 4.0 开始合成 片段 3"));
  view->SlReceiveRenderingLog(QStringLiteral("[LOG_CAT_RENDERING] 5.2 参数请求完成"));
  return view;
}

std::unique_ptr<QWidget> MonitorWindow() {
  auto window = std::make_unique<AppLogMonitorWidget>();
  window->insertText(QStringLiteral("AI 渲染 片段 3 开始"));
  window->insertText(QStringLiteral("AI 渲染 片段 3 完成 1.23 s"));
  return window;
}

// The panel is empty and dark by design; it is shown framed under a caption so that its
// edges are seen, at a height that is not mostly nothing.
std::unique_ptr<QWidget> WorkList() {
  auto host = std::make_unique<QWidget>();
  // A style sheet on the host reaches its children too, which gives the caption its white text on
  // the dark ground.
  host->setStyleSheet(QStringLiteral("background:#101216;color:white;"));
  auto* layout = new QVBoxLayout(host.get());
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(new QLabel(QStringLiteral("WorkListWidget"), host.get()));
  layout->addWidget(new WorkListWidget(host.get()));
  // With margins of 12 on both sides, 274 leaves 250 pixels of width for the panel.
  host->resize(274, 400);
  return host;
}

std::unique_ptr<QWidget> EditDialog() {
  auto dialog = std::make_unique<OpEditDialog>();
  dialog->setTitle(QStringLiteral("修改名称"));
  dialog->setHint(QStringLiteral("注：“-”表示延音"));
  // The sample contains the dash that the hint explains, so the hint and its subject are seen
  // together.
  dialog->setContent(QStringLiteral("啦啦啦-啦"));
  return dialog;
}

// The flag goes straight to the constructor, so the dialog opens on the chosen tab and no click
// has to be imitated.
std::unique_ptr<QWidget> Preferences(bool device_tab) {
  return std::make_unique<PreferencesSettingDialog>(nullptr, device_tab);
}

// The diagnosis after a release on its start button and |frames| painted spinner frames.
std::unique_ptr<QWidget> Diagnosis(bool started, int frames) {
  auto dialog = std::make_unique<DiagnosisDialog>();
  if (started) {
    // The point must lie on the start button. If the dialog's layout moves the button, the release
    // misses it and the picture stays at the start state without any error.
    const QPointF start(270, 140);
    // The left button is the one released, and none is still held, hence NoButton for the held
    // set.
    QMouseEvent release(QEvent::MouseButtonRelease, start, dialog->mapToGlobal(start),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, which is why the event can live on the stack and why the grabs
    // below already see the started dialog.
    QCoreApplication::sendEvent(dialog.get(), &release);
    // Each grab paints the dialog once and the picture is thrown away; only the painting matters,
    // as it moves the spinner on. Counting paints instead of waiting for a timer gives the same
    // state each time: 7 frames stop in mid-progress, kSpinnerFrames reaches the result.
    for (int i = 0; i < frames; ++i) dialog->grab();
  }
  return dialog;
}

std::unique_ptr<QWidget> Avatar() {
  auto avatar = std::make_unique<AvatarIcon>();
  avatar->resize(40, 40);
  avatar->setMargin(2);
  avatar->set_ring_color(QColor(188, 190, 191));
  // The icon is asked for at the widget's own size. QIcon may return a smaller pixmap than
  // requested if its source is smaller.
  avatar->setPixmap(QIcon(QStringLiteral(":/img/home/cantiva_logo")).pixmap(QSize(40, 40)));
  return avatar;
}

// The history dock at the height a dock usually has, with four entries of which the last is
// undone, so the third is current. The entries are filled in before the dock is made: they stand
// for edits only and change no song.
std::unique_ptr<QWidget> UndoHistory() {
  constexpr int kDockHeight = 260;
  QUndoStack* stack = SongSession::instance()->stack();
  // The stack belongs to the session, not to this picture. Clearing it drops the entries of an
  // earlier call, which would otherwise pile up, along with any real history it held.
  stack->clear();
  for (const char* text : {"编辑速度(120,96.5)", "添加音符", "编辑分割", "编辑拍号(4/4,3/4)"}) {
    // push() takes ownership of the command and calls its redo(), which does nothing in a plain
    // QUndoCommand without children. The literals are UTF-8 bytes, so they are converted
    // explicitly.
    stack->push(new QUndoCommand(QString::fromUtf8(text)));
  }
  // Four pushes leave the index at 4; setting it to 3 undoes the last command and keeps it on the
  // stack as redoable.
  stack->setIndex(3);
  auto history = std::make_unique<UndoWidget>();
  history->InitView();
  history->InitData();
  history->resize(UndoWidget::kInitialWidth, kDockHeight);
  return history;
}

// Picker is named by the caller and Args are deduced. The arguments are captured by value, so
// strings stay alive as long as the entry, and every call constructs a new widget from the same
// copies. Inside the lambda those copies are const, so the constructor must accept them as such,
// and std::function requires them to be copyable. A nullptr argument is kept as nullptr_t and
// converts to whatever pointer type the constructor takes.
template <typename Picker, typename... Args>
std::function<std::unique_ptr<QWidget>()> Make(Args... args) {
  return [=] { return std::unique_ptr<QWidget>(new Picker(args...)); };
}

}  // namespace

const std::vector<GalleryEntry>& GalleryEntries() {
  // The local entries only seed the full list below. They are built once, on the first call, and
  // hold functions, so no widget is created here and none needs the application to be running yet.
  static const std::vector<GalleryEntry> entries = {
      {"toast_normal", [] { return Toast(ToastMsg::TOAST_NORMAL, "任务已添加"); }},
      {"toast_info", [] { return Toast(ToastMsg::TOAST_INFO, "粘贴失败，不能在此处进行操作"); }},
      {"toast_success", [] { return Toast(ToastMsg::TOAST_SUCCESS, "导出成功"); }},
      {"toast_error", [] { return Toast(ToastMsg::TOAST_ERROR, "导出失败"); }},
      {"loading_modal", Make<CvLoading>()},
      {"loading_ring",
       [] {
         auto ring = std::make_unique<CvLoading1>();
         // The ring lies on a dark overlay in its dialog, not on a window ground of its own.
         ring->setAttribute(Qt::WA_TranslucentBackground);
         // The ring is given a fixed square here because it is shown without the dialog that would
         // otherwise size it.
         ring->resize(80, 80);
         return std::unique_ptr<QWidget>(std::move(ring));
       }},
      {"loading_small",
       [] {
         auto small = std::make_unique<CvSmLoading>();
         small->resize(20, 20);
         return std::unique_ptr<QWidget>(std::move(small));
       }},
      {"tooltip",
       Make<CvToolTip>(CvToolTip::kDark, QStringLiteral("播放"), QStringLiteral("空格"), nullptr)},
      {"tooltip_light", Make<CvToolTip>(CvToolTip::kPressHides, QStringLiteral("撤销"),
                                        QStringLiteral("Ctrl+Z"), nullptr)},
      {"search_empty", [] { return Search(QString()); }},
      {"search_typed", [] { return Search(QStringLiteral("情歌")); }},
      {"rename_editor",
       [] {
         auto editor = std::make_unique<RenameLineEdit>();
         editor->ShowText(QStringLiteral("我的作品"));
         return std::unique_ptr<QWidget>(std::move(editor));
       }},
      {"menu_default", [] { return StyledMenu(kMenuDefault); }},
      {"menu_common", [] { return StyledMenu(kMenuCommon); }},
      {"menu_common_2", [] { return StyledMenu(kMenuCommon2); }},
      {"menu_param_type", [] { return StyledMenu(kMenuParamType); }},
      {"menu_list",
       [] {
         auto menu = std::make_unique<MenuCommon>(120);
         menu->setData({"音高", "音量", "力度"}, 1);
         return std::unique_ptr<QWidget>(std::move(menu));
       }},
      {"picker_adsorb", Make<MenuSetAdsorb>(nullptr)},
      {"picker_beat", Make<MenuSetBeat>(nullptr, QStringLiteral("4/4"))},
      {"picker_reverb", Make<MenuSetReverb>(1, nullptr)},
      {"picker_roll", Make<MenuSetRoll>(nullptr)},
      {"picker_tone", Make<MenuSetTone>(nullptr, QStringLiteral("C大调"))},
      {"picker_audio_fmt", Make<MenuSetAudioFmt>(nullptr, QString())},
      {"colour_chooser", Make<CustomColorActionWidget>(QStringLiteral("#FF3A3A"), nullptr)},
      {"tool_strip_notes", [] { return ToolStrip(MenuEditObj::TYPE_NOTES); }},
      {"tool_strip_pitch", [] { return ToolStrip(MenuEditObj::TYPE_PITCH); }},
      {"card_layout", CardStack},
      {"log_view", LogView},
      {"app_log_monitor", MonitorWindow},
      {"work_list", WorkList},
      {"dialog_common_confirm", Make<CommonConfirmDialog>(nullptr)},
      {"dialog_op_sel",
       Make<OpSelDialog>(QStringLiteral("恢复工程文件"),
                         QStringLiteral("检测到程序意外退出，是否打开并恢复上次编辑的工程文件？"),
                         nullptr)},
      {"dialog_op_edit", EditDialog},
      {"dialog_save_tips", Make<SaveTipsDialog>(nullptr)},
      {"dialog_preferences_general", [] { return Preferences(false); }},
      {"dialog_preferences_devices", [] { return Preferences(true); }},
      {"dialog_diagnosis_start", [] { return Diagnosis(false, 0); }},
      {"dialog_diagnosis_progress", [] { return Diagnosis(true, 7); }},
      {"dialog_diagnosis_result", [] { return Diagnosis(true, DiagnosisDialog::kSpinnerFrames); }},
      {"dialog_about", Make<AboutCvDialog>(nullptr)},
      {"dialog_feedback", Make<FeedbackDialog>(nullptr)},
      {"dialog_shortcut_list", Make<ShortcutKeyShowDialog>(nullptr)},
      {"singer_search", Make<SingerSearchWidget>(nullptr)},
      {"singer_avatar", Avatar},
      {"undo_history", UndoHistory},
      {"canvas_beat_grid", [] { return MakeCanvasShowcase(true); }},
      {"canvas_cell_grid", [] { return MakeCanvasShowcase(false); }},
      {"canvas_ruler_zoomed_out", MakeZoomedOutRulerShowcase},
      {"track_view", [] { return MakeTrackShowcase(); }},
      {"track_view_pattern_menu", [] { return MakeTrackShowcase(TrackOverlay::kPatternMenu); }},
      {"track_view_row_menu_drop", [] { return MakeTrackShowcase(TrackOverlay::kRowMenuAndDrop); }},
      {"piano_roll_notes", [] { return MakePianoRollShowcase(false); }},
      {"piano_roll_lyric_edit", [] { return MakePianoRollShowcase(true); }},
      {"top_bar_stopped", TopBarStopped},
      {"top_bar_playing", TopBarPlaying},
      {"top_bar_several_tempos", TopBarSeveralTempos},
      {"top_bar_count_in", TopBarCountIn},
  };
  // Runs once, through a lambda called on the spot, after the local entries exist. Later calls
  // skip all the joining.
  static const std::vector<GalleryEntry> all = [] {
    // A copy, since the local list is const; its entries come first and the groups follow in the
    // order of the loops. Names are not compared, so two entries with the same name would both
    // stay in the list.
    std::vector<GalleryEntry> joined = entries;
    // The group's vector is a temporary that lives until its loop ends, so its entries can be
    // moved out instead of copied. A new group needs its own loop here, or its pictures do not
    // appear in the list.
    for (GalleryEntry& entry : ImportExportEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : CrashUpdateEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : SongDialogEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : LoginEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : HomeWorksEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : HomeEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : SingerEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : TrackHeadEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : ParamsEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : ExportEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : MainWindowEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : PianoEditEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : PitchLineEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : PianoPageEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : LaneEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : GuideEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : SideDockEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : TrackPageEntries()) joined.push_back(std::move(entry));
    for (GalleryEntry& entry : KeyboardEntries()) joined.push_back(std::move(entry));
    return joined;
  }();
  // The list is static and is not changed after it is built, so the reference, and pointers to its
  // entries, stay valid until the program's statics are destroyed.
  return all;
}

}  // namespace cantiva::gallery
