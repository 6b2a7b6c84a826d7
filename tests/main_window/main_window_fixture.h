#pragma once

#include <QAction>
#include <QKeyEvent>
#include <QList>
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

#include "models/account/user_account.h"
#include "models/telemetry/log_center.h"
#include "models/telemetry/sensor_center.h"
#include "models/work/song_fixture_access.h"
#include "undo_test.h"
#include "util/scoped_instance_override.h"
#include "view/common/audition/audition_player.h"
#include "view/common/file_chooser/file_chooser.h"
#include "view/create/create_main_window.h"
#include "view/create/main_window_parts.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "works/bean/singer_center.h"

namespace cantiva {
class TaskModel;
}  // namespace cantiva

namespace cantiva::test {

// Writes down the editing-period and click events instead of sending them.
class PeriodSensor : public SensorCenter {
 public:
  void SendStartCreate(bool flush, bool from_background) override {
    events.append(
        QStringLiteral("start_create flush=%1 background=%2").arg(flush).arg(from_background));
  }
  void SendExitCreate(double, bool flush) override {
    events.append(QStringLiteral("exit_create flush=%1").arg(flush));
  }
  void SendGoToMainPageEvent(const QString&) override {}
  // Answers later, as the flush on the pool would.
  void SendExitAppEvent() override {
    events.append(QStringLiteral("exit_cantiva"));
    QMetaObject::invokeMethod(
        this, [this] { emit ExitSensorSuccess(); }, Qt::QueuedConnection);
  }
  void SendClickChat() override { events.append(QStringLiteral("click_chat")); }
  void SendClickKeyboard() override { events.append(QStringLiteral("click_keyboard")); }
  void SendClickHistory() override { events.append(QStringLiteral("click_history")); }
  void SendClickMaterial() override { events.append(QStringLiteral("click_material")); }
  // Sent as "task_event" with these two properties.
  void SendTaskEvent(const QString& type, const QString& from) override {
    events.append(QStringLiteral("task_event %1 %2").arg(type, from));
  }

  QStringList events;
};

// Plays nothing, so that the singer dock's audition needs no sound system.
class SilentPlayer : public AuditionPlayer {
 public:
  using AuditionPlayer::AuditionPlayer;
  void setSource(const QUrl& source) override { source_ = source; }
  QUrl source() const override { return source_; }
  void play() override {}
  void stop() override {}
  qint64 position() const override { return 0; }
  void setPosition(qint64) override {}
  qint64 duration() const override { return 0; }

 private:
  QUrl source_;
};

class SilentPlayers : public AuditionPlayerFactory {
 public:
  AuditionPlayer* CreatePlayer(QObject* parent) override { return new SilentPlayer(parent); }
};

// An on-screen keyboard that plays middle C on the key A and can close itself.
class FakeKeyboard : public QWidget {
 public:
  static constexpr int kNote = 60;

  FakeKeyboard(QWidget* parent, KeyboardEvents events);
  void CloseByItsOwnButton() { events_.hidden(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  KeyboardEvents events_;
};

// The window with its toasts and spinner noted instead of shown.
class TipNotingWindow : public CreateMainWindow {
 public:
  void showTips(const QString& text, ToastMsg::TOAST_LEVEL level) override {
    tips.append(QStringLiteral("%1 %2").arg(level).arg(text));
  }
  void ShowLoading() override { spinner.append(QStringLiteral("show")); }
  void HideLoading() override { spinner.append(QStringLiteral("hide")); }
  QStringList tips;
  QStringList spinner;
};

// Notes what each file dialog was asked and answers from a queue; an empty queue cancels.
class RecordingFileChooser : public FileChooser {
 public:
  struct Ask {
    QString title;
    QString folder;
    QString filter;
    QString suffix;
    // The name a save dialog proposes.
    QString name;
  };

  QString ChooseOpenFile(QWidget*, const QString& title, const QString& folder,
                         const QString& filter) override {
    asks.append({title, folder, filter, QString(), QString()});
    return answers.isEmpty() ? QString() : answers.takeFirst();
  }
  QString ChooseSaveFile(QWidget*, const QString& title, const QString& folder, const QString& name,
                         const QString& filter, const QString& suffix) override {
    asks.append({title, folder, filter, suffix, name});
    return answers.isEmpty() ? QString() : answers.takeFirst();
  }

  QStringList answers;
  QList<Ask> asks;
};

// Notes each guide that starts, with the manual clock's time and what it points at.
struct GuideRecord {
  QString guide;
  qint64 at_ms;
  QList<QRect> rects;
  QList<QPoint> points;
};

// The editor window made as the home page makes it, on the undo history's fixture (the real
// edit session, transport and song mirror; hub requests recorded), with the test's own
// analytics centre, account, singer catalogue, clipboard, vocal-to-MIDI address holder and
// keyboard.
class MainWindowTest : public UndoTest {
 protected:
  MainWindowTest();
  ~MainWindowTest() override;

  // Gives the account a chatter and the catalogue a rap singer, before MakeWindow.
  void WithChatterAndRapSinger();
  // No parent, InitView, InitData, then the editor bus asks for a new work; returns once the
  // work is open and mirrored.
  void MakeWindow();
  std::shared_ptr<Work> CurrentWork() const { return SongFixtureAccess::CurrentWork(works_); }
  // A menu of the bar by title, an item of a menu by text (null when absent).
  QMenu* Menu(const QString& title) const;
  static QAction* Item(QMenu* menu, const QString& text);
  QStringList ItemTexts(const QString& menu_title) const;
  // Makes the window the active one so that its shortcuts fire.
  void Activate();

  SilentPlayers players_;
  ScopedInstanceOverride<AuditionPlayerFactory> scoped_players_{&players_};
  PeriodSensor sensor_;
  ScopedInstanceOverride<SensorCenter> scoped_sensor_{&sensor_};
  UserAccount account_;
  ScopedInstanceOverride<UserAccount> scoped_account_{&account_};
  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};
  CvClipBoard clipboard_;
  ScopedInstanceOverride<CvClipBoard> scoped_clipboard_{&clipboard_};
  LogCenter log_center_;
  ScopedInstanceOverride<LogCenter> scoped_log_center_{&log_center_};
  RecordingFileChooser files_;
  ScopedInstanceOverride<FileChooser> scoped_files_{&files_};
  QList<GuideRecord> guides_;
  // The manual clock's time of each plug-in bridge check, and the tasks handed to the task
  // button, instead of the real ones.
  QList<qint64> bridge_checks_;
  QList<std::shared_ptr<TaskModel>> tasks_;
  MainWindowParts parts_;
  ScopedInstanceOverride<MainWindowParts> scoped_parts_{&parts_};
  FakeKeyboard* keyboard_ = nullptr;
  std::unique_ptr<TipNotingWindow> window_;
};

}  // namespace cantiva::test
