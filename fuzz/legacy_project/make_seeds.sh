#!/usr/bin/env bash
# make_seeds.sh FOLDER: each legacy stream seed of the stream reader's target, as a whole legacy
# file: the length-prefixed magic "MELA", a length-prefixed version text, then the stream.
set -euo pipefail
for stream in "$(dirname "$0")"/../nrbf_reader/corpus/*; do
  { printf '\x04MELA\x051.0.0'; cat "$stream"; } > "$1/$(basename "$stream").mela"
done
