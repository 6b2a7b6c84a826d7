#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "privileged_runner/privileged_mover.h"

namespace cantiva::test {

// One entry of a package made by a test: a folder (name ends with "/"), a file, or a link to
// |bytes|.
struct PackageEntry {
  QString name;
  QByteArray bytes;
  bool link = false;
};

// Writes a ZIP package of |entries| in that order at |path|; false when it could not.
bool WritePackage(const QString& path, const QList<PackageEntry>& entries);

// A good package: the bundle folder, its Contents folder, an Info file holding |info| and the
// plug-in binary for this platform (last).
QList<PackageEntry> BundleEntries(const QByteArray& info);
// The bundle's plug-in binary for this platform.
PackageEntry PluginBinaryEntry();

// A mover that follows a script. Each call takes the next reply (success at once when none is
// left), notes what it was asked and what it saw, and answers on the user-interface clock after
// the reply's delay, doing the removal or move itself when the reply is a success.
class ScriptedMover : public privileged_runner::PrivilegedMover {
 public:
  struct Reply {
    int status = privileged_runner::kStepSucceeded;
    int after_ms = 0;
    bool never = false;
  };

  explicit ScriptedMover(QString kept_copy) : kept_copy_(std::move(kept_copy)) {}

  void Remove(const QString& target, QObject* context,
              privileged_runner::StepAnswer answer) override;
  void Move(const QString& source, const QString& target, QObject* context,
            privileged_runner::StepAnswer answer) override;

  QList<Reply> replies;
  // "remove TARGET" or "move SOURCE -> TARGET".
  QStringList calls;
  // At each move: whether the kept copy existed, and the permissions of the folder that holds
  // the unpacked bundle's folder.
  QList<bool> kept_copy_at_move;
  QList<QFile::Permissions> private_folder_modes;

 private:
  void Answer(QObject* context, privileged_runner::StepAnswer answer,
              const std::function<bool()>& perform);

  QString kept_copy_;
};

}  // namespace cantiva::test
