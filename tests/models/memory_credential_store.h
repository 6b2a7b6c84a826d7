#pragma once

#include <QMap>
#include <QString>

#include "models/account/credential_store.h"

namespace cantiva::test {

// A credential store in memory; |refuse_writes| makes every write fail.
class MemoryCredentialStore : public CredentialStore {
 public:
  QString Read(const QString& key) override { return entries.value(key); }
  bool Write(const QString& key, const QString& value) override {
    if (refuse_writes) return false;
    entries.insert(key, value);
    return true;
  }
  void Erase(const QString& key) override { entries.remove(key); }

  QMap<QString, QString> entries;
  bool refuse_writes = false;
};

}  // namespace cantiva::test
