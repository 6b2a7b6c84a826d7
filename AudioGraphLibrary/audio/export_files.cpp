/*
 * Stages export files under temporary names, then moves them over their targets or deletes them.
 * The caller writes to the path that stage returns and calls commit on success; discard, which the
 * destructor also runs, removes what is still staged. Each temporary path stays registered with
 * interrupted_files from staging until it has been moved or removed.
 */
#include "audio/export_files.h"

#include <glog/logging.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "audio/interrupted_files.h"

namespace audio {

namespace {

std::atomic<unsigned> stagedCount{0};

void removeQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

ExportFiles::~ExportFiles() { discard(); }

std::string ExportFiles::stage(const std::string& target) {
  const std::filesystem::path path(target);
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return target;
  }
  // Hidden, unique to this process and export, and ending in the target's own extension.
  const std::string name = "." + path.filename().string() + "." + std::to_string(getpid()) + "-" +
                           std::to_string(stagedCount.fetch_add(1)) + ".partial" +
                           path.extension().string();
  // For song.wav in process 812 with the counter at 0, the name is .song.wav.812-0.partial.wav.
  std::string temporary = (path.parent_path() / name).string();
  // Registered before the path is handed out, so the caller cannot create the file unregistered.
  interrupted_files::add(temporary);
  staged_.emplace_back(temporary, target);
  return temporary;
}

bool ExportFiles::commit() {
  bool all = true;
  for (const auto& [temporary, target] : staged_) {
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
      LOG(ERROR) << "Move " << temporary << " to " << target << " failed, " << error.message();
      removeQuietly(temporary);
      // The loop goes on, so one failed move does not keep the other files from their targets.
      all = false;
    }
    interrupted_files::remove(temporary);
  }
  // Leaves nothing for the destructor's discard to delete.
  staged_.clear();
  return all;
}

void ExportFiles::discard() {
  for (const auto& file : staged_) {
    removeQuietly(file.first);
    interrupted_files::remove(file.first);
  }
  staged_.clear();
}

}  // namespace audio
