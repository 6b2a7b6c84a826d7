#pragma once

#include <QJsonObject>
#include <QList>

#include "models/update/app_event_info.h"
#include "models/update/app_version_info.h"

namespace cantiva {

// The whole answer of the update check: the banner events and the offered version.
class AppUpdateInfo {
 public:
  // Fills a fresh record from the update check's reply body.
  static AppUpdateInfo FromReply(const QJsonObject& reply);

  QList<AppEventInfo>& getEvents() { return events_; }
  const QList<AppEventInfo>& getEvents() const { return events_; }
  void putAppEvent(const AppEventInfo& event) { events_.append(event); }
  AppVersionInfo& getVersionInfo() { return version_; }
  const AppVersionInfo& getVersionInfo() const { return version_; }
  void setVersionInfo(const AppVersionInfo& version) { version_ = version; }

 private:
  QList<AppEventInfo> events_;
  AppVersionInfo version_;
};

// The build id of the running program: an offered build of this id or lower is not newer.
inline constexpr int kRunningBuildId = 40;

// Whether the home page offers the version: newer than the running build, and not the build
// the user chose to ignore unless the update is forced.
bool ShouldOfferUpdate(const AppVersionInfo& version, int ignored_build_id);

}  // namespace cantiva
