/*
 * Turns the export choices into JSON text and back, with both directions sharing one set of keys.
 * Reading reports no error: text that is not a JSON object yields a model with an empty folder and
 * zero choices. Just the form of the numbers is checked here, not whether an index fits its table.
 */
#include "models/config/export_setting_json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace cantiva::export_setting_json {

namespace {

// These keys are part of the stored format: after renaming one, Read would take the default for
// texts saved before.
constexpr char kSavePath[] = "save_path";
constexpr char kRange[] = "is_range";
constexpr char kSubTrack[] = "is_sub_track";
constexpr char kChannels[] = "is_single_track";
constexpr char kFormat[] = "dwg";
constexpr char kQuality[] = "bit";
constexpr char kSampleRate[] = "sample";
// The format with a single quality option.
constexpr int kMp3Format = 0;

int IntegerOrZero(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (!value.isDouble()) return 0;
  const double number = value.toDouble();
  // A whole number outside the int range also gives 0, the default of toInt: 2.0 reads as 2, while
  // 2.5 and 3000000000 read as 0.
  return std::trunc(number) == number ? value.toInt() : 0;
}

}  // namespace

QString Write(const ExportSettingModel& model) {
  const QJsonObject object{
      {kSavePath, model.getSavePath()}, {kRange, model.getCb1()},    {kSubTrack, model.getCb2()},
      {kChannels, model.getCb3()},      {kFormat, model.getCbox1()}, {kQuality, model.getCbox2()},
      {kSampleRate, model.getCbox3()},
  };
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

ExportSettingModel Read(const QString& text) {
  const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
  ExportSettingModel model;
  model.setSavePath(object.value(QLatin1String(kSavePath)).toString());
  model.setCb1(IntegerOrZero(object, kRange));
  model.setCb2(IntegerOrZero(object, kSubTrack));
  model.setCb3(IntegerOrZero(object, kChannels));
  model.setCbox1(IntegerOrZero(object, kFormat));
  model.setCbox2(model.getCbox1() == kMp3Format ? 0 : IntegerOrZero(object, kQuality));
  model.setCbox3(IntegerOrZero(object, kSampleRate));
  return model;
}

}  // namespace cantiva::export_setting_json
