#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/hub/model_provider_interface.h"
#include "models/resource/template_work_info.h"

namespace cantiva {

// Unpacks the template works compiled into the program into the template folder when they
// are missing or incomplete, and answers each request with the templates sorted for
// display. Runs on a thread of its own and keeps no state between requests.
class ResourceProvider : public ModelProviderInterface {
  Q_OBJECT

 public:
  static constexpr char kArchiveResource[] = ":/extra/template_projects_v2";

  ResourceProvider();
  // A provider on an explicit archive and template folder (tests).
  ResourceProvider(const QString& archive_resource, const QString& template_root);

  // Makes sure the archive is unpacked and reads the description; nothing when the
  // description is missing, not an array, or has an element without "name".
  std::optional<QList<std::shared_ptr<TemplateWorkInfo>>> LoadTemplateWorks() const;

 public slots:
  void SlThreadInit() override {}
  void SlLoadTemplateWorks();

 private:
  void UnpackIfIncomplete() const;

  QString archive_resource_;
  QString template_root_;
};

}  // namespace cantiva
