#pragma once

#include <memory>
#include <new>
#include <utility>

#include "works/bean/work.h"
#include "works/project/works_parse_error.h"

namespace cantiva {

// Runs a reader that throws WorksParseError where it finds a failure, and turns the throw
// into what callers of ProjectFileManager see: an empty song and the code in |error|. Memory
// running out while a (bounded) song is built is reported as the unknown error rather than
// ending the program.
template <typename Reader>
std::shared_ptr<Work> GuardedRead(WorksParseError* error, Reader&& reader) {
  try {
    return std::forward<Reader>(reader)();
  } catch (const WorksParseError& failure) {
    if (error != nullptr) {
      error->set_code(failure.code());
      error->set_detail(failure.detail());
    }
  } catch (const std::bad_alloc&) {
    if (error != nullptr) error->set_code(WorksParseError::kUnknown);
  }
  return nullptr;
}

}  // namespace cantiva
