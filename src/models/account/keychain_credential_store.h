#pragma once

#include <QString>

#include "models/account/credential_store.h"

namespace cantiva {

// The desktop's secret service through QtKeychain, entries filed under one service name.
// Each call waits for its job in a local event loop, so the calling thread keeps serving
// events meanwhile.
class KeychainCredentialStore : public CredentialStore {
 public:
  explicit KeychainCredentialStore(QString service);

  // True when a secret service answers (a read of an absent entry counts as an answer).
  bool IsAvailable();

  QString Read(const QString& key) override;
  bool Write(const QString& key, const QString& value) override;
  void Erase(const QString& key) override;

 private:
  QString service_;
};

}  // namespace cantiva
