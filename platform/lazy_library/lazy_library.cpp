#include "lazy_library.h"

#include <dlfcn.h>

namespace lazy_library {

LazyLibrary::LazyLibrary(const char* soname) : soname_(soname) {
  // Every symbol at once: a missing one shows here, not as a crash at its first call.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    error_ = "cannot load " + soname_ + ": " + (reason != nullptr ? reason : "unknown error");
  }
}

void* LazyLibrary::Lookup(const char* name) {
  if (handle_ == nullptr) return nullptr;
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr && error_.empty()) {
    error_ = soname_ + " has no function " + name;
  }
  return address;
}

}  // namespace lazy_library
