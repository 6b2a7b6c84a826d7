/*
 * Checks how PitchUtil turns note names into MIDI keys and how it loads its table from the file
 * named by a flag. The name tests use the shared instance with the built-in table; the file tests
 * point the flag at their own file and build or reload a local table, so the order of setting the
 * flag and loading matters.
 */
#include "util/pitch_util.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "util/scoped_instance_override.h"

namespace cantiva {
namespace {

struct NameCase {
  const char* name;
  int key;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << "\"" << c.name << "\""; }

class PitchUtilNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PitchUtilNameTest, NameGivesKey) {
  EXPECT_EQ(PitchUtil::instance()->GetPitch(GetParam().name), GetParam().key);
}

// A key is 12 * (octave + 1) plus the semitone, so G9 is 120 + 7 = 127. A double name gives the
// key of its first part: "A#3/Bb3" is A#3, 58. Unknown names also give 0, the key of C-1, so the
// result alone cannot tell the two apart.
INSTANTIATE_TEST_SUITE_P(Table, PitchUtilNameTest,
                         ::testing::Values(NameCase{"C4", 60}, NameCase{"A4", 69},
                                           NameCase{"G9", 127}, NameCase{"C-1", 0},
                                           NameCase{"C#-1", 1}, NameCase{"B8", 119},
                                           NameCase{"A#3/Bb3", 58}, NameCase{"F#4/Gb4", 66},
                                           NameCase{"c4", 0}, NameCase{"Db4", 0}, NameCase{"H2", 0},
                                           NameCase{"", 0}, NameCase{"/C4", 0}));

TEST(PitchUtilTest, BuiltInTableIsReachableAndWrittenAsGenerated) {
  QFile resource(":/json/pitch_table");
  ASSERT_TRUE(resource.open(QIODevice::ReadOnly | QIODevice::Text));
  const QByteArray text = resource.readAll();
  // The order is checked on the raw text, because QJsonObject sorts its keys and would hide it.
  EXPECT_TRUE(text.startsWith("{\n  \"C-1\": 0,\n  \"C#-1\": 1,"));
  const QJsonObject table = QJsonDocument::fromJson(text).object();
  EXPECT_EQ(table.size(), 128);
  EXPECT_EQ(table.value("A4").toInt(), 69);
}

class PitchUtilFileTest : public ::testing::Test {
 protected:
  // The file name is fixed, so a second call in a test replaces the first table.
  QString WriteTable(const QByteArray& content) {
    const QString path = folder_.filePath("table.json");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    return path;
  }

  // Only sets the flag; a table reads it when it is constructed or when Init() is called.
  void UseTable(const QString& path) { FLAGS_pitch_table_path_client = path.toStdString(); }

  // Puts the flags back after each test, so the changed path does not reach other tests.
  gflags::FlagSaver flags_;
  QTemporaryDir folder_;
};

TEST_F(PitchUtilFileTest, MissingFileGivesEmptyTable) {
  UseTable(folder_.filePath("missing.json"));
  const PitchUtil table;
  EXPECT_EQ(table.GetPitch("C4"), 0);
}

TEST_F(PitchUtilFileTest, ReloadFromMissingFileKeepsTable) {
  PitchUtil table;
  // The table above was built before this change and so already holds the built-in names; a failed
  // reload must not lose them.
  UseTable(folder_.filePath("missing.json"));
  table.Init();
  EXPECT_EQ(table.GetPitch("C4"), 60);
}

TEST_F(PitchUtilFileTest, DocumentThatIsNoObjectEmptiesTable) {
  PitchUtil table;
  // Unlike a missing file, a readable file without a JSON object clears the table, whether it is
  // valid JSON of another kind or no JSON at all.
  UseTable(WriteTable("[60, 61]"));
  table.Init();
  EXPECT_EQ(table.GetPitch("C4"), 0);
  UseTable(WriteTable("{ not json"));
  table.Init();
  EXPECT_EQ(table.GetPitch("C4"), 0);
}

TEST_F(PitchUtilFileTest, TableComesFromFlaggedFile) {
  UseTable(WriteTable(R"({"Do4": 60})"));
  PitchUtil table;
  // Makes instance() return the local table. Declared after it, so the override ends before the
  // table is destroyed.
  ScopedInstanceOverride<PitchUtil> scoped(&table);
  EXPECT_EQ(PitchUtil::instance()->GetPitch("Do4"), 60);
  // The file replaces the built-in table and is not merged into it.
  EXPECT_EQ(PitchUtil::instance()->GetPitch("C4"), 0);
}

}  // namespace
}  // namespace cantiva
