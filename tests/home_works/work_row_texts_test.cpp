#include "view/common/util/work_row_texts.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include "view/common/util/sort_list_widget_item.h"

namespace cantiva {
namespace {

TEST(WorkRowTextsTest, SecondsAreMinutesAndSecondsWithTwoDigitsAndNoCap) {
  const std::pair<int, const char*> cases[] = {
      {0, "00:00"}, {65, "01:05"}, {3599, "59:59"}, {6000, "100:00"}};
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(SecondsToMinSecText(seconds), QString(text)) << seconds;
  }
}

TEST(WorkRowTextsTest, SingersAreAtMostThreeNamesThenAnEllipsisWord) {
  const std::pair<QStringList, const char*> cases[] = {
      {{"A"}, "A"},
      {{"A", "B", "C"}, "A、B、C"},
      {{"A", "B", "C", "D", "E"}, "A、B、C等"},
      {{}, ""},
  };
  for (const auto& [names, text] : cases) {
    EXPECT_EQ(JoinSingerNames(names), QString::fromUtf8(text)) << names.join(",").toStdString();
  }
}

TEST(WorkRowTextsTest, ChangeTimesReadRelativeToTheInjectedNow) {
  const QDateTime now(QDate(2026, 3, 14), QTime(15, 0, 0));
  const std::pair<QDateTime, const char*> cases[] = {
      {now.addSecs(-30), "30秒前"},
      {now, "刚刚"},
      {now.addSecs(600), "刚刚"},
      {now.addSecs(-59 * 60), "59分钟前"},
      {now.addSecs(-(2 * 3600 + 5 * 60)), "2小时前"},
  };
  for (const auto& [time, text] : cases) {
    EXPECT_EQ(FormatRelativeTime(time, now), QString::fromUtf8(text))
        << time.toString().toStdString();
  }
  const QDateTime just_after_midnight(QDate(2026, 3, 14), QTime(0, 1));
  EXPECT_EQ(FormatRelativeTime(QDateTime(QDate(2026, 3, 13), QTime(23, 59)), just_after_midnight),
            "03-13");
}

TEST(SortListWidgetItemTest, ItemsSortByTheirUserRoleValueNotTheirText) {
  QListWidget list;
  const QDateTime base(QDate(2026, 1, 1), QTime(12, 0));
  for (const auto& [text, offset] : {std::pair{"a", 10}, std::pair{"b", 30}, std::pair{"c", 20}}) {
    auto* item = new SortListWidgetItem<QDateTime>(QString(text));
    item->setData(Qt::UserRole, base.addSecs(offset));
    list.addItem(item);
  }
  list.sortItems(Qt::DescendingOrder);
  EXPECT_EQ(list.item(0)->text(), "b");
  EXPECT_EQ(list.item(1)->text(), "c");
  EXPECT_EQ(list.item(2)->text(), "a");
}

}  // namespace
}  // namespace cantiva
