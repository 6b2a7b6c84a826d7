#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace cantiva {

class MaterialData;

// Where a material lives on disk. The title and the address's suffix come from the service,
// so every path is made by PathUtils::FileInFolder: a name that would leave its folder gives
// an empty path, and such a material is never downloaded or counted as present.
namespace material_files {

// The material's own file: an accompaniment's audio ("beat") or a rhythm pattern's MIDI file.
QString MainFile(const MaterialData& record);
// A rhythm pattern's audition sample; empty for an accompaniment.
QString SampleFile(const MaterialData& record);
// What the audition plays: an accompaniment's file, a rhythm pattern's sample.
QString AuditionFile(const MaterialData& record);
// Every local file the material needs, each with the digest it must have.
QList<QPair<QString, QString>> RequiredFiles(const MaterialData& record);
bool IsAccompaniment(const MaterialData& record);

}  // namespace material_files

// What was last learnt of a local file: its size and modification time when it was hashed,
// and its digest.
struct FileStamp {
  qint64 size = -1;
  QDateTime modified;
  QString md5;
};

// The digests of the local files of the material rows. A file is hashed whole, once, and
// again only when its size or modification time changed since. Hash() may run on any
// thread; the rest is for the user-interface thread.
class MaterialFileDigests {
 public:
  // The stamps of those |paths| that exist, read now.
  static QHash<QString, FileStamp> Hash(const QStringList& paths);

  void Remember(const QHash<QString, FileStamp>& stamps);
  // True when the file at |path| exists and its digest equals |md5| exactly.
  bool Matches(const QString& path, const QString& md5);
  // True when every file the material needs is present with its digest.
  bool IsPresent(const MaterialData& record);

 private:
  QHash<QString, FileStamp> known_;
};

// Hashes |paths| on the global pool and gives the stamps to |then| on |context|'s thread;
// nothing runs when |context| is gone by then.
void HashOnPool(QObject* context, const QStringList& paths,
                std::function<void(const QHash<QString, FileStamp>&)> then);

}  // namespace cantiva
