/*
 * Looks up texts and values in the lists held by AppConfigCenter. Quality lookups go through
 * Options, which picks a format's own list first, and then share Keys, KeyAt and ValueAt with the
 * sample rates. Nothing is cached, so each call reads the lists afresh.
 */
#include "view/dialog/export/export_option_tables.h"

#include "models/config/app_config_center.h"

namespace cantiva::export_option_tables {

namespace {

const AppConfigCenter::BitRateList& Formats() {
  return AppConfigCenter::instance()->getBitRateList();
}

const AppConfigCenter::SampleRateList& Rates() {
  return AppConfigCenter::instance()->getSampleRateList();
}

AppConfigCenter::OptionList Options(int format) {
  // An unknown format gives an empty list, so the later option lookup also falls outside it and
  // ends in empty text or 0.
  const auto& formats = Formats();
  return format >= 0 && format < formats.size() ? formats[format].first()
                                                : AppConfigCenter::OptionList();
}

// The one-entry maps of a table as their keys.
QStringList Keys(const QList<QMap<QString, int>>& table) {
  QStringList keys;
  // firstKey() needs a non-empty map, so each table entry must hold its one pair.
  for (const auto& entry : table) keys << entry.firstKey();
  return keys;
}

QString KeyAt(const QList<QMap<QString, int>>& table, int index) {
  return index >= 0 && index < table.size() ? table[index].firstKey() : QString();
}

int ValueAt(const QList<QMap<QString, int>>& table, int index) {
  // Callers cannot tell a missing entry from a stored 0.
  return index >= 0 && index < table.size() ? table[index].first() : 0;
}

}  // namespace

QStringList FormatNames() {
  QStringList names;
  for (const auto& entry : Formats()) names << entry.firstKey();
  return names;
}

QString FormatName(int format) {
  return format >= 0 && format < Formats().size() ? Formats()[format].firstKey() : QString();
}

QStringList QualityTexts(int format) { return Keys(Options(format)); }

QString QualityText(int format, int option) { return KeyAt(Options(format), option); }

int QualityValue(int format, int option) { return ValueAt(Options(format), option); }

QStringList SampleRateTexts() { return Keys(Rates()); }

QString SampleRateText(int index) { return KeyAt(Rates(), index); }

int SampleRateValue(int index) { return ValueAt(Rates(), index); }

}  // namespace cantiva::export_option_tables
