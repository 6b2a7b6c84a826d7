/*
 * Implements the surroundings that the import and export dialog tests run on: file choices
 * answered from a queue, settings and toast text read back, and a front work opened on demand. The
 * constructor sets up local storage before a test can read or write a setting.
 */
#include "dialog_environment.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "models/work/song_fixture_access.h"

namespace cantiva::test {

namespace {

constexpr char kPreferences[] = "preferences";

// Takes answers from the front; an exhausted queue gives a null string, which reads as a cancelled
// choice.
QString Next(QStringList& answers) { return answers.isEmpty() ? QString() : answers.takeFirst(); }

}  // namespace

void ClickIndicator(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  // Seven pixels from the left edge at half height, which hits the indicator however wide the
  // layout makes the button.
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(7, button->height() / 2));
}

QString QueuedFileChooser::ChooseFolder(QWidget*, const QString& title,
                                        const QString& start_folder) {
  // Noted before the answer is taken, so cancelled choices are recorded too.
  asked.append({title, start_folder});
  return Next(answers);
}

QString QueuedFileChooser::ChooseOpenFile(QWidget*, const QString& title,
                                          const QString& start_folder, const QString&) {
  asked.append({title, start_folder});
  return Next(answers);
}

DialogEnvironment::DialogEnvironment() { hub_.InitLocalSave(); }

QString DialogEnvironment::Setting(const char* key, const QVariant& fallback) {
  return hub_.LocalReqGetQStrData(kPreferences, key, fallback.toString());
}

void DialogEnvironment::PutSetting(const char* key, const QVariant& value) {
  hub_.LocalReqPutData(kPreferences, key, value);
}

QString DialogEnvironment::Toast() const {
  return toast_.findChild<QLabel*>("content_text")->text();
}

void DialogEnvironment::SetFrontWorkPath(const QString& path) {
  works_.OpenWork(UserWorkCenter::New, 0, QString());
  // The path can be set only once a current work exists, so this waits up to ten seconds. A failed
  // ASSERT leaves this helper, not the calling test.
  ASSERT_TRUE(QTest::qWaitFor([&] { return works_.GetCurWork() != nullptr; }, 10000));
  SongFixtureAccess::CurrentWork(works_)->set_project_file_path(path);
}

}  // namespace cantiva::test
