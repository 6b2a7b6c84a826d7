#include <QDebug>
#include <QString>

#include "brisk/brisk_stream.h"
#include "brisk/cv_app_model.h"
#include "works/project/guarded_read.h"
#include "works/project/legacy_project_mapping.h"
#include "works/project/project_count_limits.h"
#include "works/project/project_file_manager.h"

namespace cantiva {

namespace {

const char kMagic[] = "MELA";

}  // namespace

// A legacy file is two length-prefixed strings, the magic and a format version that tells
// nothing we need, then the stream of the legacy model. Bytes that are not such a file are
// reported as a format error, so the caller never reads a failure as success.
std::shared_ptr<Work> ProjectFileManager::Parse(const QByteArray& bytes,
                                                WorksParseError* error) const {
  auto work = GuardedRead(error, [&]() -> std::shared_ptr<Work> {
    QByteArray data = bytes;
    Brisk::BriskStream stream(&data, QIODeviceBase::ReadOnly);
    QString magic;
    QString version;
    stream >> magic >> version;
    if (stream.status() != QDataStream::Ok || magic != QLatin1String(kMagic)) {
      qDebug() << "Failed to read version";
      throw WorksParseError(WorksParseError::kProtoParseFailed);
    }
    Brisk::CvAppModel model;
    stream >> model;
    if (stream.status() != QDataStream::Ok) {
      qDebug() << "Failed to parse content";
      throw WorksParseError(WorksParseError::kProtoParseFailed);
    }
    qDebug() << "Successfully load file";
    auto built = WorkFromLegacyModel(model);
    if (built) CheckSongCounts(*built);
    return built;
  });
  if (work && error != nullptr) error->set_code(WorksParseError::kNoError);
  return work;
}

}  // namespace cantiva
