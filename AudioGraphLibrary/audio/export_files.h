#pragma once

#include <string>
#include <utility>
#include <vector>

namespace audio {

// The files of one export, written whole or not at all. Each file is written under a temporary
// name in its target's folder (same extension, so the encoder picks the same format) and moved
// over the target only when the export has completed; an export that is cancelled or fails
// removes its temporary files and leaves whatever was at the targets untouched.
class ExportFiles {
 public:
  ExportFiles() = default;
  ~ExportFiles();
  ExportFiles(const ExportFiles&) = delete;
  ExportFiles& operator=(const ExportFiles&) = delete;

  // The temporary path to write instead of `target`. A target that exists and is no regular
  // file (a device, a pipe) is written in place: a rename would replace the node itself.
  std::string stage(const std::string& target);
  // Moves every staged file over its target; false (with an error log) when one cannot be.
  bool commit();
  // Removes every staged file.
  void discard();

 private:
  // (temporary, target)
  std::vector<std::pair<std::string, std::string>> staged_;
};

}  // namespace audio
