/*
 * Decides which tags the bar offers, how they look on a button and which singers pass one.
 * ButtonText and TagOfButtonText are a pair: the clicked button's text is turned back into the tag
 * that PassesTag compares.
 */
#include "view/singer/singer_tags.h"

#include "works/bean/ai_singer.h"
#include "works/bean/singer_meta_status.h"
#include "works/bean/singer_metadata.h"

namespace cantiva::singer_tags {

namespace {

constexpr char kRnB[] = "R&B";
constexpr char kRnBShown[] = "R&&B";
constexpr char kDoubledAmpersand[] = "&&";
constexpr int kRnBWidth = 31;
constexpr int kWidthPerCharacter = 10;
constexpr int kWidthPadding = 11;
constexpr char kNewBadge[] = "New";
constexpr char kHotBadge[] = "Hot";

bool HasBadgeFor(const SingerMetadata& metadata, const QString& tag) {
  for (const auto& status : metadata.status_list()) {
    if (!status) continue;
    if (tag == QString::fromUtf8(kNewest) && status->getLabel() == QString::fromUtf8(kNewBadge)) {
      return true;
    }
    if (tag == QString::fromUtf8(kHot) && status->getLabel() == QString::fromUtf8(kHotBadge))
      return true;
  }
  return false;
}

}  // namespace

// Only a singer's first tag counts, once, in catalogue order: first tags Pop, Rock, Pop add Pop
// and Rock between the fixed entries.
QStringList TagBarTexts(const QList<std::shared_ptr<AISinger>>& singers) {
  QStringList tags{kAll, kHot, kNewest};
  for (const auto& singer : singers) {
    const auto& metadata = singer->getMetadataPtr();
    if (!metadata || metadata->getTags().isEmpty()) continue;
    const QString& first = metadata->getTags().first();
    if (!tags.contains(first)) tags.append(first);
  }
  tags << kMale << kFemale;
  return tags;
}

// Qt takes a single ampersand in a button text as a shortcut mark; doubled, it is drawn as one.
QString ButtonText(const QString& tag) {
  return tag == QString::fromUtf8(kRnB) ? QString::fromLatin1(kRnBShown) : tag;
}

QString TagOfButtonText(const QString& text) {
  QString tag = text;
  // Index 1 is the first ampersand of "R&&B", the one text that ButtonText doubles.
  if (tag.contains(QString::fromUtf8(kDoubledAmpersand))) tag.remove(1, 1);
  return tag;
}

int ButtonWidth(const QString& button_text) {
  // The formula would count the undrawn ampersand and give 51.
  if (button_text == QString::fromUtf8(kRnBShown)) return kRnBWidth;
  return kWidthPerCharacter * static_cast<int>(button_text.size()) + kWidthPadding;
}

bool PassesTag(const AISinger& singer, const QString& tag) {
  if (tag == QString::fromUtf8(kAll)) return true;
  const auto& metadata = singer.getMetadataPtr();
  if (metadata && (tag == QString::fromUtf8(kNewest) || tag == QString::fromUtf8(kHot)) &&
      HasBadgeFor(*metadata, tag)) {
    return true;
  }
  if (tag == QString::fromUtf8(kFemale) && singer.getGender() == Gender::kFemale) return true;
  if (tag == QString::fromUtf8(kMale) && singer.getGender() == Gender::kMale) return true;
  // Without metadata a singer passes every tag.
  if (!metadata) return true;
  return !tag.isEmpty() && metadata->getTags().contains(tag);
}

}  // namespace cantiva::singer_tags
