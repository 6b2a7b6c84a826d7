/*
 * Tests the checksum check and the unpacking of update packages against archives built on the
 * spot. Most tests write a zip, in some cases patch the sizes in its headers, unpack it into a
 * folder inside a temporary directory and look at what is on disk afterwards. Two kinds of refusal
 * are told apart: archives turned down before anything is written, and an archive that fails
 * midway and has to be rolled back. Noise stands for data that hardly deflates and runs of zeros
 * for data that deflates enormously, which is how the cases land on either side of the limits.
 */
#include "models/update/update_package.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "crash_update_fixture.h"

namespace cantiva::test {
namespace {

constexpr qint64 kMiB = 1 << 20;

// Rewrites the size the archive gives for the entry |name|, in its local header and in the
// central directory, as a crafted archive would.
QByteArray WithClaimedSize(QByteArray zip, const QByteArray& name, quint32 size) {
  // Offsets count from the first byte of the signature. The two kinds of header hold the same
  // fields at different places, so one loop serves both.
  struct Header {
    QByteArray signature;
    int name_length_at;
    int name_at;
    int size_at;
  };
  const QList<Header> headers{{QByteArray("PK\x03\x04", 4), 26, 30, 22},
                              {QByteArray("PK\x01\x02", 4), 28, 46, 24}};
  for (const Header& header : headers) {
    // This searches raw bytes, so a signature may also turn up inside packed data; the name
    // comparison below skips such a hit unless the name follows it too.
    for (qsizetype at = zip.indexOf(header.signature); at >= 0;
         at = zip.indexOf(header.signature, at + 1)) {
      const auto byte = [&zip, at](int offset) { return quint8(zip.at(at + offset)); };
      // Zip numbers are little-endian: the bytes 0d 00 give 13, the length of "App.app/claim".
      const int name_length = byte(header.name_length_at) | byte(header.name_length_at + 1) << 8;
      if (zip.mid(at + header.name_at, name_length) != name) continue;
      // Overwrites four bytes in place, lowest first, so nothing in the archive moves: 16 becomes
      // 10 00 00 00 and 0xfffffff0 becomes f0 ff ff ff.
      for (int i = 0; i < 4; ++i) zip[at + header.size_at + i] = char(size >> (8 * i));
    }
  }
  return zip;
}

// Chains the SHA-512 sums of 0, 1, 2 and so on, 64 bytes each, and cuts the last to size. The
// bytes hardly deflate, yet are the same on every run, so the archive sizes do not vary between
// runs.
QByteArray Noise(qint64 size) {
  QByteArray noise;
  for (int i = 0; noise.size() < size; ++i) {
    noise += QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha512);
  }
  return noise.left(size);
}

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
  // The MD5 is required and compared as lower-case hex; the SHA-256 may be left out, but must
  // match when given. The absent file comes with the MD5 of no bytes, so code that hashed a failed
  // read as empty data would wrongly pass.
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
    // The harmless entry comes first, so a missing good.txt proves that the names are checked
    // before the first write.
    ASSERT_TRUE(WriteZip(archive, {{"good.txt", "good"}, {bad, "evil"}}));
    const QString folder = dir.filePath("update");
    ASSERT_TRUE(QDir().mkpath(folder));
    const update_package::Unpacked unpacked = update_package::Unpack(archive, folder);
    EXPECT_FALSE(unpacked.ok());
    EXPECT_FALSE(QFileInfo::exists(folder + "/good.txt"));
    // Seen from the update folder, both ../evil and a/../../evil lead to this path.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil")));
  }
}

TEST(UpdatePackageTest, SafeArchiveIsUnpackedWithItsPaths) {
  const QTemporaryDir dir;
  const QString archive = dir.filePath("package.zip");
  ASSERT_TRUE(WriteZip(archive, {{"App.app/Contents/Info.plist", "plist"}}));
  // The folder "u" does not exist yet, so Unpack has to create it along with the folders inside
  // the archive.
  const update_package::Unpacked unpacked = update_package::Unpack(archive, dir.filePath("u"));
  ASSERT_TRUE(unpacked.ok()) << unpacked.error.toStdString();
  EXPECT_EQ(unpacked.files, QStringList{dir.filePath("u/App.app/Contents/Info.plist")});
  EXPECT_EQ(ReadFile(dir.filePath("u/App.app/Contents/Info.plist")), "plist");
}

// Nothing is written for an archive that would unpack to more than the limits allow, whatever
// its entries before the one that breaks them.
TEST(UpdatePackageTest, ArchivesBeyondTheSizeOrRatioLimitsAreRefusedBeforeAnythingIsWritten) {
  // Put first in each archive, so that an unpacker which checks entries only as it reaches them
  // would leave this file behind.
  const ZipEntry good{"App.app/Contents/Info.plist", "plist"};
  struct Case {
    const char* name;
    QList<ZipEntry> entries;
    update_package::UnpackLimits limits;
    quint32 claimed_size;
  };
  // Each case is aimed at one rule. The 3 MiB of noise keep the whole archive's ratio low, so the
  // 2 MiB of zeros must be caught as a single entry. The three 1 MiB entries are caught together,
  // although one such entry passes in PackagesWithinTheLimitsUnpack. Noise of 64 KiB barely
  // shrinks, so it is the total of 32 KiB that stops it.
  const QList<Case> cases{
      {"300 MB of zeros",
       {good, {"App.app/bomb", {}, false, 300 * kMiB}},
       update_package::kUnpackLimits,
       0},
      {"an entry over the ratio, the whole within it",
       {good, {"App.app/program", Noise(3 * kMiB)}, {"App.app/zeros", {}, false, 2 * kMiB}},
       update_package::kUnpackLimits,
       0},
      {"the whole over the ratio",
       {good,
        {"App.app/a", {}, false, kMiB},
        {"App.app/b", {}, false, kMiB},
        {"App.app/c", {}, false, kMiB}},
       update_package::kUnpackLimits,
       0},
      {"over the total", {good, {"App.app/noise", Noise(64 * 1024)}}, {32 * 1024, 100}, 0},
      {"a small entry claiming 4 GB",
       {good, {"App.app/claim", "tiny"}},
       update_package::kUnpackLimits,
       0xfffffff0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QTemporaryDir dir;
    const QString archive = dir.filePath("package.zip");
    ASSERT_TRUE(WriteZip(archive, c.entries));
    // Zero leaves the archive as written. Otherwise the headers claim 4294967280 bytes for an
    // entry that holds four, so the refusal has to come from the claimed size.
    if (c.claimed_size != 0) {
      ASSERT_TRUE(
          WriteFile(archive, WithClaimedSize(ReadFile(archive), "App.app/claim", c.claimed_size)));
    }
    const update_package::Unpacked unpacked =
        update_package::Unpack(archive, dir.filePath("u"), c.limits);
    EXPECT_FALSE(unpacked.ok());
    EXPECT_TRUE(unpacked.oversized);
    EXPECT_TRUE(unpacked.files.isEmpty());
    // The test does not create "u" itself, so its absence shows that not even the target folder
    // was made.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("u")));
  }
}

// Neither limit stands in the way of a real package: program files that deflate little, beside
// small files of repeated text and blanks that deflate far more.
TEST(UpdatePackageTest, PackagesWithinTheLimitsUnpack) {
  const QTemporaryDir dir;
  const QString archive = dir.filePath("package.zip");
  // The blank entry deflates about a thousandfold and still has to pass, because it is only 1 MiB
  // and the noise beside it keeps the ratio of the whole low.
  ASSERT_TRUE(WriteZip(archive, {{"App.app/Contents/MacOS/cantiva", Noise(2 * kMiB)},
                                 {"App.app/Contents/Info.plist", QByteArray(4096, 'x')},
                                 {"App.app/Contents/Resources/blank", {}, false, kMiB}}));
  const update_package::Unpacked unpacked = update_package::Unpack(archive, dir.filePath("u"));
  ASSERT_TRUE(unpacked.ok()) << unpacked.error.toStdString();
  EXPECT_EQ(unpacked.files.size(), 3);
  EXPECT_EQ(QFileInfo(dir.filePath("u/App.app/Contents/Resources/blank")).size(), kMiB);
}

// An entry that inflates to more than it claims is cut at its claim and fails its checksum:
// what was written before it goes again, the folders it created with it.
TEST(UpdatePackageTest, AnEntryThatLiesAboutItsSizeLeavesNothingBehind) {
  const QTemporaryDir dir;
  const QString archive = dir.filePath("package.zip");
  ASSERT_TRUE(WriteZip(
      archive, {{"App.app/Contents/Info.plist", "plist"}, {"App.app/claim", {}, false, 2 * kMiB}}));
  // A claim of 16 bytes for 2 MiB of zeros stays under the limits, so the check made beforehand
  // lets the archive through and the failure comes during writing.
  ASSERT_TRUE(WriteFile(archive, WithClaimedSize(ReadFile(archive), "App.app/claim", 16)));
  // The folder and this file are there before the call, so the rollback may remove only what
  // Unpack itself created.
  const QString kept = dir.filePath("u/kept.txt");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("u")));
  ASSERT_TRUE(WriteFile(kept, "kept"));
  const update_package::Unpacked unpacked = update_package::Unpack(archive, dir.filePath("u"));
  EXPECT_FALSE(unpacked.ok());
  // Tells this failure from a refusal by the limits, which sets the flag.
  EXPECT_FALSE(unpacked.oversized);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("u/App.app")));
  EXPECT_EQ(ReadFile(kept), "kept");
}

}  // namespace
}  // namespace cantiva::test
