#include "models/account/keychain_credential_store.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QPointer>
#include <memory>

namespace cantiva {

namespace {

// What a finished job reported.
struct JobOutcome {
  bool done = false;
  QKeychain::Error error = QKeychain::OtherError;
  QString text;
};

// Runs |job| to its end on the calling thread and returns what it reported. The job lives
// on the heap and deletes itself once it finishes: when the program ends the wait early (its
// event loop is told to quit), the job may still call back later, and must find itself alive.
JobOutcome RunJob(QKeychain::Job* job) {
  auto outcome = std::make_shared<JobOutcome>();
  QEventLoop loop;
  QPointer<QEventLoop> waiting(&loop);
  job->setAutoDelete(true);
  QObject::connect(job, &QKeychain::Job::finished, job, [outcome, waiting](QKeychain::Job* ended) {
    outcome->done = true;
    outcome->error = ended->error();
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(ended)) {
      outcome->text = read->textData();
    }
    if (waiting) waiting->quit();
  });
  job->start();
  if (!outcome->done) loop.exec();
  return *outcome;
}

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : service_(std::move(service)) {}

bool KeychainCredentialStore::IsAvailable() {
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setKey("availability_probe");
  const QKeychain::Error error = RunJob(job).error;
  return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

QString KeychainCredentialStore::Read(const QString& key) {
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setKey(key);
  const JobOutcome outcome = RunJob(job);
  return outcome.error == QKeychain::NoError ? outcome.text : QString();
}

bool KeychainCredentialStore::Write(const QString& key, const QString& value) {
  auto* job = new QKeychain::WritePasswordJob(service_);
  job->setKey(key);
  job->setTextData(value);
  return RunJob(job).error == QKeychain::NoError;
}

void KeychainCredentialStore::Erase(const QString& key) {
  auto* job = new QKeychain::DeletePasswordJob(service_);
  job->setKey(key);
  RunJob(job);
}

}  // namespace cantiva
