#pragma once

#include <QDateTime>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QStringList>
#include <functional>
#include <memory>

#include "hub_fixture.h"
#include "models/work/user_work_center.h"
#include "url_recorder.h"
#include "view/common/toast/cv_toast.h"
#include "view/home/works/item_user_work_list_widget.h"
#include "view/home/works/user_work_widget.h"

namespace cantiva::test {

// A hub with the works database on its thread, a works centre and a toast of its own, and
// helpers that save works with our own project writer and record them in the database.
class WorksPageFixture : public HubFixture {
 protected:
  struct SavedWork {
    QString relative_path;
    QDateTime time;
    QStringList singers;
    int duration = 0;
  };

  WorksPageFixture();
  ~WorksPageFixture() override;

  // Writes each work's project file below the test folder, dated at the work's time, and
  // records the works in the database; returns their absolute paths.
  QStringList SaveWorks(const QList<SavedWork>& works);
  // Dates the file's last write, as a save at that time would.
  static void SetWrittenTime(const QString& path, const QDateTime& time);
  // A recent works page that has shown its first list.
  std::unique_ptr<UserWorkWidget> LoadedRecentPage();
  // The paths the database holds now.
  QStringList DatabasePaths();
  QString Toast() const;
  QString Path(const QString& relative) const { return dir_.filePath(relative); }

  std::unique_ptr<UserWorkCenter> center_;
  std::unique_ptr<ScopedInstanceOverride<UserWorkCenter>> scoped_center_;
  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  UrlRecorder urls_;
};

// The list of a works page and its rows.
QListWidget* ListOf(QWidget* page);
ItemUserWorkListWidget* RecentRow(QWidget* page, int index);
QString NameOf(QWidget* row);
// Shown rows' names, in list order.
QStringList ShownNames(QWidget* page);

// Right-clicks the row at |index| (or the empty list when it has none) and, while the menu is
// open, notes its action texts and triggers the one named |choice| (none when empty). The
// texts seen; empty when no menu opened.
QStringList RightClickMenu(QWidget* page, int index, const QString& choice);
// Clicks the row's name, where a user clicks to open a work.
void ClickRow(QWidget* page, int index);
// Clicks a check box on its indicator.
void ClickBox(QAbstractButton* box);

}  // namespace cantiva::test
