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
# Without a configured synthesis service the editor sings through the local one.
if [ -z "${CANTIVA_SYNTH_SERVICE_ENDPOINT:-}" ]; then
  service_log="$(mktemp)"
  build/dev/tools/synth_service/cantiva-synth-service >"$service_log" &
  service_pid=$!
  trap 'kill "$service_pid" 2>/dev/null; rm -f "$service_log"' EXIT
  for _ in $(seq 100); do
    grep -q "listening on" "$service_log" && break
    sleep 0.1
  done
  CANTIVA_SYNTH_SERVICE_ENDPOINT="$(sed -n 's/^listening on //p' "$service_log")"
  export CANTIVA_SYNTH_SERVICE_ENDPOINT
fi
build/dev/src/cantiva "$@"
