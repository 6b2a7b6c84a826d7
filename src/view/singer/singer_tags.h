#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace cantiva {

class AISinger;

namespace singer_tags {

inline constexpr char kAll[] = "全部";
inline constexpr char kHot[] = "热门";
inline constexpr char kNewest[] = "最新";
inline constexpr char kMale[] = "男声";
inline constexpr char kFemale[] = "女声";

// The tag bar's texts: all, hot and newest, each singer's first tag once in catalogue order,
// then male and female (which may therefore come twice).
QStringList TagBarTexts(const QList<std::shared_ptr<AISinger>>& singers);

// What a tag button shows: an ampersand doubled so that a button does not take it for a
// mnemonic, and back.
QString ButtonText(const QString& tag);
QString TagOfButtonText(const QString& text);

// The fixed width of the button that shows |button_text|.
int ButtonWidth(const QString& button_text);

// Whether |singer| passes the tag filter for |tag|.
bool PassesTag(const AISinger& singer, const QString& tag);

}  // namespace singer_tags
}  // namespace cantiva
