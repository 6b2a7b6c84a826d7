/*
 * Exercises two line editors through simulated keys: the search box, which announces changes and
 * recolours its text, and the inline rename editor, which keeps a result after it closes. For the
 * latter, ShowText starts an edit, Escape or HideAndClearText ends it, and GetEditedText then
 * gives the name to use.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "view/common/search/cantiva_search.h"
#include "view/common/search/rename_line_edit.h"

namespace cantiva {
namespace {

// The editor is a private part of the search box, so it is found by its object name.
QLineEdit* LineOf(CantivaSearch& search) { return search.findChild<QLineEdit*>("search_line_"); }

TEST(CantivaSearchTest, TextColourFollowsEmptinessAndEveryChangeIsAnnounced) {
  CantivaSearch search;
  QLineEdit* line = LineOf(search);
  EXPECT_TRUE(line->styleSheet().endsWith("color: #9C9EA0;"));
  QSignalSpy changed(&search, &CantivaSearch::ChangeText);
  QTest::keyClick(line, Qt::Key_G);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(line->styleSheet().endsWith("color: white;"));
  EXPECT_EQ(search.GetCurrentText(), QStringLiteral("g"));
  line->clear();
  EXPECT_EQ(changed.count(), 2);
  EXPECT_TRUE(line->styleSheet().endsWith("color: #9C9EA0;"));
  // Text set by code is announced just like typed text.
  line->setText(QStringLiteral("abc"));
  EXPECT_EQ(changed.count(), 3);
  EXPECT_EQ(search.GetCurrentText(), QStringLiteral("abc"));
}

TEST(CantivaSearchTest, PlaceholderIsTheOwnersText) {
  CantivaSearch search;
  search.SetPlaceholderText(QStringLiteral("搜索作品"));
  EXPECT_EQ(LineOf(search)->placeholderText(), QStringLiteral("搜索作品"));
}

TEST(RenameLineEditTest, EscapeKeepsTheOldNameAndHidingKeepsTheEditedOne) {
  QWidget row;
  // A child counts as visible only while its parent is shown.
  row.show();
  RenameLineEdit editor(&row);
  editor.ShowText(QStringLiteral("旧名字"));
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(editor.selectedText(), QStringLiteral("旧名字"));
  // ShowText selected the whole name, so the first key replaces it.
  QTest::keyClicks(&editor, "new");
  QTest::keyClick(&editor, Qt::Key_Escape);
  EXPECT_EQ(editor.GetEditedText(), QStringLiteral("旧名字"));
  EXPECT_FALSE(editor.isVisible());
  // The field is emptied on closing, so the name has to be read from GetEditedText, not text().
  EXPECT_TRUE(editor.text().isEmpty());

  editor.ShowText(QStringLiteral("旧名字"));
  QTest::keyClicks(&editor, "new name");
  editor.HideAndClearText();
  EXPECT_EQ(editor.GetEditedText(), QStringLiteral("new name"));
  EXPECT_FALSE(editor.isVisible());
  EXPECT_TRUE(editor.text().isEmpty());
}

}  // namespace
}  // namespace cantiva
