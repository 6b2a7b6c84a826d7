#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "view/common/search/cantiva_search.h"
#include "view/common/util/qss_style_utils.h"
#include "view/home/works/home_works_widget.h"
#include "view/home/works/template_work_widget.h"
#include "works_page_fixture.h"

namespace cantiva::test {
namespace {

class WorksTabsTest : public WorksPageFixture {
 protected:
  // A template whose project file lies in <folder>/<file>, written by our own writer.
  std::shared_ptr<TemplateWorkInfo> Template(const QString& folder, const QString& file,
                                             const QStringList& singers = {},
                                             const QStringList& styles = {}) {
    const QString path = Path("templates/" + folder + "/" + file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile(path).open(QIODevice::WriteOnly);
    auto info = std::make_shared<TemplateWorkInfo>();
    info->set_file_path(path);
    info->set_singers(singers);
    info->set_styles(styles);
    info->set_duration(75);
    return info;
  }

  std::unique_ptr<HomeWorksWidget> Panel() {
    auto panel = std::make_unique<HomeWorksWidget>();
    QSignalSpy requested(hub_.get(), &ModelProvider::SnReqLoadTemplateWorksByResource);
    panel->InitView();
    panel->InitData();
    EXPECT_EQ(requested.size(), 1);
    EXPECT_TRUE(
        WaitFor([&] { return Button(panel.get(), "recent_rb_")->text() != "最近使用"; }, 20000));
    panel->show();
    return panel;
  }

  void Answer(const QList<std::shared_ptr<TemplateWorkInfo>>& templates) {
    emit hub_->SnRepLoadTemplateWorksSuccessByResource(templates);
  }

  static QRadioButton* Button(QWidget* panel, const char* name) {
    return panel->findChild<QRadioButton*>(name);
  }

  static void Search(HomeWorksWidget* panel, const QString& keyword) {
    auto* line = panel->findChild<CantivaSearch*>("search_proj_widget_")->findChild<QLineEdit*>();
    line->setText(keyword);
  }

  static QStringList TemplateNames(HomeWorksWidget* panel) {
    return ShownNames(panel->template_page());
  }
};

TEST_F(WorksTabsTest, TabsCountTheirListsOnceEachListHasArrived) {
  auto panel = Panel();
  EXPECT_EQ(Button(panel.get(), "recent_rb_")->text(), QString::fromUtf8("最近使用（0）"));
  EXPECT_EQ(Button(panel.get(), "template_rb_")->text(), QString::fromUtf8("模版工程"));
  EXPECT_FALSE(panel->template_page()->findChild<QLabel*>("empty_label_")->isHidden());
  Answer({Template("Spring", "spring.mela3"), Template("Rain", "rain.mela3")});
  EXPECT_EQ(Button(panel.get(), "template_rb_")->text(), QString::fromUtf8("示例工程（2）"));
  QApplication::processEvents();
  EXPECT_GE(Button(panel.get(), "template_rb_")->width(),
            Button(panel.get(), "template_rb_")->sizeHint().width());
  EXPECT_TRUE(panel->template_page()->findChild<QLabel*>("empty_label_")->isHidden());
}

TEST_F(WorksTabsTest, AnEmptyTemplateReplyCountsZeroAndKeepsThePicture) {
  auto panel = Panel();
  Answer({});
  EXPECT_EQ(Button(panel.get(), "template_rb_")->text(), QString::fromUtf8("示例工程（0）"));
  auto* picture = panel->template_page()->findChild<QLabel*>("empty_label_");
  EXPECT_FALSE(picture->isHidden());
  EXPECT_FALSE(picture->pixmap().isNull());
}

TEST_F(WorksTabsTest, SwitchShowsOnePageAndGivesTheCheckedLookToItsButton) {
  auto panel = Panel();
  EXPECT_TRUE(panel->recent_page()->isVisible());
  EXPECT_FALSE(panel->template_page()->isVisible());
  QRadioButton* recent = Button(panel.get(), "recent_rb_");
  QRadioButton* templates = Button(panel.get(), "template_rb_");
  QTest::mouseClick(templates, Qt::LeftButton);
  EXPECT_FALSE(panel->recent_page()->isVisible());
  EXPECT_TRUE(panel->template_page()->isVisible());
  EXPECT_EQ(templates->styleSheet(), QssStyleUtils::kHomeProjSwitchBtCheckedStyle);
  EXPECT_EQ(recent->styleSheet(), QssStyleUtils::kHomeProjSwitchBtUnCheckedStyle);
  QTest::mouseClick(templates, Qt::LeftButton);
  EXPECT_TRUE(panel->template_page()->isVisible());
  QTest::mouseClick(recent, Qt::LeftButton);
  EXPECT_TRUE(panel->recent_page()->isVisible());
  EXPECT_EQ(recent->styleSheet(), QssStyleUtils::kHomeProjSwitchBtCheckedStyle);
}

TEST_F(WorksTabsTest, OneKeywordFiltersBothListsAndClearingShowsAllAgain) {
  SaveWorks({{"song/song.mela3", QDateTime::currentDateTime(), {}, 0},
             {"tune/tune.mela3", QDateTime::currentDateTime(), {}, 0}});
  auto panel = Panel();
  Answer({Template("Spring", "spring.mela3"), Template("Tunes", "tune_a.mela3")});
  Search(panel.get(), "tune");
  EXPECT_EQ(ShownNames(panel->recent_page()), QStringList({"tune"}));
  QTest::mouseClick(Button(panel.get(), "template_rb_"), Qt::LeftButton);
  EXPECT_EQ(TemplateNames(panel.get()), QStringList({"Tunes"}));
  Search(panel.get(), "Tunes");
  EXPECT_TRUE(TemplateNames(panel.get()).isEmpty());
  EXPECT_FALSE(panel->template_page()->findChild<QLabel*>("empty_label_")->isHidden());
  Search(panel.get(), QString());
  EXPECT_EQ(TemplateNames(panel.get()).size(), 2);
  EXPECT_EQ(ShownNames(panel->recent_page()).size(), 2);
}

TEST_F(WorksTabsTest, TemplateRowShowsFolderNameThreeSingersAndAllStyles) {
  auto panel = Panel();
  Answer({Template("Spring Song", "spring.mela3", {"A", "B", "C", "D"},
                   {"流行", "民谣", "古风", "摇滚"})});
  QListWidget* list = ListOf(panel->template_page());
  QWidget* row = list->itemWidget(list->item(0));
  EXPECT_EQ(NameOf(row), "Spring Song");
  EXPECT_EQ(row->findChild<QLabel*>("item_proj_singers_lb_")->text(),
            QString::fromUtf8("A、B、C等"));
  EXPECT_EQ(row->findChild<QLabel*>("item_proj_key_points_lb_")->text(),
            QString::fromUtf8("流行、民谣、古风、摇滚"));
  EXPECT_EQ(row->findChild<QLabel*>("item_proj_dur_lb_")->text(), "01:15");
}

TEST_F(WorksTabsTest, ClicksAskToOpenRecentWorksAndTemplatesWithTheirOpenTypes) {
  const QStringList paths = SaveWorks({{"A/A.mela3", QDateTime::currentDateTime(), {}, 0}});
  auto panel = Panel();
  const auto spring = Template("Spring", "spring.mela3");
  const auto gone = Template("Gone", "gone.mela3");
  Answer({spring, gone});
  QSignalSpy jumps(panel.get(), &HomeWorksWidget::SlJumpCreation);
  ClickRow(panel->recent_page(), 0);
  QTest::mouseClick(Button(panel.get(), "template_rb_"), Qt::LeftButton);
  ClickRow(panel->template_page(), 0);
  ASSERT_TRUE(QFile::remove(gone->get_file_path()));
  ClickRow(panel->template_page(), 1);
  ASSERT_EQ(jumps.size(), 2);
  EXPECT_EQ(jumps.at(0).at(0).toInt(), UserWorkCenter::Existed);
  EXPECT_EQ(jumps.at(0).at(1).toInt(), RecentRow(panel->recent_page(), 0)->GetWorkId());
  EXPECT_EQ(jumps.at(0).at(2).toString(), paths[0]);
  EXPECT_EQ(jumps.at(1).at(0).toInt(), UserWorkCenter::Template);
  EXPECT_EQ(jumps.at(1).at(1).toInt(), -1);
  EXPECT_EQ(jumps.at(1).at(2).toString(), spring->get_file_path());
  EXPECT_EQ(Toast(), QString::fromUtf8("指定工程文件不存在!"));
}

}  // namespace
}  // namespace cantiva::test
