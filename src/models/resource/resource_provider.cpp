/*
 * Serves template works from an archive built into the program. A request signal from the hub
 * leads to a check of the unpacked files, a fresh extraction if needed, and a read of the JSON
 * description into a sorted list that goes back through the hub. The disk is checked again on each
 * request, so files deleted in between are restored. When the description cannot be used, no reply
 * is sent.
 */
#include "models/resource/resource_provider.h"

#include <JlCompress.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCodec>
#include <algorithm>

#include "models/hub/model_provider.h"
#include "util/path_utils.h"

namespace cantiva {

namespace {

constexpr char kArchiveCopy[] = "template_projects_v2.zip";
constexpr char kUnpackedFolder[] = "template_projects_v2";
constexpr char kDescription[] = "template_projects_v2_config.json";
// Leaves out the "." and ".." entries, so a scan sees real content only.
constexpr auto kEntryFilter = QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot;

// A value that is not an array gives an empty list. An element that is not a string becomes an
// empty text, so the number of elements is kept.
QStringList TextList(const QJsonValue& value) {
  QStringList texts;
  for (const QJsonValue& element : value.toArray()) texts.append(element.toString());
  return texts;
}

// The first ".mela3" file of the folder in name order, ignoring case.
QString FirstProjectFile(const QDir& folder) {
  const QFileInfoList entries = folder.entryInfoList(kEntryFilter, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& entry : entries) {
    // The suffix must be in lower case although the sorting ignores case: "Song.MELA3" is passed
    // over.
    if (entry.fileName().endsWith(".mela3", Qt::CaseSensitive)) return entry.absoluteFilePath();
  }
  return QString();
}

// True when an entry of the archive (a template folder, a file in it or the description) is
// absent under the root it unpacks into.
bool AnyArchiveEntryMissing(const QString& archive_path, const QString& root) {
  QFile archive(archive_path);
  const QStringList names = JlCompress::getFileList(&archive);
  // An archive that lists nothing counts as incomplete, which sends the caller to a new
  // extraction.
  if (names.isEmpty()) return true;
  return std::any_of(names.cbegin(), names.cend(), [&root](const QString& name) {
    // Only existence is tested, so a file edited in place does not trigger unpacking. An entry
    // "a/b" is looked for at root/a/b.
    return !QFileInfo::exists(root + "/" + name);
  });
}

}  // namespace

ResourceProvider::ResourceProvider()
    : ResourceProvider(kArchiveResource, PathUtils::GetTemplateProjPath()) {}

ResourceProvider::ResourceProvider(const QString& archive_resource, const QString& template_root)
    : archive_resource_(archive_resource), template_root_(template_root) {
  // Connected while the provider is created, so that no request emitted after the hub's
  // Init() has returned is lost; it waits in the queue until the provider's thread runs.
  connect(ModelProvider::instance(), &ModelProvider::SnReqLoadTemplateWorksByResource, this,
          &ResourceProvider::SlLoadTemplateWorks);
}

void ResourceProvider::SlLoadTemplateWorks() {
  // An empty list still counts as a result and is sent; only nullopt stays silent.
  if (auto works = LoadTemplateWorks()) {
    emit ModelProvider::instance()->SnRepLoadTemplateWorksSuccessByResource(*works);
  }
}

// The archive copy serves as a sign of an earlier unpacking: both it and every archive entry must
// exist for the work to be skipped. Otherwise the old folder and copy are removed, so leftovers do
// not mix with the new files.
void ResourceProvider::UnpackIfIncomplete() const {
  const QString archive_copy = template_root_ + "/" + kArchiveCopy;
  QDir unpacked(template_root_ + "/" + kUnpackedFolder);
  if (QFile::exists(archive_copy) && !AnyArchiveEntryMissing(archive_resource_, template_root_)) {
    return;
  }
  if (unpacked.exists()) unpacked.removeRecursively();
  if (QFile::exists(archive_copy)) {
    // A file copied out of Qt resources is read-only, and some platforms refuse to delete such a
    // file, so write permission is added first.
    QFile::setPermissions(archive_copy, QFile::permissions(archive_copy) | QFile::WriteOwner |
                                            QFile::WriteUser | QFile::WriteGroup |
                                            QFile::WriteOther);
    QFile::remove(archive_copy);
  }
  // QFile::copy neither creates folders nor overwrites an existing file, hence the mkpath here and
  // the removal above.
  QDir().mkpath(template_root_);
  QFile::copy(archive_resource_, archive_copy);
  JlCompress::extractDir(archive_copy, QTextCodec::codecForName("UTF-8"),
                         QDir(template_root_).absolutePath());
}

std::optional<QList<std::shared_ptr<TemplateWorkInfo>>> ResourceProvider::LoadTemplateWorks()
    const {
  UnpackIfIncomplete();
  const QDir unpacked(template_root_ + "/" + kUnpackedFolder);
  QFile description(unpacked.filePath(kDescription));
  if (!description.open(QIODevice::ReadOnly)) return std::nullopt;
  const QJsonDocument document = QJsonDocument::fromJson(description.readAll());
  if (!document.isArray()) return std::nullopt;
  QList<std::shared_ptr<TemplateWorkInfo>> works;
  for (const QJsonValue& value : document.array()) {
    const QJsonObject element = value.toObject();
    // A malformed element rejects the whole description, and one that is not an object fails here
    // too. The checks below merely skip the single template.
    if (!element.contains("name")) return std::nullopt;
    const QString name = element.value("name").toString();
    // The name comes from a file on disk and is checked before it becomes part of a path.
    if (!PathUtils::IsSafeFileName(name)) continue;
    const QDir folder(unpacked.filePath(name));
    if (!folder.exists()) continue;
    const QString project = FirstProjectFile(folder);
    if (project.isEmpty()) continue;
    auto work = std::make_shared<TemplateWorkInfo>();
    work->set_file_path(project);
    // toInt falls back to 0 for a missing value, a string or a number with a fraction, so 12.5
    // reads as 0.
    work->set_duration(element.value("duration").toInt(0));
    work->set_sort(element.value("sort").toInt(0));
    work->set_singers(TextList(element.value("singers")));
    work->set_styles(TextList(element.value("styles")));
    works.append(work);
  }
  // Lower sort values come first. std::sort is not stable, so templates with equal values may
  // appear in either order.
  std::sort(works.begin(), works.end(),
            [](const auto& a, const auto& b) { return a->get_sort() < b->get_sort(); });
  return works;
}

}  // namespace cantiva
