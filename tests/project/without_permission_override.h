#pragma once

#include <functional>

namespace cantiva::test {

// Runs |action| on a thread of its own that file permissions hold for, even when the tests
// run as the superuser (who may otherwise write read-only files and read unreadable ones).
// False, with |action| not run, when that thread could not give up the override.
bool RunWithoutPermissionOverride(const std::function<void()>& action);

}  // namespace cantiva::test
