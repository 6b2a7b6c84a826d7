#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "crash_update_fixture.h"
#include "manual_ui_clock.h"
#include "models/work/user_work_center.h"
#include "view/common/loading/cv_loading.h"
#include "view/home/editor_window_factory.h"

namespace cantiva::test {

// Notes the home page's analytics instead of sending them; the exit event is answered at
// once, as with analytics off.
class HomeSensorCenter : public RecordingSensorCenter {
 public:
  void Login() override { events.append("login"); }
  void ClickLogin() override { events.append("click_login"); }
  void SendClickBanner(const QString& url) override { events.append("banner:" + url); }
  void SendExitAppEvent() override {
    events.append("exit");
    emit ExitSensorSuccess();
  }
  QStringList events;
};

// One hand-over to the editor window as the editor would see it.
struct HandOver {
  int type = -1;
  int work_id = 0;
  QString path;
  bool operator==(const HandOver&) const = default;
};

// The crash and update fixture with the home page's analytics, a manual clock for the
// widgets' timers, and a recorder in place of the editor window.
class HomeFixture : public CrashUpdateFixture {
 protected:
  HomeFixture();
  ~HomeFixture() override;

  // The banner's event with a picture and, when |project| is not empty, a project archive.
  static AppEventInfo Event(const QString& picture, const QString& project = QString(),
                            const QString& md5 = QString());

  // Signs in and marks the creation notice as confirmed, so that an open goes straight on.
  void SignInAndConfirmNotice();

  HomeSensorCenter home_sensors_;
  ScopedInstanceOverride<SensorCenter> scoped_home_sensors_{&home_sensors_};
  ManualUiClock clock_;
  // The spinner of this test, on its clock.
  CvLoading loading_;
  ScopedInstanceOverride<CvLoading> scoped_loading_{&loading_};
  int editors_made_ = 0;
  EditorWindowFactory::Scoped editor_maker_{[this] { ++editors_made_; }};
  QList<HandOver> hand_overs_;
};

}  // namespace cantiva::test
