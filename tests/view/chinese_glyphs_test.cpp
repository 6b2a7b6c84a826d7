/*
 * Guards against Chinese text in the widgets that their fonts cannot draw. One test checks which
 * family Qt resolves the requested fonts to. The other builds a toast, three menus, a tool tip and
 * the colour chooser, gathers their texts, and looks up the Han characters in each widget's font.
 * An empty result from MissingChinese means that the font covers the text.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <memory>

#include "font_aliases.h"
#include "view/common/menu/custom_color_action_widget.h"
#include "view/common/menu/picker_menus.h"
#include "view/common/toast/cv_toast.h"
#include "view/common/tooltip/cv_tool_tip.h"

namespace cantiva {
namespace {

// Latin letters, digits and punctuation, even the full-width comma, belong to other scripts and
// stay out of the check.
bool IsChinese(char32_t c) { return QChar::script(c) == QChar::Script_Han; }

// The Chinese characters of |text| that |font| cannot draw.
QString MissingChinese(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  QString missing;
  // UCS-4 keeps a character beyond the basic plane whole, where QString holds it as two
  // surrogates.
  for (char32_t c : text.toUcs4()) {
    if (IsChinese(c) && !metrics.inFontUcs4(c)) missing += QString::fromUcs4(&c, 1);
  }
  return missing;
}

TEST(ChineseGlyphsTest, TheFamilyTheTextsAreMeasuredWithIsServedByNotoSansCjk) {
  // QFontInfo tells the font that Qt found, while QFont would just repeat the requested name.
  const QFontInfo info(QFont(QString::fromLatin1(fonts::kUiFontFamily), 14));
  EXPECT_TRUE(info.family().startsWith("Noto Sans CJK")) << info.family().toStdString();
  EXPECT_TRUE(QFontInfo(QFont("PingFang SC")).family().startsWith("Noto Sans CJK"));
}

TEST(ChineseGlyphsTest, EveryChineseCharacterOfTheWidgetsIsInTheFontQtPicksForIt) {
  // Each widget with the texts it shows.
  std::vector<std::pair<std::unique_ptr<QWidget>, QStringList>> shown;
  auto toast = std::make_unique<CvToast>();
  toast->showTips(ToastMsg::TOAST_ERROR, QStringLiteral("导出失败，粘贴失败，不能在此处进行操作"));
  // The label pointer stays valid after the move below, which passes on ownership and leaves the
  // widget where it is.
  const QLabel* toast_text = toast->findChild<QLabel*>("content_text");
  shown.emplace_back(std::move(toast), QStringList{toast_text->text()});
  for (QMenu* menu : std::initializer_list<QMenu*>{
           new MenuSetBeat(nullptr, "4/4"), new MenuSetReverb(0), new MenuSetTone(nullptr, "-")}) {
    QStringList texts;
    for (const QAction* action : menu->actions()) texts.append(action->text());
    shown.emplace_back(menu, texts);
  }
  auto tip = std::make_unique<CvToolTip>(CvToolTip::kDark, QStringLiteral("播放暂停"),
                                         QStringLiteral("空格"));
  shown.emplace_back(std::move(tip), QStringList{"播放暂停", "空格"});
  auto chooser = std::make_unique<CustomColorActionWidget>(QString());
  QStringList chooser_texts;
  for (const QLabel* label : chooser->findChildren<QLabel*>()) chooser_texts.append(label->text());
  chooser_texts.append(chooser->findChild<QPushButton*>()->text());
  shown.emplace_back(std::move(chooser), chooser_texts);

  for (auto& [widget, texts] : shown) {
    // Style sheet fonts are applied on polishing, so font() read before it could still give the
    // default.
    widget->ensurePolished();
    for (const QString& text : texts) {
      // MissingChinese finds nothing in an empty text, so without this line such a text would pass
      // unnoticed.
      ASSERT_FALSE(text.isEmpty());
      EXPECT_EQ(MissingChinese(widget->font(), text), QString()) << text.toStdString();
    }
  }
}

}  // namespace
}  // namespace cantiva
