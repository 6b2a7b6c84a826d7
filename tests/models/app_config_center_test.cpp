/*
 * Checks the format and sample rate tables and the default export settings of a fresh
 * AppConfigCenter, and that a settings model handed to it comes back equal.
 */
#include "models/config/app_config_center.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

namespace cantiva::test {
namespace {

TEST(AppConfigCenterTest, FreshInstanceOffersTheFixedTables) {
  AppConfigCenter center;
  const auto& formats = center.getBitRateList();
  ASSERT_EQ(formats.size(), 3);
  // Each entry has the format name as its key and a list of label-to-value maps under it. The
  // checks go by index, so the order counts too.
  EXPECT_EQ(formats[0].firstKey(), "MP3");
  EXPECT_EQ(formats[1].firstKey(), "AAC");
  EXPECT_EQ(formats[2].firstKey(), "WAV");
  EXPECT_EQ(formats[0].first().size(), 1);
  EXPECT_EQ(formats[1].first().size(), 2);
  EXPECT_EQ(formats[2].first().size(), 3);
  // An unknown label would give a default value, so this checks the label as well as the number.
  EXPECT_EQ(formats[0].first()[0].value("192k bps"), 192000);
  EXPECT_EQ(formats[2].first()[1].value("24 bit"), 24);
  ASSERT_EQ(center.getSampleRateList().size(), 2);
  EXPECT_EQ(center.getSampleRateList()[0].value("44.100 kHz"), 44100);
  EXPECT_EQ(center.getSampleRateList()[1].value("48.000 kHz"), 48000);

  const ExportSettingModel& model = center.getExportSettingModel();
  EXPECT_EQ(model.getCbox1(), 0);
  EXPECT_EQ(model.getCbox3(), 0);
  EXPECT_EQ(model.getSavePath(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
  // WAV is the default although MP3 comes first in the table.
  EXPECT_EQ(center.export_audio_format(), "WAV");
}

TEST(AppConfigCenterTest, SetExportSettingModelCopiesEveryField) {
  AppConfigCenter center;
  ExportSettingModel model;
  model.setFileName("song");
  model.setSavePath("/music");
  model.setCb1(1);
  model.setCb2(1);
  model.setCb3(2);
  model.setCbox1(2);
  model.setCbox2(1);
  model.setCbox3(1);
  model.IncreaseExportNum();
  model.IncreaseExportFailNum();
  model.setStartRenderTime(QDateTime(QDate(2024, 1, 1), QTime(1, 2, 3)));
  center.setExportSettingModel(model);
  // A new field is covered only once it is set above and compared by the model's operator==.
  EXPECT_EQ(center.getExportSettingModel(), model);
}

}  // namespace
}  // namespace cantiva::test
