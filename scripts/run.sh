#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
# Without a sound card the engine plays into its virtual output device in real time.
if [ ! -e /dev/snd ]; then
  export CANTIVA_VIRTUAL_AUDIO=1 CANTIVA_VIRTUAL_MIDI=1
fi
exec build/dev/src/cantiva "$@"
