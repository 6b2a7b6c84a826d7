#pragma once

#include <memory>
#include <string>

#include "works/bean/work.h"
#include "works/project/project_file_manager.h"

namespace cantiva::fuzz {

// Damaged input is reported by glog and by the protobuf library on almost every run; the
// fuzzer only looks for crashes and broken round trips.
void SilenceLibraryLogs();

// The bytes a save of |work| writes; aborts when they do not open again into |reopened|.
std::string SaveAndReopen(const ProjectFileManager& manager, const std::shared_ptr<Work>& work,
                          std::shared_ptr<Work>* reopened);

}  // namespace cantiva::fuzz
