#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QString>

#include "models/account/credential_store.h"

namespace cantiva {

// Secrets in one JSON file that only its owner may read or write, for desktops without a
// secret service. Every change rewrites the whole file through a temporary file created
// owner-only and renamed into place, so the file is never left half written.
class OwnerFileCredentialStore : public CredentialStore {
 public:
  explicit OwnerFileCredentialStore(QString path);

  QString Read(const QString& key) override;
  bool Write(const QString& key, const QString& value) override;
  void Erase(const QString& key) override;

 private:
  QJsonObject Load() const;
  bool Save(const QJsonObject& entries) const;

  QString path_;
  QMutex mutex_;
};

}  // namespace cantiva
