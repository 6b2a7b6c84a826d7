#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly on its seed corpus.
# FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

# Undefined behaviour ends the run like a crash, so a target finds it.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

status=0
shopt -s nullglob
for corpus_file in build/fuzz/fuzzers/*.corpus; do
  binary=${corpus_file%.corpus}
  name=$(basename "$binary")
  [ -x "$binary" ] || continue
  work=$(mktemp -d)
  seeds=$(cat "$corpus_file")
  if [ -d "$seeds" ]; then cp -r "$seeds/." "$work/"; fi
  if [ -f "$binary.seeder" ]; then bash "$(cat "$binary.seeder")" "$work"; fi
  flags=()
  if [ -f "$binary.flags" ]; then read -r -a flags < "$binary.flags"; fi
  echo "== fuzzing $name for ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "${flags[@]}" \
       -print_final_stats=1 -artifact_prefix="build/fuzz/$name-" "$work" 2>"build/fuzz/$name.log"; then
    tail -n 60 "build/fuzz/$name.log"
    echo "fuzz target $name found a failure (see build/fuzz/$name-*)"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "build/fuzz/$name.log" || true
  fi
  rm -rf "$work"
done
exit $status
