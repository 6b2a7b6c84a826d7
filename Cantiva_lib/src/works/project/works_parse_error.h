#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <utility>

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
  // A failure with the user text that says what exactly was wrong, such as a count over a
  // limit.
  WorksParseError(int32_t code, QString detail) : code_(code), detail_(std::move(detail)) {}

  int32_t code() const { return code_; }
  void set_code(int32_t code) { code_ = code; }
  // What exactly was wrong, for the user; empty when the code says all.
  const QString& detail() const { return detail_; }
  void set_detail(const QString& detail) { detail_ = detail; }

  // The user text of the code; empty for a code outside 0 to 8.
  QString errorString() const;

 private:
  int32_t code_;
  QString detail_;
};

}  // namespace cantiva
