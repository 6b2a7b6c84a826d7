#include "gallery_entries.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

#include "top_bar_entries.h"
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
#include "view/edit/session/song_session.h"
#include "view/shell/log/app_log_monitor_widget.h"
#include "view/undo/undo_widget.h"
#include "view/work_list/work_list_widget.h"

namespace cantiva::gallery {

namespace {

std::unique_ptr<QWidget> Toast(ToastMsg::TOAST_LEVEL level, const QString& text) {
  auto toast = std::make_unique<CvToast>();
  toast->showTips(level, text);
  return toast;
}

std::unique_ptr<QWidget> StyledMenu(MenuType type) {
  auto menu = std::make_unique<CvMenu>(nullptr, type);
  menu->addAction(QStringLiteral("复制"));
  QAction* ticked = menu->addAction(QStringLiteral("粘贴"));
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
  if (!text.isEmpty()) search->findChild<QLineEdit*>()->setText(text);
  search->resize(190, 22);
  return search;
}

std::unique_ptr<QWidget> CardStack() {
  auto host = std::make_unique<QWidget>();
  auto* layout = new CardLayout(host.get());
  layout->setSpacing(12);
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
  host->setStyleSheet(QStringLiteral("background:#101216;color:white;"));
  auto* layout = new QVBoxLayout(host.get());
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(new QLabel(QStringLiteral("WorkListWidget"), host.get()));
  layout->addWidget(new WorkListWidget(host.get()));
  host->resize(274, 400);
  return host;
}

// The history dock at the height a dock usually has, with four entries of which the last is
// undone, so the third is current. The entries are filled in before the dock is made: they stand
// for edits only and change no song.
std::unique_ptr<QWidget> UndoHistory() {
  constexpr int kDockHeight = 260;
  QUndoStack* stack = SongSession::instance()->stack();
  stack->clear();
  for (const char* text : {"编辑速度(120,96.5)", "添加音符", "编辑分割", "编辑拍号(4/4,3/4)"}) {
    stack->push(new QUndoCommand(QString::fromUtf8(text)));
  }
  stack->setIndex(3);
  auto history = std::make_unique<UndoWidget>();
  history->InitView();
  history->InitData();
  history->resize(UndoWidget::kInitialWidth, kDockHeight);
  return history;
}

template <typename Picker, typename... Args>
std::function<std::unique_ptr<QWidget>()> Make(Args... args) {
  return [=] { return std::unique_ptr<QWidget>(new Picker(args...)); };
}

}  // namespace

const std::vector<GalleryEntry>& GalleryEntries() {
  static const std::vector<GalleryEntry> entries = {
      {"toast_normal", [] { return Toast(ToastMsg::TOAST_NORMAL, "任务已添加"); }},
      {"toast_info", [] { return Toast(ToastMsg::TOAST_INFO, "粘贴失败，不能在此处进行操作"); }},
      {"toast_success", [] { return Toast(ToastMsg::TOAST_SUCCESS, "导出成功"); }},
      {"toast_error", [] { return Toast(ToastMsg::TOAST_ERROR, "导出失败"); }},
      {"loading_modal", Make<CvLoading>()},
      {"loading_ring",
       [] {
         auto ring = std::make_unique<CvLoading1>();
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
      {"undo_history", UndoHistory},
      {"top_bar_stopped", TopBarStopped},
      {"top_bar_playing", TopBarPlaying},
      {"top_bar_several_tempos", TopBarSeveralTempos},
      {"top_bar_count_in", TopBarCountIn},
  };
  return entries;
}

}  // namespace cantiva::gallery
