/*
 * Builds the works panel of the home window in the states worth a picture, along with its row
 * menus and the delete question. Panel() makes a ready panel with or without sample data, and the
 * tab, filter and selection factories then drive its child controls as a user would.
 * FillWorksPanel supplies the same sample rows to other gallery entries that show this panel.
 */
#include "home_works_entries.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "view/common/menu/cv_menu.h"
#include "view/common/search/cantiva_search.h"
#include "view/home/works/delete_work_dialog.h"
#include "view/home/works/home_works_widget.h"
#include "view/home/works/template_work_widget.h"
#include "view/home/works/user_work_widget.h"

namespace cantiva::gallery {

namespace {

// Sample works with ids 1 to 5 in row order, covering none, one, two and four singers.
QList<std::shared_ptr<UserWorkInfo>> RecentWorks() {
  struct Row {
    const char* path;
    int seconds_ago;
    QStringList singers;
    int duration;
  };
  const Row rows[] = {
      {"/home/user/作品/夏夜/夏夜.mela3", 40, {"青柠", "晚星"}, 95},
      {"/home/user/作品/tune/tune.mela3", 25 * 60, {"青柠"}, 184},
      {"/home/user/作品/Docs/song.mela3", 5 * 3600, {"晚星", "青柠", "远山", "白鹭"}, 3599},
      {"/home/user/作品/雨后/雨后.mela3", 3 * 86400, {}, 62},
      {"/home/user/作品/tune_b/tune_b.mela3", 9 * 86400, {"远山"}, 240},
  };
  QList<std::shared_ptr<UserWorkInfo>> works;
  int id = 1;
  for (const Row& row : rows) {
    auto work = std::make_shared<UserWorkInfo>();
    work->SetId(id++);
    work->SetPath(QString::fromUtf8(row.path));
    // Counting back from now keeps the ages steady from run to run: 25 * 60 is 25 minutes ago
    // whenever the picture is taken.
    work->SetOperateTime(QDateTime::currentDateTime().addSecs(-row.seconds_ago));
    work->setSingers(row.singers);
    work->SetDuration(row.duration);
    works.append(work);
  }
  return works;
}

QList<std::shared_ptr<TemplateWorkInfo>> Templates() {
  struct Row {
    const char* folder;
    QStringList singers;
    QStringList styles;
    int duration;
  };
  const Row rows[] = {
      {"春日序曲", {"青柠"}, {"流行"}, 72},
      {"tune_demo", {"晚星", "青柠"}, {"民谣", "古风"}, 95},
      {"远行", {"晚星", "青柠", "远山", "白鹭"}, {"摇滚", "流行", "电子", "说唱"}, 128},
  };
  QList<std::shared_ptr<TemplateWorkInfo>> templates;
  for (const Row& row : rows) {
    auto info = std::make_shared<TemplateWorkInfo>();
    // No title is set. The folder is the only part of the path that differs, as in
    // /opt/templates/tune_demo/demo.mela3.
    info->set_file_path(QStringLiteral("/opt/templates/%1/demo.mela3").arg(row.folder));
    info->set_singers(row.singers);
    info->set_styles(row.styles);
    info->set_duration(row.duration);
    templates.append(info);
  }
  return templates;
}

// The panel as the home window shows it; with |filled| both lists have arrived, else the
// user has no works and the templates have not come yet.
std::unique_ptr<HomeWorksWidget> Panel(bool filled) {
  auto panel = std::make_unique<HomeWorksWidget>();
  // In the home window the panel lies on the window's dark ground.
  panel->setAttribute(Qt::WA_TranslucentBackground);
  panel->InitView();
  panel->InitData();
  if (filled) {
    FillWorksPanel(panel.get());
  } else {
    // An empty list is still delivered to the recent page, while the template page gets no call at
    // all; that is what tells "no works" from "not come yet".
    panel->recent_page()->RefreshWorks({});
  }
  return panel;
}

std::unique_ptr<QWidget> EmptyTemplateTab() {
  auto panel = Panel(false);
  // findChild matches the object name at run time and returns null when there is no match, so
  // renaming the button in the panel breaks this line without a compile error.
  panel->findChild<QRadioButton*>("template_rb_")->setChecked(true);
  return panel;
}

std::unique_ptr<QWidget> TemplateTab() {
  auto panel = Panel(true);
  panel->findChild<QRadioButton*>("template_rb_")->setChecked(true);
  return panel;
}

// The text "tune" occurs in the paths of two recent works and in one template folder, so each list
// holds both matching and other rows. It is set after the lists are filled.
std::unique_ptr<QWidget> Filtered() {
  auto panel = Panel(true);
  panel->findChild<CantivaSearch*>("search_proj_widget_")
      ->findChild<QLineEdit*>()
      ->setText(QStringLiteral("tune"));
  return panel;
}

std::unique_ptr<QWidget> MultiSelection() {
  auto panel = Panel(true);
  // click() emits clicked() as a real press does; setChecked() would emit only the toggle signals.
  panel->recent_page()->findChild<QCheckBox*>("all_check_cb_")->click();
  return panel;
}

// A single row gets rename, delete and view file, with separators between them; a multiple
// selection gets delete alone.
std::unique_ptr<QWidget> RowMenu(bool multi_selection) {
  auto menu = std::make_unique<CvMenu>(nullptr, kMenuCommon2);
  if (!multi_selection) {
    menu->addAction(QString::fromUtf8("重命名"));
    menu->addSeparator();
  }
  menu->addAction(QString::fromUtf8("删除"));
  if (!multi_selection) {
    menu->addSeparator();
    menu->addAction(QString::fromUtf8("查看文件"));
  }
  return menu;
}

}  // namespace

// Needs a panel whose pages already exist, so callers run InitView first. Sorting comes after the
// refresh so that it acts on the new rows.
void FillWorksPanel(HomeWorksWidget* panel) {
  panel->recent_page()->RefreshWorks(RecentWorks());
  panel->recent_page()->SortWorks();
  panel->template_page()->RefreshWorks(Templates());
}

std::vector<GalleryEntry> HomeWorksEntries() {
  return {
      {"home_works_recent", [] { return Panel(true); }},
      {"home_works_templates", TemplateTab},
      {"home_works_empty", [] { return Panel(false); }},
      {"home_works_templates_waiting", EmptyTemplateTab},
      {"home_works_filtered", Filtered},
      {"home_works_multi_selection", MultiSelection},
      {"home_works_menu", [] { return RowMenu(false); }},
      {"home_works_menu_multi_selection", [] { return RowMenu(true); }},
      {"dialog_delete_work", [] { return std::make_unique<DeleteWorkDialog>(); }},
  };
}

}  // namespace cantiva::gallery
