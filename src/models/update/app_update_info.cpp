#include "models/update/app_update_info.h"

#include <QJsonArray>

namespace cantiva {

namespace {

AppEventInfo EventFromJson(const QJsonObject& element) {
  AppEventInfo event(element.value("image").toString(), element.value("uri").toString());
  event.setMelaUri(element.value("mela_uri").toString());
  event.setMelaName(element.value("mela_name").toString());
  event.setMelaMd5(element.value("mela_md5").toString());
  return event;
}

// The url's part up to and including its last "." followed by the package's extension.
QString WithPackageExtension(const QString& url, const QString& package) {
  if (package.isEmpty()) return url;
  return url.left(url.lastIndexOf('.') + 1) + package;
}

// A package size in bytes: the JSON number truncated toward zero, or 0 (unknown) when it lies
// outside the 64-bit range, where the conversion would be undefined.
qint64 PackageSize(const QJsonValue& value) {
  constexpr double kTwoToThe63 = 9223372036854775808.0;
  const double size = value.toDouble();
  if (!(size > -kTwoToThe63 && size < kTwoToThe63)) return 0;
  return static_cast<qint64>(size);
}

// The top level's "forced", the build fields of "latest" and the release fields of its
// "release" object.
AppVersionInfo VersionFromJson(bool forced, const QJsonObject& latest, const QJsonObject& release) {
  AppVersionInfo version;
  version.setForced(forced);
  version.setName(latest.value("name").toString());
  version.setOs(latest.value("os").toString());
  version.setArchitecture(latest.value("architecture").toString());
  version.setAPackage(latest.value("package").toString());
  version.setBuildId(latest.value("build_id").toInt(0));
  version.setChannel(latest.value("channel").toString());
  version.setMd5(latest.value("md5").toString());
  version.setSha256(latest.value("sha256").toString());
  version.setDate(QDateTime::fromString(release.value("date").toString(), "yyyy-MM-dd"));
  version.setSize(PackageSize(release.value("size")));
  version.setTitle(release.value("title").toString());
  version.setContent(release.value("content").toString());
  version.setUrl(WithPackageExtension(release.value("url").toString(), version.getAPackage()));
  return version;
}

}  // namespace

AppUpdateInfo AppUpdateInfo::FromReply(const QJsonObject& reply) {
  AppUpdateInfo info;
  for (const QJsonValue& element : reply.value("events").toArray()) {
    info.putAppEvent(EventFromJson(element.toObject()));
  }
  const QJsonObject latest = reply.value("latest").toObject();
  if (reply.contains("latest") && latest.contains("release")) {
    info.setVersionInfo(VersionFromJson(reply.value("forced").toBool(false), latest,
                                        latest.value("release").toObject()));
  }
  return info;
}

bool ShouldOfferUpdate(const AppVersionInfo& version, int ignored_build_id) {
  if (version.getBuildId() <= kRunningBuildId) return false;
  return version.isForced() || version.getBuildId() != ignored_build_id;
}

}  // namespace cantiva
