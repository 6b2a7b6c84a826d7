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
  const QDateTime afternoon(QDate(2026, 3, 14), QTime(15, 0, 0));
  const QDateTime after_midnight(QDate(2026, 3, 14), QTime(0, 30, 0));
  const QDateTime new_year(QDate(2027, 1, 1), QTime(0, 0, 30));
  const struct {
    QDateTime time;
    QDateTime now;
    const char* text;
  } cases[] = {
      {afternoon.addSecs(-30), afternoon, "30秒前"},
      {afternoon, afternoon, "刚刚"},
      {afternoon.addSecs(600), afternoon, "刚刚"},
      {afternoon.addSecs(-59 * 60), afternoon, "59分钟前"},
      {afternoon.addSecs(-(2 * 3600 + 5 * 60)), afternoon, "2小时前"},
      {afternoon.addSecs(-(14 * 3600 + 59 * 60)), afternoon, "14小时前"},
      // Just after midnight, an hour ago was yesterday, and yesterday shows as a date.
      {after_midnight.addSecs(-20 * 60), after_midnight, "20分钟前"},
      {after_midnight.addSecs(-3600), after_midnight, "03-13"},
      {afternoon.addDays(-1), afternoon, "03-13"},
      {afternoon.addDays(-40), afternoon, "02-02"},
      // Across the turn of a year: seconds before it are last year, and so is a year ago.
      {new_year.addSecs(-60), new_year, "12-31"},
      {new_year.addSecs(-31), new_year, "12-31"},
      {new_year.addSecs(-20), new_year.addSecs(-15), "5秒前"},
      {QDateTime(QDate(2025, 6, 1), QTime(9, 0)), new_year, "06-01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatRelativeTime(c.time, c.now), QString::fromUtf8(c.text))
        << c.time.toString().toStdString() << " seen at " << c.now.toString().toStdString();
  }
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
