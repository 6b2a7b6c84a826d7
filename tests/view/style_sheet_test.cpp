#include "view/common/theme/style_sheet.h"

#include <gtest/gtest.h>

#include <QDirIterator>

#include "log_capture.h"
#include "view/common/menu/cv_menu.h"
#include "view/common/search/rename_line_edit.h"
#include "view/common/theme/theme.h"
#include "view/common/util/qss_style_utils.h"

namespace cantiva {
namespace {

constexpr char kUnknownValue[] = "names no known value";

TEST(StyleSheetTest, TokensTakeTheCallersValuesThenTheThemes) {
  // "color:@colour;": a value the caller gives.
  EXPECT_EQ(LoadStyleSheet("tooltip/label", {{"colour", "#123456"}}), "color:#123456;");
  // "QFrame#frame{background-color:@surface;border-radius:@radius;}": the theme's values.
  EXPECT_EQ(LoadStyleSheet("toast/frame"),
            QStringLiteral("QFrame#frame{background-color:%1;border-radius:%2;}")
                .arg(theme::kSurface, theme::kRadius));
  // A caller's value goes before the theme's of the same name.
  EXPECT_EQ(
      LoadStyleSheet("toast/frame", {{"surface", "red"}}),
      QStringLiteral("QFrame#frame{background-color:red;border-radius:%1;}").arg(theme::kRadius));
}

TEST(StyleSheetTest, AMissingFileOrAnUnknownTokenIsLogged) {
  test::LogCapture log;
  EXPECT_EQ(LoadStyleSheet("no/such_sheet"), QString());
  EXPECT_TRUE(log.QtContains(QtWarningMsg, "style sheet missing: no/such_sheet"));
  EXPECT_EQ(LoadStyleSheet("tooltip/label"), "color:@colour;");
  EXPECT_TRUE(log.QtContains(QtWarningMsg, kUnknownValue));
}

// Every style file names only the theme's values and those its callers give.
TEST(StyleSheetTest, EveryStyleFileNamesKnownValues) {
  const QHash<QString, QString> given{{"colour", "x"},   {"left", "x"}, {"font", "x"},
                                      {"selected", "x"}, {"end", "x"},  {"ground", "x"},
                                      {"icon", "x"}};
  int files = 0;
  QDirIterator it(":/qss", {"*.qss"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString name = it.next().mid(QStringLiteral(":/qss/").size()).chopped(4);
    test::LogCapture log;
    EXPECT_FALSE(LoadStyleSheet(name, given).isEmpty()) << name.toStdString();
    EXPECT_FALSE(log.QtContains(QtWarningMsg, kUnknownValue)) << name.toStdString();
    ++files;
  }
  EXPECT_GT(files, 0);
}

// Class constants are read from their files during static initialisation.
TEST(StyleSheetTest, ClassConstantsHoldTheirSheets) {
  EXPECT_TRUE(RenameLineEdit::kRecentNameStyle.startsWith("QLineEdit{"));
  EXPECT_TRUE(CvMenu::kDefaultStyle.startsWith("QMenu{"));
  EXPECT_TRUE(QssStyleUtils::kHomeScrollBarStyle.startsWith("QScrollBar:vertical{"));
  EXPECT_TRUE(QssStyleUtils::kHomeProjSwitchBtCheckedStyle.contains("color:#dbffffff;"));
  EXPECT_TRUE(
      QssStyleUtils::kHomeProjSwitchBtUnCheckedStyle.contains("background-color:#00000000;"));
  EXPECT_TRUE(QssStyleUtils::kHomeProjListWidgetStyle.startsWith("QListWidget{"));
}

}  // namespace
}  // namespace cantiva
