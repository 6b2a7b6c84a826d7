#include <QDebug>

#include "works/project/project_file_manager.h"

namespace cantiva {

// Legacy projects are not decoded yet: such a file is reported as one that cannot be opened.
std::shared_ptr<Work> ProjectFileManager::Parse(const QByteArray& bytes,
                                                WorksParseError* error) const {
  qWarning() << "Legacy project files cannot be opened yet:" << bytes.size() << "bytes";
  if (error != nullptr) error->set_code(WorksParseError::kFileOpenFailed);
  return nullptr;
}

}  // namespace cantiva
