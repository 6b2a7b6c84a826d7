#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer (ci) configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
scripts/fuzz.sh
