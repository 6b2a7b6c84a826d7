// The child process of the backup tests' kill test: saves and backs up a growing song in a
// loop, printing "saved" once the first save and backup are on disk, until it is killed.
//
//   work_save_child FOLDER   the song is saved as FOLDER/song.mela3, the backups under
//                            FOLDER/data
#include <QApplication>
#include <QFile>
#include <cstdio>

#include "test_environment.h"
#include "work_center_fixture.h"

namespace cantiva::test {
namespace {

// The fixture the tests use, run outside the test framework.
class SaveUntilKilled : public WorkCenterFixture {
 public:
  [[noreturn]] void Run(const QString& folder) {
    ScopedPathRootOverride roots(PathRoots{folder + "/data", QString()});
    center_->set_backup_interval(std::chrono::milliseconds(1));
    OpenAndWait(UserWorkCenter::New, -1, QString());
    const std::shared_ptr<Work> work = SongFixtureAccess::CurrentWork(*center_);
    const QString project = folder + "/song.mela3";
    SaveAndWait(center_->GetFrontWorkId(), project, false);
    // Only edits not yet saved are backed up.
    center_->MarkFrontWorkEdited();
    WaitFor([&] { return QFile::exists(BackupPath(center_->GetFrontWorkId())); });
    std::puts("saved");
    std::fflush(stdout);
    for (;;) {
      AddNotes(*work, 200);
      center_->MarkFrontWorkEdited();
      SaveAndWait(center_->GetFrontWorkId(), project, false);
    }
  }

 private:
  void TestBody() override {}
};

}  // namespace
}  // namespace cantiva::test

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: work_save_child FOLDER\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const auto sandbox = cantiva::test::TestEnvironment::Create();
  if (!sandbox) return 1;
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName("CantivaTests");
  QCoreApplication::setApplicationName("cantiva-tests");
  cantiva::test::SaveUntilKilled().Run(QString::fromLocal8Bit(argv[1]));
}
