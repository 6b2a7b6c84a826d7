#!/usr/bin/env bash
# Installs what is missing, runs the fuzz targets briefly, builds the sanitizer (ci)
# configuration and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/fuzz.sh
jobs=$(nproc)
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
