/*
 * Checks the dialog that lists the keyboard shortcuts, from the preparation of a single key text
 * up to the whole list. ShortcutKeyShowDialog::generatePairData turns a name and a key text into
 * the entry a row shows, and the list tests use it to compute what they expect. The rows are
 * compared both with fixed texts and with the table of listed actions, so list and key bindings
 * cannot drift apart unnoticed.
 */
#include "view/dialog/shortcut/shortcut_key_show_dialog.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QLabel>
#include <QListWidget>

#include "view/actions/editor_action.h"
#include "view/dialog/shortcut/item_short_cut_key_show.h"

namespace cantiva {
namespace {

struct PrepareCase {
  const char* key;
  const char* prepared;
};

class ShortcutPrepareTest : public ::testing::TestWithParam<PrepareCase> {};

TEST_P(ShortcutPrepareTest, BreaksShortKeyTextsIntoPieces) {
  QString key = QString::fromUtf8(GetParam().key);
  // The key is passed as a variable because the call rewrites it in place and also returns it as
  // the second half of the pair.
  const auto entry = ShortcutKeyShowDialog::generatePairData("名", key);
  EXPECT_EQ(key, QString::fromUtf8(GetParam().prepared));
  EXPECT_EQ(entry, std::make_pair(QStringLiteral("名"), key));
}

// Texts of two, three and five characters are broken with "\r"; those of one, four and six stay
// whole. In "abcde" the last two characters remain together, which gives a, b, c and "de". An
// empty key becomes a text meaning "none yet".
INSTANTIATE_TEST_SUITE_P(Lengths, ShortcutPrepareTest,
                         ::testing::Values(PrepareCase{"", "暂无"}, PrepareCase{"a", "a"},
                                           PrepareCase{"ab", "a\rb"}, PrepareCase{"abc", "a\rb\rc"},
                                           PrepareCase{"abcd", "abcd"},
                                           PrepareCase{"abcde", "a\rb\rc\rde"},
                                           PrepareCase{"abcdef", "abcdef"}));

class ShortcutListTest : public ::testing::Test {
 protected:
  QListWidget* list() { return dialog_.findChild<QListWidget*>(); }
  // Null for a separator, whose item holds no widget of this type.
  ItemShortCutKeyShow* Row(int row) {
    return qobject_cast<ItemShortCutKeyShow*>(list()->itemWidget(list()->item(row)));
  }

  ShortcutKeyShowDialog dialog_;
};

TEST_F(ShortcutListTest, HoldsThirtyTwoEntriesInSevenGroups) {
  EXPECT_EQ(dialog_.windowTitle(), "快捷键");
  // Seven groups need six separators between them, and 32 entries plus 6 separators make 38 rows.
  ASSERT_EQ(list()->count(), 38);
  QList<int> separators;
  for (int row = 0; row < list()->count(); ++row) {
    EXPECT_FALSE(list()->item(row)->flags().testFlag(Qt::ItemIsEnabled));
    if (Row(row) == nullptr) {
      separators.append(row);
      EXPECT_EQ(list()->item(row)->sizeHint(), QSize(240, 1));
    } else {
      EXPECT_EQ(list()->item(row)->sizeHint(), QSize(240, 22));
    }
  }
  EXPECT_EQ(separators, QList<int>({2, 11, 17, 22, 27, 34}));
  EXPECT_EQ(Row(0)->entry().first, "虚拟键盘");
  EXPECT_EQ(Row(37)->entry().first, "参数调节");
}

TEST_F(ShortcutListTest, KeyTextsAreTheNativeTextsPrepared) {
  EXPECT_EQ(Row(1)->entry(), std::make_pair(QStringLiteral("MIDI录制"), QStringLiteral("0")));
  EXPECT_EQ(Row(3)->entry().second, "back\r/\rdel");
  EXPECT_EQ(Row(18)->entry(), std::make_pair(QStringLiteral("选中"), QStringLiteral("F\r1")));
  EXPECT_EQ(Row(26)->entry(), std::make_pair(QStringLiteral("吸附"), QStringLiteral("~")));
  // The native name of the Ctrl key depends on the platform, so the expected text is built here.
  // The call after it is made for its change to ctrl_k, and the returned pair is not needed.
  QString ctrl_k = QKeySequence(Qt::ControlModifier).toString(QKeySequence::NativeText) + "K";
  ShortcutKeyShowDialog::generatePairData(QString(), ctrl_k);
  EXPECT_EQ(Row(0)->entry().second, ctrl_k);
  EXPECT_EQ(Row(0)->findChild<QLabel*>("key_label")->text(), ctrl_k);
  EXPECT_EQ(Row(0)->findChild<QLabel*>("name_label")->text(), "虚拟键盘");
}

TEST_F(ShortcutListTest, ShowsTheListedActionsWithTheKeysTheyAreBoundTo) {
  int row = 0;
  for (const ShortcutListRow& listed : ShortcutListRows()) {
    const EditorAction& action = Action(listed.id);
    SCOPED_TRACE(action.name);
    ASSERT_NE(Row(row), nullptr);
    // A copy of the action's text, since the preparation changes its argument.
    QString key = action.ListKeyText();
    EXPECT_EQ(Row(row)->entry(), ShortcutKeyShowDialog::generatePairData(action.ListText(), key));
    ++row;
    // A group's end takes up one more row, the separator, so row runs ahead of the listed actions
    // by one per group passed. The final comparison with the count shows that no further rows
    // follow.
    if (listed.ends_group) {
      EXPECT_EQ(Row(row), nullptr);
      ++row;
    }
  }
  EXPECT_EQ(row, list()->count());
}

}  // namespace
}  // namespace cantiva
