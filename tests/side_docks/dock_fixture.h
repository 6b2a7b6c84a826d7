#pragma once

#include <QString>
#include <QStringList>

#include "manual_ui_clock.h"
#include "models/module/shell_module_services.h"
#include "models/module/track_module_service.h"
#include "models/telemetry/sensor_center.h"
#include "network_fixture.h"
#include "scripted_audition_player.h"
#include "view/common/toast/cv_toast.h"

namespace cantiva::test {

// The analytics events of the docks, recorded instead of sent.
class RecordingSensor : public SensorCenter {
 public:
  void SendChatContent(const QString& text) override { events << "send_chat:" + text; }
  void SendClickLike(bool like) override {
    events << QStringLiteral("click_like:%1").arg(like ? "true" : "false");
  }
  QStringList events;
};

// The real network client against the local application service (NetworkFixture), a manual
// clock, the toast, the analytics, the chat and track services and a scripted audition player,
// each in place of the process-wide one while the fixture lives.
class DockFixture : public NetworkFixture {
 protected:
  DockFixture();

  // The text on the toast, and the level whose icon it shows (-1 for none).
  QString ToastText() const;
  int ToastLevel() const;
  // Lets the toast on screen go, so that the next message shows at once.
  void DismissToast();

  ManualUiClock clock_;
  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  RecordingSensor sensor_;
  ScopedInstanceOverride<SensorCenter> scoped_sensor_{&sensor_};
  ChatModuleService chat_service_;
  ScopedInstanceOverride<ChatModuleService> scoped_chat_service_{&chat_service_};
  TrackModuleService tracks_;
  ScopedInstanceOverride<TrackModuleService> scoped_tracks_{&tracks_};
  ScriptedPlayerFactory players_;
  ScopedInstanceOverride<AuditionPlayerFactory> scoped_players_{&players_};
};

}  // namespace cantiva::test
