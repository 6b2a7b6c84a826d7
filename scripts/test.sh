#!/usr/bin/env bash
# Installs what is missing, checks the formatting of the project's sources (scripts/check-format.sh),
# then runs three stages, each even when an earlier one failed:
#   1. ci preset (AddressSanitizer, UndefinedBehaviorSanitizer, LeakSanitizer, warnings as
#      errors, build/ci): builds everything and runs every test;
#   2. tsan preset (ThreadSanitizer, build/tsan): builds the suites marked as using threads
#      and runs them;
#   3. fuzz preset (clang, build/fuzz): scripts/fuzz.sh runs each fuzz target briefly.
# Exits non-zero when any stage failed. CANTIVA_JOBS sets the build and test parallelism;
# CANTIVA_DROP_BUILDS=1 (the CI entry point sets it) removes the ci and tsan build trees once
# their tests ran, since the three trees together need more disk than a small machine has.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh || exit 1
jobs=${CANTIVA_JOBS:-$(nproc)}
failed=()
test_logs=$(mktemp -d)
trap 'rm -rf "$test_logs"' EXIT

run_stage() {
  local name=$1
  shift
  echo "== $name"
  if ! "$@"; then
    echo "== $name failed"
    failed+=("$name")
  fi
}

# Runs ctest and keeps its output, so that the failures can be repeated at the very end,
# where a log cut to its last lines still shows them.
ctest_logged() {
  local log=$1
  shift
  ctest "$@" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

ci_suite() {
  cmake --preset ci && cmake --build --preset ci -j "$jobs" &&
    ctest_logged "$test_logs/ci" --preset ci -j "$jobs"
}

tsan_suites() {
  cmake --preset tsan &&
    cmake --build --preset tsan -j "$jobs" --target cantiva_threaded_tests &&
    ctest_logged "$test_logs/tsan" --preset tsan -j "$jobs"
}

# Prints each failed test's result line and the first lines of its output, without the
# lines of the cases that passed, the informational log lines and repeats of a line.
print_failed_tests() {
  local log
  for log in "$test_logs"/*; do
    [ -f "$log" ] || continue
    awk -v stage="$(basename "$log")" '
      /^ *[0-9]+\/[0-9]+ Test +#/ { inside = ($0 ~ /\*\*\*|Failed|Not Run/); lines = 0
                                     if (inside) print "-- " stage ": " $0; next }
      /^\[ +(RUN|OK) +\]|^\[(-|=)+\]|^I[0-9]+ [0-9][0-9]:/ { next }
      $0 == previous { next }
      { previous = $0 }
      inside && lines < 80 { print; lines++ }
    ' "$log"
  done
}

drop_build() {
  if [ -n "${CANTIVA_DROP_BUILDS:-}" ]; then rm -rf "build/$1"; fi
}

run_stage "formatting" scripts/check-format.sh
run_stage "ci suite" ci_suite
drop_build ci
run_stage "tsan suites" tsan_suites
drop_build tsan
# Each target runs briefly here; scripts/fuzz.sh alone runs them a minute each by default.
run_stage "fuzz targets" env FUZZ_SECONDS="${FUZZ_SECONDS:-30}" scripts/fuzz.sh

if [ ${#failed[@]} -ne 0 ]; then
  print_failed_tests
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all stages passed"
