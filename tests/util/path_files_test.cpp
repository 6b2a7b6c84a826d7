/*
 * Exercises the PathUtils calls that read, copy, rename and trash real files. Each fixture test
 * works in its own temporary folder, with the data and application roots redirected into it, so
 * that the audio folder also lands there. The tests write their input with Write(), call
 * PathUtils, and then look at the disk, since several failures are reported only by what is left
 * behind or by a path handed back unchanged.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "util/path_root_override.h"
#include "util/path_utils.h"

namespace cantiva {
namespace {

// The MD5 of zero bytes, which an existing but empty file must give.
constexpr char kEmptyMd5[] = "d41d8cd98f00b204e9800998ecf8427e";

class PathFilesTest : public ::testing::Test {
 protected:
  // Makes the missing parent folders first, because QFile does not create them, and replaces
  // earlier content. The file is closed when the function returns, so the content is on disk
  // before the caller uses the path. The check is an EXPECT because an ASSERT cannot leave a
  // function that returns a value.
  QString Write(const QString& relative, const QByteArray& content) {
    const QString path = temp_.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    return path;
  }

  // A file that cannot be opened reads as empty, just like an empty file, so callers compare with
  // text that is not empty.
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Must stay above roots_, whose initializer takes its paths from this folder. Members are
  // destroyed in reverse, so the override ends before the folder is deleted.
  QTemporaryDir temp_;
  ScopedPathRootOverride roots_{PathRoots{temp_.filePath("data"), temp_.filePath("app")}};
};

TEST_F(PathFilesTest, FileDigests) {
  EXPECT_EQ(PathUtils::GetFileMd5(Write("empty", "")), kEmptyMd5);
  // A null string sets a missing file apart from an empty one, which has a real digest.
  EXPECT_TRUE(PathUtils::GetFileMd5(temp_.filePath("missing")).isNull());
  // Larger than one read chunk, so the digest spans several reads.
  const QByteArray big(25000, 'x');
  const QString big_path = Write("big", big);
  const QString expected = QCryptographicHash::hash(big, QCryptographicHash::Md5).toHex();
  EXPECT_EQ(PathUtils::GetFileMd5(big_path), expected);
  EXPECT_TRUE(PathUtils::CompareFileMD5(big_path, expected));
  // The comparison is case-sensitive, and digests are in lower case as toHex() writes them.
  EXPECT_FALSE(PathUtils::CompareFileMD5(big_path, expected.toUpper()));
  EXPECT_FALSE(PathUtils::CompareFileMD5(temp_.filePath("missing"), expected));
}

TEST_F(PathFilesTest, UnreadablePathNeverMatchesADigest) {
  // A folder exists but gives no digest; it must not match an empty expected digest.
  QDir().mkpath(temp_.filePath("folder"));
  EXPECT_FALSE(PathUtils::CompareFileMD5(temp_.filePath("folder"), ""));
}

TEST_F(PathFilesTest, SaveAudioFileCopiesOnceUnderItsDigest) {
  const QString source = Write("take.one.wav", "RIFF-audio");
  const QString copy = PathUtils::SaveAudioFile(source);
  const QString digest = PathUtils::GetFileMd5(source);
  // Only the last suffix is kept: take.one.wav is stored as its digest plus ".wav", and "take.one"
  // is dropped.
  EXPECT_EQ(copy, QDir(PathUtils::GetAudioDir()).filePath(digest + ".wav"));
  EXPECT_EQ(Read(copy), "RIFF-audio");

  // Replaces the source with a new file of the same bytes. The digest is the same, so the second
  // save must return the first copy's path and add no second file.
  QFile::remove(source);
  Write("take.one.wav", "RIFF-audio");
  EXPECT_EQ(PathUtils::SaveAudioFile(source), copy);
  EXPECT_EQ(QDir(PathUtils::GetAudioDir()).entryList(QDir::Files).size(), 1);
}

TEST_F(PathFilesTest, SaveAudioFileKeepsPathsItCannotCopy) {
  // A source that cannot be read comes back as the same path, not as an empty text, so the caller
  // still has a path to keep.
  EXPECT_EQ(PathUtils::SaveAudioFile(temp_.filePath("missing.wav")), temp_.filePath("missing.wav"));
  // The audio folder cannot be made: the copy fails, and the caller keeps the original.
  Write("data/work_audio", "a file where the folder should be");
  const QString source = Write("take.wav", "RIFF-audio");
  EXPECT_EQ(PathUtils::SaveAudioFile(source), source);
}

TEST_F(PathFilesTest, RenameFile) {
  const QString from = Write("from.txt", "new");
  const QString to = Write("to.txt", "old");
  // The third argument allows overwriting. Without it an existing target makes the call fail, and
  // both files must keep their content.
  EXPECT_FALSE(PathUtils::RenameFile(from, to, false));
  EXPECT_EQ(Read(from), "new");
  EXPECT_EQ(Read(to), "old");
  EXPECT_TRUE(PathUtils::RenameFile(from, to, true));
  EXPECT_FALSE(QFile::exists(from));
  EXPECT_EQ(Read(to), "new");
}

TEST_F(PathFilesTest, CopyDirectoryCopiesTreeAndOverwritesOnlyWhenAsked) {
  Write("src/a.txt", "new a");
  Write("src/sub/b.txt", "new b");
  // Puts a file of the same name in the target before the copy; without overwriting it must
  // survive while the missing sub/b.txt is still added.
  const QString kept = Write("dst/a.txt", "old a");
  PathUtils::CopyDirectory(temp_.filePath("src"), temp_.filePath("dst"), false);
  EXPECT_EQ(Read(kept), "old a");
  EXPECT_EQ(Read(temp_.filePath("dst/sub/b.txt")), "new b");

  // Takes the write permission away from the target, so that overwriting has to work on a
  // read-only file too.
  QFile::setPermissions(kept, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  PathUtils::CopyDirectory(temp_.filePath("src"), temp_.filePath("dst"), true);
  EXPECT_EQ(Read(kept), "new a");
}

TEST_F(PathFilesTest, CopyDirectoryNeverLeavesTargetsWritableForOthers) {
  Write("src/a", "file");
  // A folder in the way of the file cannot be removed and stays behind.
  const QString blocker = temp_.filePath("dst/a");
  // The inner folder keeps the blocker from being empty, so a plain remove cannot clear it.
  QDir().mkpath(blocker + "/inner");
  QFile::setPermissions(blocker, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                     QFile::ExeOther);
  PathUtils::CopyDirectory(temp_.filePath("src"), temp_.filePath("dst"), true);
  // Whatever the copy does to the permissions to get past the blocker, write access may belong to
  // the owner alone afterwards.
  const QFile::Permissions after = QFile::permissions(blocker);
  EXPECT_TRUE(after.testFlag(QFile::WriteOwner));
  EXPECT_FALSE(after.testFlag(QFile::WriteGroup));
  EXPECT_FALSE(after.testFlag(QFile::WriteOther));
}

TEST_F(PathFilesTest, CopyDirectoryOfMissingFolderDoesNothing) {
  PathUtils::CopyDirectory(temp_.filePath("missing"), temp_.filePath("dst"), true);
  // The target must not even be created as an empty folder.
  EXPECT_FALSE(QFileInfo::exists(temp_.filePath("dst")));
}

TEST_F(PathFilesTest, ReadFileAsString) {
  // The text is decoded as UTF-8, and the final line break is kept.
  EXPECT_EQ(PathUtils::ReadFileAsString(Write("text.txt", "第一行\n")), "第一行\n");
  EXPECT_TRUE(PathUtils::ReadFileAsString(temp_.filePath("missing")).isNull());
}

TEST_F(PathFilesTest, MoveProjectToTrash) {
  EXPECT_FALSE(PathUtils::MoveProjectToTrash(temp_.filePath("missing.mela3")));
  const QString project = Write("song.mela3", "project");
  EXPECT_TRUE(PathUtils::MoveProjectToTrash(project));
  EXPECT_FALSE(QFileInfo::exists(project));
}

TEST_F(PathFilesTest, MoveProjectToTrashLeavesTheFileWhenThereIsNoTrashFolder) {
  const QString trash =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
  QDir(trash).removeRecursively();
  // Opening for writing creates an empty plain file under the trash folder's name, so no folder
  // can be made there. The ASSERT matters because without this file the move could succeed.
  ASSERT_TRUE(QFile(trash).open(QIODevice::WriteOnly));
  const QString project = Write("kept.mela3", "project");
  EXPECT_FALSE(PathUtils::MoveProjectToTrash(project));
  EXPECT_TRUE(QFileInfo::exists(project));
  // Also checks that the project did not end up in a "files" folder under the working directory,
  // where a relative target would put it.
  EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("files/kept.mela3")));
  // Clears the name again so that later tests can have a trash folder.
  QFile::remove(trash);
}

}  // namespace
}  // namespace cantiva
