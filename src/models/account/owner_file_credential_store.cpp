/*
 * Keeps key and value texts in one JSON object on disk. Each call takes the mutex and loads the
 * file afresh; a change is made on the loaded copy and saved whole. Holding the lock from load to
 * save keeps two threads from overwriting each other's change.
 */
#include "models/account/owner_file_credential_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QTemporaryFile>
#include <cstdio>

namespace cantiva {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

}  // namespace

OwnerFileCredentialStore::OwnerFileCredentialStore(QString path) : path_(std::move(path)) {}

QJsonObject OwnerFileCredentialStore::Load() const {
  QFile file(path_);
  // A file that is missing or does not parse reads as an empty set of entries.
  if (!file.open(QIODevice::ReadOnly)) return QJsonObject();
  return QJsonDocument::fromJson(file.readAll()).object();
}

bool OwnerFileCredentialStore::Save(const QJsonObject& entries) const {
  QDir().mkpath(QFileInfo(path_).absolutePath());
  // Created beside the target, because a rename cannot cross file systems.
  QTemporaryFile temp(path_ + ".XXXXXX");
  temp.setAutoRemove(true);
  // The permissions are narrowed before the first secret is written.
  if (!temp.open() || !temp.setPermissions(kOwnerOnly)) return false;
  const QByteArray content = QJsonDocument(entries).toJson(QJsonDocument::Compact);
  // Writes are buffered, so a full disk may show up only at the flush.
  if (temp.write(content) != content.size() || !temp.flush()) return false;
  temp.close();
  if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                  QFile::encodeName(path_).constData()) != 0) {
    return false;
  }
  // The temporary name is gone after the rename. On the failing paths above, auto-removal deletes
  // the leftover.
  temp.setAutoRemove(false);
  return true;
}

QString OwnerFileCredentialStore::Read(const QString& key) {
  QMutexLocker lock(&mutex_);
  return Load().value(key).toString();
}

bool OwnerFileCredentialStore::Write(const QString& key, const QString& value) {
  QMutexLocker lock(&mutex_);
  QJsonObject entries = Load();
  entries.insert(key, value);
  return Save(entries);
}

void OwnerFileCredentialStore::Erase(const QString& key) {
  QMutexLocker lock(&mutex_);
  QJsonObject entries = Load();
  // An absent key needs no rewrite of the file.
  if (!entries.contains(key)) return;
  entries.remove(key);
  Save(entries);
}

}  // namespace cantiva
