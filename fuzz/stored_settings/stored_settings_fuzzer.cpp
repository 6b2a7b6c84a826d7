// Writes arbitrary bytes as "setting.ini" and as the credentials file, then reads them as the
// program does: settings of each type it reads, the favourite singers' list, the legacy project
// settings, and the stored tokens.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "models/account/owner_file_credential_store.h"
#include "models/local/local_provider.h"
#include "models/local/setting_keys.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

// WriteOnly truncates, so the file holds exactly the input. The QFile closes on return, which
// flushes the bytes before a reader opens the path.
void WriteAll(const QString& path, const uint8_t* data, size_t size) {
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly));
  Require(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
          static_cast<qint64>(size));
}

// The values read are dropped, so only a crash or a sanitizer report counts here. The calls ask
// for different types, which sends the same bytes through different conversions.
void ReadSettings(const QString& main, const QString& project) {
  namespace s = cantiva::settings;
  cantiva::LocalProvider local(main, project);
  local.GetQStrData(s::kGroupCrashWithLog, s::kLatestCrashDumpId, QString());
  local.GetIntData(s::kGroupCrashWithLog, s::kLatestCrashWorkId, 0);
  local.GetBoolData(s::kGroupAppSetting, s::kAppSettingIsFirstStart, true);
  local.GetDoubleData(s::kGroupPreferences, s::kPreferencesTempoTrack, 120.0);
  local.GetByteData(s::kGroupPreferences, s::kPreferencesGeometry, QByteArray());
  local.GetQStrListData(s::kGroupSinger, s::kSingerCollect);
  // Comes after the list read, so that read sees the input's own list and not anything this call
  // may change.
  local.CollectSinger(QStringLiteral("singer"));
  local.GetProjData(s::kGroupPreferences, s::kPreferencesExportWorkPath, QVariant());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A new folder for each input keeps one run's files from reaching the next; its destructor
  // removes them.
  QTemporaryDir folder;
  Require(folder.isValid());
  const QString main = folder.filePath("setting.ini");
  const QString project = folder.filePath("project_setting.ini");
  const QString secrets = folder.filePath("credentials.json");
  // All three files are written before the provider or the store is constructed, so both meet the
  // input from the start.
  for (const QString& path : {main, project, secrets}) WriteAll(path, data, size);
  ReadSettings(main, project);
  cantiva::OwnerFileCredentialStore store(secrets);
  store.Read(QString::fromUtf8(cantiva::settings::kAccountTunevaleAccessToken));
  store.Read(QString::fromUtf8(cantiva::settings::kAccountTunevaleRefreshToken));
  return 0;
}
