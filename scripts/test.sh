#!/usr/bin/env bash
# Installs what is missing, then runs three stages, each even when an earlier one failed:
#   1. ci preset (AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer, warnings as
#      errors, build/ci): builds everything and runs every test;
#   2. tsan preset (ThreadSanitizer, build/tsan): builds the suites marked as using threads
#      and runs them;
#   3. fuzz preset (clang, build/fuzz): scripts/fuzz.sh runs each fuzz target briefly.
# Exits non-zero when any stage failed. CANTIVA_JOBS sets the build and test parallelism.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh || exit 1
jobs=${CANTIVA_JOBS:-$(nproc)}
failed=()

run_stage() {
  local name=$1
  shift
  echo "== $name"
  if ! "$@"; then
    echo "== $name failed"
    failed+=("$name")
  fi
}

ci_suite() {
  cmake --preset ci && cmake --build --preset ci -j "$jobs" && ctest --preset ci -j "$jobs"
}

tsan_suites() {
  cmake --preset tsan &&
    cmake --build --preset tsan -j "$jobs" --target cantiva_threaded_tests &&
    ctest --preset tsan -j "$jobs"
}

run_stage "ci suite" ci_suite
run_stage "tsan suites" tsan_suites
run_stage "fuzz targets" scripts/fuzz.sh

if [ ${#failed[@]} -ne 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all stages passed"
