#!/usr/bin/env bash
# copy_reader_seeds.sh FOLDER: the project reader fuzzer's seeds serve this target too.
set -euo pipefail
cp "$(dirname "$0")"/../project_reader/corpus/* "$1"/
