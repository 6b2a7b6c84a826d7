/*
 * Makes a uniquely named folder and points the process environment at subfolders of it,
 * overwriting earlier values. Create() has to run before code that looks up these paths; the
 * destructor deletes the tree but leaves the variables set.
 */
#include "test_environment.h"

#include <QDir>
#include <cstdlib>
#include <string>

namespace cantiva::test {

namespace {

void SetFolder(const char* variable, const QString& path) {
  QDir().mkpath(path);
  setenv(variable, QDir::toNativeSeparators(path).toLocal8Bit().constData(), 1);
}

}  // namespace

std::unique_ptr<TestEnvironment> TestEnvironment::Create() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/cantiva-test-XXXXXX";
  // mkdtemp replaces the six X characters in place, so the string holds the real path only after
  // this call.
  if (mkdtemp(pattern.data()) == nullptr) return nullptr;
  const QString root = QString::fromLocal8Bit(pattern.c_str());
  SetFolder("TMPDIR", root + "/tmp");
  SetFolder("HOME", root + "/home");
  SetFolder("XDG_CONFIG_HOME", root + "/home/.config");
  SetFolder("XDG_DATA_HOME", root + "/home/.local/share");
  SetFolder("XDG_CACHE_HOME", root + "/home/.cache");
  SetFolder("XDG_STATE_HOME", root + "/home/.local/state");
  SetFolder("XDG_RUNTIME_DIR", root + "/runtime");
  // The XDG rules require a runtime folder that only its owner can access.
  QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return std::unique_ptr<TestEnvironment>(new TestEnvironment(root));
}

TestEnvironment::~TestEnvironment() { QDir(root_).removeRecursively(); }

}  // namespace cantiva::test
