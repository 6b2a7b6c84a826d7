#pragma once

#include <QString>
#include <cstdint>
#include <exception>

namespace cantiva {

// The outcome of opening a song file. Readers throw it where a failure is found;
// ProjectFileManager catches it and copies the code into the caller's instance, so it never
// reaches the caller as an exception.
class WorksParseError : public std::exception {
 public:
  enum Code : int32_t {
    kNoError = 0,
    kFileNotExist = 1,
    kFileOpenFailed = 2,
    kJsonParseFailed = 3,
    kNoNote = 4,
    kProtoParseFailed = 5,
    kVersionMismatch = 6,
    kBpmInvalid = 7,
    kUnknown = 8,
  };

  explicit WorksParseError(int32_t code = kNoError) : code_(code) {}

  int32_t code() const { return code_; }
  void set_code(int32_t code) { code_ = code; }

  // The user text of the code; empty for a code outside 0 to 8.
  QString errorString() const;

 private:
  int32_t code_;
};

}  // namespace cantiva
