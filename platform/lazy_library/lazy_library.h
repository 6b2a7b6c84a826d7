#pragma once

#include <string>

namespace lazy_library {

// A shared library opened by name at run time, and the functions looked up in it. The library
// stays loaded until the process ends: the function pointers taken from it are kept in tables
// that live as long.
class LazyLibrary {
 public:
  // Opens `soname` with its symbols kept local; error() says why when that fails.
  explicit LazyLibrary(const char* soname);

  bool loaded() const { return handle_ != nullptr; }
  // Empty while every open and lookup succeeded; otherwise the first failure.
  const std::string& error() const { return error_; }

  // Stores the address of function `name` in `slot`, which must have the function's own type
  // (declare it with decltype of the function); a missing function leaves the slot null and sets
  // error().
  template <typename Function>
  void Bind(Function*& slot, const char* name) {
    slot = reinterpret_cast<Function*>(Lookup(name));
  }

 private:
  void* Lookup(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace lazy_library
