#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "models/telemetry/sensor_center.h"
#include "models/work/user_work_center.h"
#include "network_fixture.h"
#include "url_recorder.h"
#include "view/common/toast/cv_toast.h"

namespace cantiva::test {

// Notes the crash events instead of sending them.
class RecordingSensorCenter : public SensorCenter {
 public:
  void SendCrashEvent(const QString& dump_id) override { crash_events.append(dump_id); }
  QStringList crash_events;
};

// One entry of a zip archive made at test time.
struct ZipEntry {
  QString name;
  QByteArray content;
  // Written with the mode bits of a symbolic link; |content| is its target.
  bool symbolic_link = false;
  // This many zero bytes follow |content|, written piece by piece: a zip bomb without holding
  // it in memory.
  qint64 zeros = 0;
};

bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// Writes a zip archive of |entries|; false when it cannot.
bool WriteZip(const QString& path, const QList<ZipEntry>& entries);
// The names of the entries of the zip archive at |path|, sorted.
QStringList ZipNames(const QString& path);
QString Md5Of(const QByteArray& bytes);

// The network fixture with the toast, the analytics, the works centre and the desktop of
// the crash and update dialogs: a toast, the recorded crash events and opened addresses.
class CrashUpdateFixture : public NetworkFixture {
 protected:
  CrashUpdateFixture();

  // The text on the toast ("" when none), and whether it shows the icon of |level|.
  QString ToastText() const;
  bool ToastLevelIs(ToastMsg::TOAST_LEVEL level) const;

  // Puts a fresh toast in place for the next case of a table: a toast drops a text that is
  // already on screen.
  void ResetToast();

  void PutSetting(const char* group, const char* key, const QVariant& value);
  QString Setting(const char* group, const char* key);

  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  struct CaseToast {
    CvToast toast;
    ScopedInstanceOverride<CvToast> scoped{&toast};
  };
  std::unique_ptr<CaseToast> case_toast_;
  RecordingSensorCenter sensors_;
  ScopedInstanceOverride<SensorCenter> scoped_sensors_{&sensors_};
  UserWorkCenter works_;
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
  UrlRecorder urls_;
};

}  // namespace cantiva::test
