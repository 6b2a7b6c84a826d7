#pragma once

#include <QString>
#include <memory>

namespace cantiva {

// Where the account keeps its secrets (the music platform's token pair). Implementations
// never log, show or copy the values anywhere else. Safe to call from any thread.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // The stored value, or an empty text when there is none or it cannot be read.
  virtual QString Read(const QString& key) = 0;
  // False when the store refused the value.
  virtual bool Write(const QString& key, const QString& value) = 0;
  virtual void Erase(const QString& key) = 0;
};

// The desktop's secret service when one answers, otherwise a file in the configuration
// folder that only the owner can read.
std::shared_ptr<CredentialStore> MakeSystemCredentialStore();

}  // namespace cantiva
