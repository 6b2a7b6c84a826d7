#include "models/account/keychain_credential_store.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace cantiva {

namespace {

// Runs the job to its end on the calling thread and returns its error code.
QKeychain::Error RunJob(QKeychain::Job& job) {
  job.setAutoDelete(false);
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  job.start();
  loop.exec();
  return job.error();
}

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : service_(std::move(service)) {}

bool KeychainCredentialStore::IsAvailable() {
  QKeychain::ReadPasswordJob job(service_);
  job.setKey("availability_probe");
  const QKeychain::Error error = RunJob(job);
  return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

QString KeychainCredentialStore::Read(const QString& key) {
  QKeychain::ReadPasswordJob job(service_);
  job.setKey(key);
  return RunJob(job) == QKeychain::NoError ? job.textData() : QString();
}

bool KeychainCredentialStore::Write(const QString& key, const QString& value) {
  QKeychain::WritePasswordJob job(service_);
  job.setKey(key);
  job.setTextData(value);
  return RunJob(job) == QKeychain::NoError;
}

void KeychainCredentialStore::Erase(const QString& key) {
  QKeychain::DeletePasswordJob job(service_);
  job.setKey(key);
  RunJob(job);
}

}  // namespace cantiva
