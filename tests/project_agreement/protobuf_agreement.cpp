/*
 * Opens the same bytes twice, once with the reader's own parse and once from the model protobuf
 * parsed, and describes the first difference. Error codes are compared before songs, and songs by
 * the file bytes written back from them.
 */
#include "protobuf_agreement.h"

#include <memory>

#include "cantiva_model.pb.h"
#include "works/project/project_file_manager.h"

namespace cantiva {

std::optional<std::string> DisagreementWithProtobuf(const std::string& bytes) {
  const ProjectFileManager manager;
  WorksParseError error(WorksParseError::kNoError);
  const std::shared_ptr<Work> work = manager.ParseNewWorkFile(bytes, &error);
  proto::AppModel model;
  if (!model.ParseFromString(bytes)) {
    // Without a model there is nothing to build, so agreement here means no song and exactly the
    // parse-failed code.
    if (work || error.code() != WorksParseError::kProtoParseFailed) {
      return "protobuf refuses the file, the reader gives code " + std::to_string(error.code());
    }
    return std::nullopt;
  }
  WorksParseError expected_error(WorksParseError::kNoError);
  const std::shared_ptr<Work> expected =
      manager.ParseNewWorkFile(std::move(model), &expected_error, QString());
  if (error.code() != expected_error.code()) {
    return "the reader gives code " + std::to_string(error.code()) + " instead of " +
           std::to_string(expected_error.code());
  }
  const QString path = QStringLiteral("agreement.mela3");
  // Both songs are written under the same path, so the path cannot cause a difference. A null work
  // skips this, so two refusals with the same code agree.
  if (work && manager.WorkFileBytes(work, path) != manager.WorkFileBytes(expected, path)) {
    return std::string("the reader's song differs from the one protobuf parses");
  }
  return std::nullopt;
}

}  // namespace cantiva
