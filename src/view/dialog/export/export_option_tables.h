#pragma once

#include <QString>
#include <QStringList>

namespace cantiva::export_option_tables {

// The texts and values of the export centre's format and sample-rate tables. An index outside
// its table gives empty text and the value 0, so a stored choice never reads past a table.
QStringList FormatNames();
QString FormatName(int format);
QStringList QualityTexts(int format);
QString QualityText(int format, int option);
int QualityValue(int format, int option);
QStringList SampleRateTexts();
QString SampleRateText(int index);
int SampleRateValue(int index);

}  // namespace cantiva::export_option_tables
