/*
 * Checks a marker file in the log directory that carries one project path from one OpenFileCenter
 * object to another. The file is the only link between writer and reader, so the tests also look
 * at it directly. It is removed before and after each test, because it lies in the real log
 * directory and not in a temporary one.
 */
#include "view/shell/open_file_center.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "log_capture.h"
#include "util/path_utils.h"

namespace cantiva {
namespace {

class OpenFileCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { QFile::remove(MarkerPath()); }
  void TearDown() override { QFile::remove(MarkerPath()); }

  static QString MarkerPath() {
    return QDir(PathUtils::GetLogPath()).filePath(OpenFileCenter::kMarkerName);
  }
};

TEST_F(OpenFileCenterTest, WithoutAMarkerNothingExistsAndDeletingDoesNothing) {
  OpenFileCenter center;
  test::LogCapture log;
  EXPECT_FALSE(center.OpenFileIsExist());
  center.DeleteOpenFile();
  EXPECT_TRUE(log.QtContains("open file center file exist: false"));
  EXPECT_FALSE(log.QtContains("open file center delete file"));
  EXPECT_FALSE(QFile::exists(MarkerPath()));
}

TEST_F(OpenFileCenterTest, AnotherObjectReadsExactlyThePathWrittenAndDeletesTheMarker) {
  const QString path = QString::fromUtf8("/作品/新歌 1.cvproj");
  OpenFileCenter writer;
  // The longer path goes first to prove that a write truncates: it has 40 bytes and the next one
  // 23, so 17 stale bytes would otherwise remain.
  writer.WriteOpenFile("/a/much/longer/path/written/first.cvproj");
  writer.WriteOpenFile(path);
  QFile file(MarkerPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file holds the bare UTF-8 bytes, with no line end or byte order mark.
  EXPECT_EQ(file.readAll(), path.toUtf8());

  OpenFileCenter reader;
  EXPECT_TRUE(reader.OpenFileIsExist());
  EXPECT_EQ(reader.OpenFileContent(), path);
  test::LogCapture log;
  reader.DeleteOpenFile();
  EXPECT_TRUE(log.QtContains("open file center delete file: true"));
  EXPECT_FALSE(QFile::exists(MarkerPath()));
  EXPECT_FALSE(reader.OpenFileIsExist());
}

TEST_F(OpenFileCenterTest, AnEmptyMarkerReadsAsEmptyText) {
  OpenFileCenter center;
  center.WriteOpenFile(QString());
  EXPECT_TRUE(center.OpenFileIsExist());
  EXPECT_EQ(center.OpenFileContent(), "");
}

}  // namespace
}  // namespace cantiva
