#!/usr/bin/env bash
# Fails when a project source is not formatted as the root .clang-format says. Every C++ file
# the repository tracks is ours; generated code lives in the build folders, which git ignores.
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files -z '*.cpp' '*.h' '*.cc' '*.hpp' | xargs -0 clang-format --dry-run --Werror
