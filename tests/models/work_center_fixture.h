#pragma once

#include <QSignalSpy>
#include <QThreadPool>

#include "hub_fixture.h"
#include "models/work/song_fixture_access.h"
#include "models/work/user_work_center.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/project/project_file_manager.h"

namespace cantiva::test {

// Adds `count` notes to the first pattern of the song, on the user-interface thread.
inline void AddNotes(Work& work, int count) {
  const auto pattern = work.DefaultSingPattern();
  for (int i = 0; i < count; ++i) {
    const int at = pattern->NoteCount() * 120;
    pattern->AddNote(std::make_shared<Note>(at % 20000, 120, 60 + i % 12));
  }
}

// A hub with the settings store and the works database on its own thread, and a fresh
// open-works service with a short backup interval.
class WorkCenterFixture : public HubFixture {
 protected:
  WorkCenterFixture() {
    hub_->InitLocalSave();
    hub_->InitProvider(ModelProvider::DATABASE, true);
    center_ = std::make_unique<UserWorkCenter>();
    scoped_center_ = std::make_unique<ScopedInstanceOverride<UserWorkCenter>>(center_.get());
    center_->set_backup_interval(std::chrono::milliseconds(50));
  }

  ~WorkCenterFixture() override {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    scoped_center_.reset();
    center_.reset();
  }

  // Opens a work and waits until it is the front work; its id.
  int OpenAndWait(UserWorkCenter::WorkOpenType type, int id, const QString& path) {
    QSignalSpy opened(center_.get(), &UserWorkCenter::SnOpenWorkSuccessByWorkCenter);
    center_->OpenWork(type, id, path);
    if (!WaitFor([&] { return !opened.isEmpty(); })) return -1;
    return opened.at(0).at(0).toInt();
  }

  // Saves and waits for the outcome; true on success.
  bool SaveAndWait(int id, const QString& path, bool is_save_as) {
    QSignalSpy saved(center_.get(), &UserWorkCenter::SnSaveWork2FileSuccessByWorkCenter);
    QSignalSpy failed(center_.get(), &UserWorkCenter::SnSaveWork2FileFailByWorkCenter);
    center_->SaveWork2File(id, path, is_save_as);
    WaitFor([&] { return !saved.isEmpty() || !failed.isEmpty(); });
    return !saved.isEmpty();
  }

  // Writes a new empty work as a project file.
  QString WriteProject(const QString& name) {
    const QString path = dir_.filePath(name);
    ProjectFileManager().WriteWorkFile(UserWorkCenter::CreateEmptyWork(), path);
    return path;
  }

  QString BackupPath(int id) const {
    QString path;
    center_->GetWorkBackupPath(id, path);
    return path;
  }

  std::unique_ptr<UserWorkCenter> center_;
  std::unique_ptr<ScopedInstanceOverride<UserWorkCenter>> scoped_center_;
};

}  // namespace cantiva::test
