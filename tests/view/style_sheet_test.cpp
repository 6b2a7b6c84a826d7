/*
 * Checks how style sheets are put together from embedded files with tokens written between @
 * signs. StyleSheet fills each token from the caller's values first and then from the shared
 * palette. One test fixes that order, one runs through the style files looking for tokens nobody
 * fills, and one checks constants that were loaded before main.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QRegularExpression>

#include "view/common/menu/cv_menu.h"
#include "view/common/search/rename_line_edit.h"
#include "view/common/theme/chat_theme.h"
#include "view/common/theme/material_theme.h"
#include "view/common/theme/task_theme.h"
#include "view/common/theme/theme.h"
#include "view/common/util/qss_style_utils.h"

namespace cantiva {
namespace {

TEST(StyleSheetTest, TokensTakeTheCallersValuesThenThePalettes) {
  // "color:@colour@;": a value the caller gives.
  EXPECT_EQ(theme::StyleSheet("tooltip_label", {{"colour", "#123456"}}), "color:#123456;");
  // "QFrame#frame{background-color:@surface@;border-radius:@radius@;}": the palette's.
  EXPECT_EQ(theme::StyleSheet("toast_frame"),
            QStringLiteral("QFrame#frame{background-color:%1;border-radius:%2;}")
                .arg(theme::kSurface, theme::kRadius));
  // A caller's value goes before the palette's of the same name.
  EXPECT_EQ(
      theme::StyleSheet("toast_frame", {{"surface", "red"}}),
      QStringLiteral("QFrame#frame{background-color:red;border-radius:%1;}").arg(theme::kRadius));
  // An unknown name gives an empty sheet instead of an error, so a misspelt one would simply leave
  // a widget unstyled.
  EXPECT_EQ(theme::StyleSheet("no_such_sheet"), QString());
}

// Every style file names only the palette's tokens and those its callers give.
TEST(StyleSheetTest, EveryStyleFileNamesKnownTokens) {
  // Only the names matter here, so any non-empty value will do.
  QHash<QString, QString> given{{"colour", "x"},
                                {"left", "x"},
                                {"font", "x"},
                                {"selected", "x"},
                                {"end", "x"},
                                {"ground", "x"},
                                {"icon", "x"},
                                {"track_view_background", "x"},
                                {"entry_background", "x"},
                                {"entry_border", "x"},
                                {"head_separator", "x"}};
  for (const QHash<QString, QString>& caller :
       {task_theme::StyleValues(), theme::chat::Palette(), theme::material::Palette()}) {
    // Adds the names supplied by the three theme palettes, so their tokens count as known too.
    for (auto [name, value] : caller.asKeyValueRange()) given.insert(name, value);
  }
  const QRegularExpression token(QStringLiteral("@[a-z0-9_]+@"));
  bool any = false;
  QDirIterator it(":/style", QDir::Files);
  while (it.hasNext()) {
    // The iterator returns full resource paths, while StyleSheet expects the bare name:
    // ":/style/toast_frame" becomes "toast_frame".
    const QString name = it.next().mid(QStringLiteral(":/style/").size());
    const QString sheet = theme::StyleSheet(name, given);
    EXPECT_FALSE(sheet.isEmpty()) << name.toStdString();
    // A token still present after filling has a value in neither the palette nor the list above.
    EXPECT_FALSE(token.match(sheet).hasMatch()) << name.toStdString();
    any = true;
  }
  // With no files found the loop would check nothing, and the test would pass for the wrong
  // reason.
  EXPECT_TRUE(any);
}

// Class constants are read from their files during static initialisation.
TEST(StyleSheetTest, ClassConstantsHoldTheirSheets) {
  // Checking how each sheet begins also catches an empty constant, the result of a file that could
  // not be read at that early point.
  EXPECT_TRUE(RenameLineEdit::kRecentNameStyle.startsWith("QLineEdit{"));
  EXPECT_TRUE(CvMenu::kDefaultStyle.startsWith("QMenu{"));
  EXPECT_TRUE(QssStyleUtils::kHomeScrollBarStyle.startsWith("QScrollBar:vertical{"));
  // Qt reads eight-digit colours with alpha first, so this is white at alpha db, and #00000000
  // below is fully transparent.
  EXPECT_TRUE(QssStyleUtils::kHomeProjSwitchBtCheckedStyle.contains("color:#dbffffff;"));
  EXPECT_TRUE(
      QssStyleUtils::kHomeProjSwitchBtUnCheckedStyle.contains("background-color:#00000000;"));
  EXPECT_TRUE(QssStyleUtils::kHomeProjListWidgetStyle.startsWith("QListWidget{"));
}

}  // namespace
}  // namespace cantiva
