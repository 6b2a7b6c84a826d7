#pragma once

#include <glog/logging.h>

#include <sstream>

namespace audio {

// One info line naming an engine operation and its arguments: the name, then
// ", " + label + " " + value for each argument; written when the object dies.
class OperationLog {
 public:
  explicit OperationLog(const char* name) { line_ << name; }
  ~OperationLog() { LOG(INFO) << line_.str(); }
  OperationLog(const OperationLog&) = delete;
  OperationLog& operator=(const OperationLog&) = delete;

  template <typename Value>
  OperationLog& operator()(const char* label, const Value& value) {
    line_ << ", " << label << " " << value;
    return *this;
  }

 private:
  std::ostringstream line_;
};

}  // namespace audio
