/*
 * Starts the widget gallery program as a separate process and checks what it leaves on disk. The
 * first test has it write its pictures into a fresh temporary folder and looks up one PNG for each
 * gallery entry by the entry's name. The second gives it a target that cannot be created and
 * expects exit code 1 with the path on standard error.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "gallery_entries.h"

namespace cantiva {
namespace {

// How many different colours a picture holds.
int DistinctColours(const QImage& image) {
  // Gathers the pixel values in a set, so repeats count once. Pixels that differ in alpha alone
  // count as different colours.
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  }
  return static_cast<int>(colours.size());
}

// Runs the gallery with --screenshot into |dir|; its exit code, -1 when it did not end.
int RunGallery(const QString& dir) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const QString xvfb_run = QStringLiteral(CANTIVA_XVFB_RUN);
  // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing. In that case, or
  // when the path is empty, the gallery is started directly on the inherited platform.
  if (!xvfb_run.isEmpty() && !xvfb_run.endsWith("NOTFOUND")) {
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("LSAN_OPTIONS", "suppressions=" CANTIVA_GALLERY_LSAN_SUPPRESSIONS);
    process.setProcessEnvironment(environment);
    // With -a, xvfb-run picks a free display number, so runs side by side do not collide.
    process.start(xvfb_run, {"-a", CANTIVA_WIDGET_GALLERY, "--screenshot", dir});
  } else {
    process.setProcessEnvironment(environment);
    process.start(CANTIVA_WIDGET_GALLERY, {"--screenshot", dir});
  }
  // The wait is two minutes. It also returns false when the program could not be started, so that
  // case gives -1 too.
  if (!process.waitForFinished(120000)) return -1;
  if (process.exitStatus() != QProcess::NormalExit) return -1;
  // The gallery's own error text goes into the test report, since the caller sees just the number.
  if (process.exitCode() != 0) ADD_FAILURE() << process.readAllStandardError().toStdString();
  return process.exitCode();
}

TEST(WidgetGalleryTest, WritesOneShowingPictureForEveryEntry) {
  const QTemporaryDir dir;
  ASSERT_EQ(RunGallery(dir.path() + "/shots"), 0);
  const QDir shots(dir.path() + "/shots");
  for (const gallery::GalleryEntry& entry : gallery::GalleryEntries()) {
    SCOPED_TRACE(entry.name.toStdString());
    const QImage picture(shots.filePath(entry.name + ".png"));
    // A missing or unreadable file loads as a null image. The assertion stops here because the
    // checks below need pixels.
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 10);
    EXPECT_GE(picture.height(), 10);
    // More than the ground and one flat colour: the widget's drawing shows.
    EXPECT_GT(DistinctColours(picture), 3);
  }
}

TEST(WidgetGalleryTest, AnUnwritableFolderFailsWithItsName) {
  const QTemporaryDir dir;
  // A plain file stands where a parent folder is needed, so creating "file/shots" fails whatever
  // rights the user running the test has.
  QFile blocker(dir.path() + "/file");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(environment);
  process.start(CANTIVA_WIDGET_GALLERY, {"--screenshot", dir.path() + "/file/shots"});
  ASSERT_TRUE(process.waitForFinished(120000));
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_TRUE(process.readAllStandardError().contains("/file/shots"));
}

}  // namespace
}  // namespace cantiva
