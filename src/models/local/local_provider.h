#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "models/hub/model_provider_interface.h"

namespace cantiva {

// The user's settings in "setting.ini" and the project settings of earlier versions in
// "project_setting.ini", both in the configuration folder. Called synchronously from any
// thread: every operation holds its file's lock for the whole of entering its group,
// touching one key, leaving the group and, for PutData and PutProjData, the write to disk.
// A preference with a rule (models/local/setting_rules.h) that holds a value its rule does
// not allow reads as the rule's default, and the first such read of each key in a run logs a
// warning; the file keeps the value.
class LocalProvider : public ModelProviderInterface {
  Q_OBJECT

 public:
  LocalProvider();
  // Builds a store on two explicit files (tests).
  LocalProvider(const QString& settings_path, const QString& project_settings_path);
  ~LocalProvider() override;

  void PutData(const char* group, const char* key, const QVariant& value);
  QString GetQStrData(const char* group, const char* key, const QString& default_value);
  bool GetBoolData(const char* group, const char* key, bool default_value);
  int GetIntData(const char* group, const char* key, int default_value);
  double GetDoubleData(const char* group, const char* key, double default_value);
  QByteArray GetByteData(const char* group, const char* key, const QByteArray& default_value);
  QStringList GetQStrListData(const char* group, const char* key);
  QStringList CollectSinger(const QString& singer_id);
  void UnCollectSinger(const QString& singer_id);

  void PutProjData(const char* group, const char* key, const QVariant& value);
  QVariant GetProjData(const char* group, const char* key, const QVariant& default_value);
  void RemoveProjData(const char* group);

 public slots:
  void SlThreadInit() override {}

 private:
  struct Store {
    std::unique_ptr<QSettings> settings;
    QMutex mutex;
  };

  static QVariant Read(Store& store, const char* group, const char* key,
                       const QVariant& default_value);
  // A read of the settings file with the key's rule applied.
  QVariant ReadSetting(const char* group, const char* key, const QVariant& default_value);
  // True only the first time for each key.
  bool FirstReport(const char* group, const char* key);
  static void Write(Store& store, const char* group, const char* key, const QVariant& value,
                    bool sync);

  Store main_;
  Store project_;
  QMutex reported_mutex_;
  QSet<QString> reported_;
};

}  // namespace cantiva
