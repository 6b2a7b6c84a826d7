// The editor program started on a settings file whose every ruled preference holds the same
// hostile value: it still reaches its editor window on a new work, warns once per key, and its
// memory stays that of an empty song.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "app_launcher.h"
#include "models/local/setting_rules.h"
#include "raw_settings_file.h"

namespace cantiva::test {
namespace {

// Far above what the program needs for an empty song under the sanitizers, far below what a
// tempo of 0.0001 asks for (10 GB).
constexpr long kPeakMemoryCeilingKb = 2L * 1024 * 1024;
constexpr char kWarning[] = "设置值无效，改用默认值：";

class PoisonedSettingsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PoisonedSettingsTest, TheEditorOpensOnANewWorkWithOneWarningPerKey) {
  const auto sandbox = AppSandbox::Create();
  ASSERT_NE(sandbox, nullptr);
  QList<RawSetting> poisoned;
  for (const settings::SettingRule& rule : settings::SettingRules()) {
    poisoned.append({rule.group, rule.key, QString::fromUtf8(GetParam())});
  }
  ASSERT_TRUE(
      WriteRawSettings(QDir(sandbox->DataFolder()).filePath("Config/setting.ini"), poisoned));

  QTemporaryDir shots;
  AppProcess program;
  program.Start(CantivaProgram(), {"--screenshot", shots.path()}, sandbox->Environment());
  ASSERT_TRUE(program.WaitForExit());
  const QString err = QString::fromUtf8(program.err());
  ASSERT_EQ(program.exit_code(), 0) << err.toStdString();
  EXPECT_FALSE(QImage(QDir(shots.path()).filePath("editor.png")).isNull());

  for (const settings::SettingRule& rule : settings::SettingRules()) {
    const QString warning = QString("%1%2/%3=").arg(kWarning, rule.group, rule.key);
    EXPECT_LE(err.count(warning), 1) << rule.key;
  }
  // The three that a new work is made of.
  for (const char* key : {"preferences_bpm", "preferences_beat_x", "preferences_beat_y"}) {
    EXPECT_EQ(err.count(QString("%1preferences/%2=").arg(kWarning, key)), 1) << key;
  }

  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, kPeakMemoryCeilingKb);
}

INSTANTIATE_TEST_SUITE_P(HostileValues, PoisonedSettingsTest,
                         ::testing::Values("0", "-1", "99999999999", "1e300", "nan", "inf", "abc",
                                           "", "a, b", "0.0001"));

}  // namespace
}  // namespace cantiva::test
