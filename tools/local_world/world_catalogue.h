#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// What the local world holds besides its keys: the files the service serves and the
// service's configuration that names them.
namespace cantiva::local_world {

// A file served under /files/, by its plain name.
struct WorldFile {
  QString name;
  QByteArray bytes;
};

// The local account's secrets, fresh for every world.
struct AccountTokens {
  QString platform_access;
  QString platform_refresh;
  QString service_access;
  QString service_refresh;
  QString anonymous_access;
};

struct WorldCatalogue {
  QList<WorldFile> files;
  // The application service's configuration; file addresses begin "${service}", which the
  // service replaces with its own address.
  QJsonObject config;
};

// The configuration names |public_key_file| and |files_dir| relative to its own folder.
WorldCatalogue BuildCatalogue(const AccountTokens& tokens, const QString& public_key_file,
                              const QString& files_dir);

}  // namespace cantiva::local_world
