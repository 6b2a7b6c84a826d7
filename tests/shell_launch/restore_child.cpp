// Starts as the editor does (lock, settings, run marker, the SIGTERM exit, the start stages up
// to the home window and the empty work they open) with a short backup interval, changes that
// work through the song's own edit path as one case says, prints "ready <work id>" once that
// case's files are on disk, then serves its event loop until it is killed or ends, and shuts
// down as the editor does.
//
//   cantiva-restore-child untouched|edited|saved|saved-then-edited PROJECT
//
// untouched: no edit. edited: an edit, backed up. saved: an edit backed up, another one, then
// all saved to PROJECT. saved-then-edited: saved to PROJECT, then an edit, backed up.
#include <QCoreApplication>
#include <QString>
#include <chrono>
#include <cstdio>

#include "event_wait.h"
#include "models/work/user_work_center.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/shell/application_shut_down.h"
#include "view/shell/cantiva_application.h"

namespace {

constexpr std::chrono::milliseconds kBackupInterval(100);
constexpr int kWaitMs = 20000;

using cantiva::UserWorkCenter;

bool Wait(const std::function<bool()>& done) {
  return cantiva::test::ServeEventsUntil(done, kWaitMs);
}

void Edit() {
  cantiva::SongEdits& edits = cantiva::SongSession::instance()->edits();
  edits.SetLoopOpen(!UserWorkCenter::instance()->GetCurWork()->is_loop_open());
}

bool BackedUp(UserWorkCenter& works) {
  return Wait([&works] { return works.unsaved_backup_id() == works.GetFrontWorkId(); });
}

bool Save(UserWorkCenter& works, const QString& project) {
  bool saved = false;
  const auto connection =
      QObject::connect(&works, &UserWorkCenter::SnSaveWork2FileSuccessByWorkCenter,
                       [&saved](bool) { saved = true; });
  works.SaveWork2File(works.GetFrontWorkId(), project, false);
  const bool done = Wait([&saved] { return saved; });
  QObject::disconnect(connection);
  return done;
}

bool Play(const QString& kind, const QString& project, UserWorkCenter& works) {
  if (kind == "untouched") {
    cantiva::test::ServeEventsUntil([] { return false; }, 5 * kBackupInterval.count());
    return true;
  }
  if (kind == "edited") {
    Edit();
    return BackedUp(works);
  }
  if (kind == "saved") {
    Edit();
    if (!BackedUp(works)) return false;
    Edit();
    return Save(works, project);
  }
  if (kind == "saved-then-edited") {
    Edit();
    if (!Save(works, project)) return false;
    Edit();
    return BackedUp(works);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: cantiva-restore-child untouched|edited|saved|saved-then-edited PROJECT\n",
               stderr);
    return 2;
  }
  int status = 0;
  {
    cantiva::CantivaApplication app(argc, argv);
    if (!app.InitCantiva(argc, argv)) return 3;
    UserWorkCenter& works = *UserWorkCenter::instance();
    works.set_backup_interval(kBackupInterval);
    if (!Wait([&works] { return works.GetCurWork() != nullptr; })) return 4;
    if (!Play(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), works)) return 5;
    std::printf("ready %d\n", works.GetFrontWorkId());
    std::fflush(stdout);
    status = app.exec();
    cantiva::ShutDownApplication();
  }
  return status;
}
