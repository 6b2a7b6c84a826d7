#include "models/update/update_package.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "crash_update_fixture.h"

namespace cantiva::test {
namespace {

QString Sha256Of(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

TEST(UpdatePackageTest, SumsMatchOnlyWhenGivenAndEqual) {
  const QTemporaryDir dir;
  const QString file = dir.filePath("package.zip");
  const QByteArray bytes = "package bytes";
  ASSERT_TRUE(WriteFile(file, bytes));
  struct Case {
    const char* name;
    QString path;
    QString md5;
    QString sha256;
    bool matches;
  };
  const QList<Case> cases{
      {"md5 only", file, Md5Of(bytes), {}, true},
      {"both", file, Md5Of(bytes), Sha256Of(bytes), true},
      {"empty md5", file, {}, {}, false},
      {"upper-case md5", file, Md5Of(bytes).toUpper(), {}, false},
      {"wrong sha256", file, Md5Of(bytes), Sha256Of("other"), false},
      {"unreadable file", dir.filePath("absent.zip"), Md5Of({}), {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(update_package::Matches(c.path, c.md5, c.sha256), c.matches) << c.name;
  }
}

TEST(UpdatePackageTest, OneUnsafeEntryRefusesTheWholeArchive) {
  for (const QString& bad : {QString("../evil"), QString("a/../../evil"), QString("C:/evil"),
                             QString("..\\evil"), QString("/evil")}) {
    SCOPED_TRACE(bad.toStdString());
    const QTemporaryDir dir;
    const QString archive = dir.filePath("package.zip");
    ASSERT_TRUE(WriteZip(archive, {{"good.txt", "good"}, {bad, "evil"}}));
    const QString folder = dir.filePath("update");
    ASSERT_TRUE(QDir().mkpath(folder));
    const update_package::Unpacked unpacked = update_package::Unpack(archive, folder);
    EXPECT_FALSE(unpacked.ok());
    EXPECT_FALSE(QFileInfo::exists(folder + "/good.txt"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil")));
  }
}

TEST(UpdatePackageTest, SafeArchiveIsUnpackedWithItsPaths) {
  const QTemporaryDir dir;
  const QString archive = dir.filePath("package.zip");
  ASSERT_TRUE(WriteZip(archive, {{"App.app/Contents/Info.plist", "plist"}}));
  const update_package::Unpacked unpacked = update_package::Unpack(archive, dir.filePath("u"));
  ASSERT_TRUE(unpacked.ok()) << unpacked.error.toStdString();
  EXPECT_EQ(unpacked.files, QStringList{dir.filePath("u/App.app/Contents/Info.plist")});
  EXPECT_EQ(ReadFile(dir.filePath("u/App.app/Contents/Info.plist")), "plist");
}

}  // namespace
}  // namespace cantiva::test
