/*
 * Keeps settings in two INI files, each a QSettings object paired with its own mutex, so calls may
 * come from several threads and work on one file does not block the other. Scalar reads of the
 * main file pass through ReadSetting, which checks the stored value against its rule; byte arrays,
 * lists and project data are read unchecked. PutData and PutProjData sync to disk before
 * returning, while the singer list and group removal leave the writing to QSettings.
 */
#include "models/local/local_provider.h"

#include <QMutexLocker>

#include "models/local/setting_keys.h"
#include "models/local/setting_rules.h"
#include "models/util/model_log.h"
#include "util/path_utils.h"

namespace cantiva {

namespace {

// Enough of a rejected value to recognise it in the log.
constexpr int kLoggedValueLength = 64;

QString InConfigFolder(const char* file_name) {
  return PathUtils::GetConfigFilePath() + "/" + QString::fromUtf8(file_name);
}

// The same "group/key" form QSettings uses for an entry; here it serves the log text and the set
// of reported settings.
QString GroupKey(const char* group, const char* key) {
  return QString::fromUtf8(group) + "/" + QString::fromUtf8(key);
}

}  // namespace

LocalProvider::LocalProvider()
    : LocalProvider(InConfigFolder("setting.ini"), InConfigFolder("project_setting.ini")) {}

LocalProvider::LocalProvider(const QString& settings_path, const QString& project_settings_path) {
  main_.settings = std::make_unique<QSettings>(settings_path, QSettings::IniFormat);
  project_.settings = std::make_unique<QSettings>(project_settings_path, QSettings::IniFormat);
}

LocalProvider::~LocalProvider() = default;

// beginGroup changes state inside the shared QSettings object, so the lock must span the whole
// sequence. Otherwise two threads entering groups "a" and "b" could end up reading "a/b/key".
QVariant LocalProvider::Read(Store& store, const char* group, const char* key,
                             const QVariant& default_value) {
  QMutexLocker lock(&store.mutex);
  store.settings->beginGroup(QString::fromUtf8(group));
  QVariant value = store.settings->value(QString::fromUtf8(key), default_value);
  store.settings->endGroup();
  return value;
}

// A missing key gives the caller's default, but a stored value the rule rejects gives the rule's
// own default, which may differ. A setting without a rule is returned as stored.
QVariant LocalProvider::ReadSetting(const char* group, const char* key,
                                    const QVariant& default_value) {
  // Reading with an invalid variant as the default is what tells a missing key from a stored
  // value.
  const QVariant value = Read(main_, group, key, QVariant());
  if (!value.isValid()) return default_value;
  const settings::SettingRule* rule = settings::FindSettingRule(group, key);
  if (rule == nullptr || rule->allows(value)) return value;
  if (FirstReport(group, key)) {
    MODEL_LOG(WARNING, LOG_CAT_APP) << "设置值无效，改用默认值：" << GroupKey(group, key) << "=\""
                                    << value.toString().left(kLoggedValueLength) << "\"，默认值 "
                                    << rule->default_value.toString();
  }
  return rule->default_value;
}

// Test and insert happen under one lock, so of several threads meeting the same bad setting just
// one logs it. A later bad value under the same key is not logged again.
bool LocalProvider::FirstReport(const char* group, const char* key) {
  QMutexLocker lock(&reported_mutex_);
  const QString name = GroupKey(group, key);
  if (reported_.contains(name)) return false;
  reported_.insert(name);
  return true;
}

// With sync set, the file is updated while the mutex is still held, so writes from this store
// reach it one after another.
void LocalProvider::Write(Store& store, const char* group, const char* key, const QVariant& value,
                          bool sync) {
  QMutexLocker lock(&store.mutex);
  store.settings->beginGroup(QString::fromUtf8(group));
  store.settings->setValue(QString::fromUtf8(key), value);
  store.settings->endGroup();
  if (sync) store.settings->sync();
}

void LocalProvider::PutData(const char* group, const char* key, const QVariant& value) {
  Write(main_, group, key, value, true);
}

QString LocalProvider::GetQStrData(const char* group, const char* key,
                                   const QString& default_value) {
  return ReadSetting(group, key, default_value).toString();
}

// Values loaded from an INI file are text: toBool takes "", "0" and "false" as false and other
// text as true.
bool LocalProvider::GetBoolData(const char* group, const char* key, bool default_value) {
  return ReadSetting(group, key, default_value).toBool();
}

// The default covers only a missing key. If "abc" is stored and no rule rejects it, toInt gives 0.
int LocalProvider::GetIntData(const char* group, const char* key, int default_value) {
  return ReadSetting(group, key, default_value).toInt();
}

double LocalProvider::GetDoubleData(const char* group, const char* key, double default_value) {
  return ReadSetting(group, key, default_value).toDouble();
}

QByteArray LocalProvider::GetByteData(const char* group, const char* key,
                                      const QByteArray& default_value) {
  return Read(main_, group, key, default_value).toByteArray();
}

QStringList LocalProvider::GetQStrListData(const char* group, const char* key) {
  return Read(main_, group, key, QStringList()).toStringList();
}

// Reads, changes and writes the list under one lock; going through Read and Write would let
// another thread's change slip in between and be lost. Ids differing only in case count as
// different singers.
QStringList LocalProvider::CollectSinger(const QString& singer_id) {
  QMutexLocker lock(&main_.mutex);
  main_.settings->beginGroup(settings::kGroupSinger);
  QStringList list = main_.settings->value(settings::kSingerCollect).toStringList();
  if (!list.contains(singer_id, Qt::CaseSensitive)) list.append(singer_id);
  main_.settings->setValue(settings::kSingerCollect, list);
  main_.settings->endGroup();
  return list;
}

void LocalProvider::UnCollectSinger(const QString& singer_id) {
  QMutexLocker lock(&main_.mutex);
  main_.settings->beginGroup(settings::kGroupSinger);
  QStringList list = main_.settings->value(settings::kSingerCollect).toStringList();
  // Removing one match is enough because CollectSinger adds no duplicates; an absent id leaves the
  // list unchanged.
  list.removeOne(singer_id);
  main_.settings->setValue(settings::kSingerCollect, list);
  main_.settings->endGroup();
}

void LocalProvider::PutProjData(const char* group, const char* key, const QVariant& value) {
  Write(project_, group, key, value, true);
}

QVariant LocalProvider::GetProjData(const char* group, const char* key,
                                    const QVariant& default_value) {
  return Read(project_, group, key, default_value);
}

// Removes the group with all keys below it. The name must not be empty, since QSettings would then
// clear every entry in the file.
void LocalProvider::RemoveProjData(const char* group) {
  QMutexLocker lock(&project_.mutex);
  project_.settings->remove(QString::fromUtf8(group));
}

}  // namespace cantiva
