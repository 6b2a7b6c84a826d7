/*
 * Runs the mover that MakePlatformMover returns on real files in a temporary folder, and checks
 * where Vst3Folder points. The mover answers through a callback, so the fixture's Remove and Move
 * pass each step through Await, which spins the event loop until the answer comes and returns it
 * as a plain status. Each step is thereby also checked for answering after the call and on the
 * calling thread.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <optional>

#include "privileged_runner/privileged_mover.h"

namespace cantiva::test {
namespace {

constexpr int kAnswerWaitMs = 5000;

class UserMoverTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return root_.filePath(name); }
  static void Touch(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Waits for the answer; checks it came later, on this thread.
  int Await(const std::function<void(privileged_runner::StepAnswer)>& step) {
    std::optional<int> status;
    QThread* answered_on = nullptr;
    step([&](int answer) {
      status = answer;
      answered_on = QThread::currentThread();
    });
    // No events have been processed since the call, so a status already set here means the answer
    // did not wait for the event loop.
    EXPECT_FALSE(status.has_value()) << "answered inside the call";
    EXPECT_TRUE(QTest::qWaitFor([&] { return status.has_value(); }, kAnswerWaitMs));
    EXPECT_EQ(answered_on, QThread::currentThread());
    // Gives -1 when no answer came within the wait.
    return status.value_or(-1);
  }
  int Remove(const QString& target) {
    return Await([&](privileged_runner::StepAnswer answer) {
      mover_->Remove(target, &context_, std::move(answer));
    });
  }
  int Move(const QString& source, const QString& target) {
    return Await([&](privileged_runner::StepAnswer answer) {
      mover_->Move(source, target, &context_, std::move(answer));
    });
  }

  QTemporaryDir root_;
  QObject context_;
  std::unique_ptr<privileged_runner::PrivilegedMover> mover_ =
      privileged_runner::MakePlatformMover();
};

TEST_F(UserMoverTest, RemovesAWholeFolderAndNothingIsAlsoFine) {
  Touch(Path("bundle/Contents/Info.plist"));
  EXPECT_EQ(Remove(Path("bundle")), privileged_runner::kStepSucceeded);
  EXPECT_FALSE(QFile::exists(Path("bundle")));
  // The folder is already gone, and a removal with nothing to remove must still succeed.
  EXPECT_EQ(Remove(Path("bundle")), privileged_runner::kStepSucceeded);
}

TEST_F(UserMoverTest, RemovesALinkButNotWhatItPointsTo) {
  Touch(Path("elsewhere/keep.txt"));
  // A removal that followed the link would empty the folder behind it and take keep.txt along.
  ASSERT_TRUE(QFile::link(Path("elsewhere"), Path("bundle")));
  EXPECT_EQ(Remove(Path("bundle")), privileged_runner::kStepSucceeded);
  // QFile::exists() follows links and would be false for a dangling one, so the link itself is
  // asked about.
  EXPECT_FALSE(QFileInfo(Path("bundle")).isSymLink());
  EXPECT_TRUE(QFile::exists(Path("elsewhere/keep.txt")));
}

TEST_F(UserMoverTest, MovesIntoAFolderItMakesAndRefusesToReplace) {
  Touch(Path("unpacked/bundle/Info.plist"));
  // Neither "vst3" nor "deep" exists yet; the mover has to make both before it can rename.
  EXPECT_EQ(Move(Path("unpacked/bundle"), Path("vst3/deep/bundle")),
            privileged_runner::kStepSucceeded);
  EXPECT_TRUE(QFile::exists(Path("vst3/deep/bundle/Info.plist")));
  EXPECT_FALSE(QFile::exists(Path("unpacked/bundle")));

  // Even an empty folder in the way is not replaced.
  Touch(Path("other/bundle/Info.plist"));
  ASSERT_TRUE(QDir().mkpath(Path("vst3/empty")));
  // A bare POSIX rename() may replace an empty folder, so the refusal has to come from the mover
  // itself.
  EXPECT_NE(Move(Path("other/bundle"), Path("vst3/empty")), privileged_runner::kStepSucceeded);
  EXPECT_TRUE(QFile::exists(Path("other/bundle/Info.plist")));
}

TEST(Vst3FolderTest, LiesInTheProgramsDataLocationUnlessTheEnvironmentNamesOne) {
  // Cleared first, so that a value inherited from the shell does not decide the default case.
  qunsetenv("CANTIVA_VST3_FOLDER");
  EXPECT_EQ(privileged_runner::Vst3Folder(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/vst3");
  qputenv("CANTIVA_VST3_FOLDER", "/somewhere/vst3");
  EXPECT_EQ(privileged_runner::Vst3Folder(), "/somewhere/vst3");
  // The environment belongs to the whole process, so the value must not reach later tests.
  qunsetenv("CANTIVA_VST3_FOLDER");
}

}  // namespace
}  // namespace cantiva::test
