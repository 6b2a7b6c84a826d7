/*
 * Checks the export settings at three levels: the plain model with its counters and start time,
 * its JSON text form, and the config center that restores stored text and is used from two threads
 * at once. Write and Read carry the save path and six numeric choices, and a value that cannot be
 * used comes back as 0. Each test builds its own model or center, so no state passes from one to
 * the next.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <array>
#include <atomic>
#include <thread>

#include "models/config/app_config_center.h"
#include "models/config/export_setting_json.h"
#include "models/config/export_setting_model.h"

namespace cantiva::test {
namespace {

TEST(ExportSettingModelTest, CountingAnExportStartsItsAttemptAndClearingKeepsTheStart) {
  ExportSettingModel model;
  EXPECT_TRUE(model.getStartRenderTime().isNull());
  model.IncreaseExportNum();
  model.IncreaseExportFailNum();
  model.IncreaseExportFailNum();
  EXPECT_EQ(model.getExportNum(), 1);
  EXPECT_EQ(model.getExportFailNum(), 2);
  const QDateTime started = model.getStartRenderTime();
  // A start up to 60000 ms, one minute, before now passes, which leaves room for a slow machine.
  EXPECT_LE(started.msecsTo(QDateTime::currentDateTimeUtc()), 60000);
  // Clearing puts both counters to 0 but leaves the start alone, so a duration measured from it
  // still holds afterwards.
  model.ClearExportInfo();
  EXPECT_EQ(model.getExportNum(), 0);
  EXPECT_EQ(model.getExportFailNum(), 0);
  EXPECT_EQ(model.getStartRenderTime(), started);
}

TEST(ExportSettingModelTest, RenderDurationIsSecondsWithTwoDecimals) {
  ExportSettingModel model;
  // Setting the start 12 seconds back avoids sleeping. The next call must come within a second,
  // giving for example 12.00 or 12.01, so only the prefix is compared.
  model.setStartRenderTime(QDateTime::currentDateTimeUtc().addSecs(-12));
  const QString duration = model.get_render_duration();
  EXPECT_TRUE(duration.startsWith("12.")) << duration.toStdString();
  // Two digits, the point and two decimals make five characters: 12.00 passes, 12.0 and 12.000 do
  // not.
  EXPECT_EQ(duration.size(), 5);
}

TEST(ExportSettingJsonTest, HoldsExactlyTheFolderAndTheSixChoices) {
  ExportSettingModel model;
  // The file name and the export count are set so that Write has something to leave out; the key
  // list and the empty values after Read show that neither is stored.
  model.setFileName("song");
  model.setSavePath("/music");
  model.setCb1(1);
  model.setCb3(1);
  model.setCbox1(2);
  model.setCbox2(2);
  model.setCbox3(1);
  model.IncreaseExportNum();
  const QString text = export_setting_json::Write(model);
  EXPECT_TRUE(text.contains("\n    \"")) << "indented";
  const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
  // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever the order
  // of writing, and equality refuses an extra key as well as a missing one.
  EXPECT_EQ(object.keys(), (QStringList{"bit", "dwg", "is_range", "is_single_track", "is_sub_track",
                                        "sample", "save_path"}));
  EXPECT_EQ(object.value("save_path").toString(), "/music");
  EXPECT_EQ(object.value("is_range").toInt(), 1);
  EXPECT_EQ(object.value("is_sub_track").toInt(), 0);
  EXPECT_EQ(object.value("is_single_track").toInt(), 1);
  EXPECT_EQ(object.value("dwg").toInt(), 2);
  EXPECT_EQ(object.value("bit").toInt(), 2);
  EXPECT_EQ(object.value("sample").toInt(), 1);

  const ExportSettingModel read = export_setting_json::Read(text);
  EXPECT_EQ(read.getSavePath(), "/music");
  EXPECT_EQ(read.getCb1(), 1);
  EXPECT_EQ(read.getCb3(), 1);
  EXPECT_EQ(read.getCbox1(), 2);
  EXPECT_EQ(read.getCbox2(), 2);
  EXPECT_EQ(read.getCbox3(), 1);
  EXPECT_TRUE(read.getFileName().isEmpty());
  EXPECT_EQ(read.getExportNum(), 0);
}

TEST(ExportSettingJsonTest, ReadsMissingOrBrokenValuesAsZeroAndMp3WithItsOnlyOption) {
  // Here bit 1 does not go with dwg 0, is_range is text, sample is not a whole number and the
  // other keys are absent.
  const ExportSettingModel read =
      export_setting_json::Read(R"({"dwg": 0, "bit": 1, "is_range": "1", "sample": 1.5})");
  EXPECT_EQ(read.getCbox1(), 0);
  EXPECT_EQ(read.getCbox2(), 0);
  EXPECT_EQ(read.getCb1(), 0);
  EXPECT_EQ(read.getCbox3(), 0);
  EXPECT_TRUE(read.getSavePath().isEmpty());
  // The same bit 1 is kept beside dwg 1, so whether a bit value is valid depends on dwg.
  EXPECT_EQ(export_setting_json::Read(R"({"dwg": 1, "bit": 1})").getCbox2(), 1);
}

TEST(AppConfigCenterExportTest, RestoringPutsChoicesOutsideTheirTablesToZero) {
  struct Case {
    const char* text;
    int cb1, cb2, cb3, cbox1, cbox2, cbox3;
  };
  // The first row is kept whole. In the second, bit 2 falls to 0 together with the unknown dwg 3,
  // although it is valid beside dwg 2. In the third, dwg 1 stays and only bit 2 drops.
  for (const Case& c : {
           Case{R"({"is_range": 1, "is_sub_track": 1, "is_single_track": 1, "dwg": 2,
                    "bit": 2, "sample": 1})",
                1, 1, 1, 2, 2, 1},
           Case{R"({"is_range": 2, "is_sub_track": -1, "is_single_track": 7, "dwg": 3,
                    "bit": 2, "sample": 2})",
                0, 0, 0, 0, 0, 0},
           Case{R"({"dwg": 1, "bit": 2})", 0, 0, 0, 1, 0, 0},
       }) {
    AppConfigCenter center;
    center.RestoreExportSetting(QString::fromUtf8(c.text));
    const ExportSettingModel& model = center.getExportSettingModel();
    // Comparing the six values as one array shows the whole row when a case fails.
    EXPECT_EQ((std::array{model.getCb1(), model.getCb2(), model.getCb3(), model.getCbox1(),
                          model.getCbox2(), model.getCbox3()}),
              (std::array{c.cb1, c.cb2, c.cb3, c.cbox1, c.cbox2, c.cbox3}))
        << c.text;
  }
}

TEST(AppConfigCenterExportTest, NoStoredTextKeepsTheDefaults) {
  AppConfigCenter center;
  // This is a copy rather than a reference, so the later comparison is with the state before
  // restoring.
  const ExportSettingModel before = center.getExportSettingModel();
  center.RestoreExportSetting(QString());
  EXPECT_EQ(center.getExportSettingModel(), before);
  // The defaults carry a save path, which lets the comparison above tell kept defaults from a
  // blank model.
  EXPECT_FALSE(before.getSavePath().isEmpty());
}

// The rendering pipeline counts exports on its own thread while the dialog reads and clears.
TEST(AppConfigCenterExportTest, CountingOnAnotherThreadWhileReadingAndClearingIsSafe) {
  AppConfigCenter center;
  constexpr int kCounts = 2000;
  std::atomic<bool> done{false};
  std::thread pipeline([&] {
    for (int i = 0; i < kCounts; ++i) center.IncreaseExportNum();
    done = true;
  });
  int reads = 0;
  while (!done) {
    // Each pass reads its own copy, so the values below come from one state while the other thread
    // goes on counting.
    const ExportSettingModel snapshot = center.ExportSettingSnapshot();
    EXPECT_GE(snapshot.getExportNum(), 0);
    snapshot.get_render_duration();
    center.IncreaseExportFailNum();
    center.setStartRenderTime(QDateTime::currentDateTimeUtc());
    if (++reads % 100 == 0) center.ClearExportInfo();
  }
  pipeline.join();
  // How many of the 2000 counts outlive the last clearing depends on timing. Clearing once more
  // after the join gives a known start, from which one count must give exactly 1.
  center.ClearExportInfo();
  center.IncreaseExportNum();
  EXPECT_EQ(center.ExportSettingSnapshot().getExportNum(), 1);
}

}  // namespace
}  // namespace cantiva::test
