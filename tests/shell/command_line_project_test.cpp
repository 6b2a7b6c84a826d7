/*
 * Checks how a project path is picked from the command line, using real files in a temporary
 * folder because the choice depends on what exists on disk.
 */
#include "view/shell/command_line_project.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace cantiva {
namespace {

TEST(CommandLineProjectTest, TheFirstExistingFileThatIsNoOptionIsTheProject) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString song = folder.filePath("歌.mela3");
  const QString other = folder.filePath("other.mela3");
  for (const QString& path : {song, other}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString missing = folder.filePath("missing.mela3");
  // The first argument is skipped as the program's name, so a lone song gives nothing.
  // "--screenshot" uses up the argument after it, while "--quit-at-home" takes none. A folder
  // exists but is no file, so it is passed over like a missing path.
  const struct {
    QStringList arguments;
    QString project;
  } cases[] = {
      {{"cantiva"}, QString()},
      {{"cantiva", song}, song},
      {{"cantiva", song, other}, song},
      {{"cantiva", missing, other}, other},
      {{"cantiva", folder.path()}, QString()},
      {{"cantiva", "--quit-at-home", song}, song},
      {{"cantiva", "--screenshot", song}, QString()},
      {{"cantiva", "--screenshot", folder.path(), other}, other},
      {{song}, QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProjectPathFromArguments(c.arguments), c.project)
        << c.arguments.join(' ').toStdString();
  }
}

TEST(CommandLineProjectTest, ARelativePathIsMadeAbsolute) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile file(folder.filePath("song.mela3"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  const QString project = ProjectPathFromArguments({"cantiva", "song.mela3"});
  // The working directory belongs to the whole process, so it is put back before the checks and
  // before the temporary folder is removed.
  QDir::setCurrent(previous);
  EXPECT_EQ(project, QFileInfo(file).absoluteFilePath());
  EXPECT_TRUE(QFileInfo(project).isAbsolute());
}

}  // namespace
}  // namespace cantiva
