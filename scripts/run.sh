#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it.
#
# Without a sound card the engine plays into its virtual output device. Without a configured
# synthesis address (CANTIVA_SYNTH_SERVICE_ENDPOINT) or application service address
# (CANTIVA_APP_SERVICE_BASE_URL), the local stand-ins are started on free loopback ports on the
# local world (an account, singers, materials, banner events and an open-API key pair, made in
# ${XDG_DATA_HOME:-~/.local/share}/Cantiva/local-world on the first run and reused after), the
# program, its open API and its analytics are pointed at them, the program's settings get the
# world's signing key file and client id where the user has set none, and the services are
# stopped again when it ends. Without a display the program runs under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset dev -DCANTIVA_DEV_TOOLS=OFF
# Only what this script starts: the editor and the two local services.
cmake --build --preset dev -j "${CANTIVA_JOBS:-$(nproc)}" \
  --target cantiva cantiva-synth-service cantiva-app-service cantiva-local-world

build=build/dev
started_pids=()
scratch="$(mktemp -d)"
stop_services() {
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap stop_services EXIT

# Starts a loopback service in the background and sets service_port from its "listening on"
# line. It runs in this shell (never inside $(...)), so that its pid reaches the list the exit
# trap stops.
service_port=""
start_service() {
  local log="$1"
  shift
  "$@" >"$log" 2>&1 &
  started_pids+=("$!")
  for _ in $(seq 1 100); do
    service_port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log")"
    [ -n "$service_port" ] && return 0
    sleep 0.1
  done
  echo "run.sh: $1 did not start; its output is in $log" >&2
  return 1
}

if ! grep -qE '^ *[0-9]+ \[' /proc/asound/cards 2>/dev/null; then
  export CANTIVA_VIRTUAL_AUDIO=1 CANTIVA_VIRTUAL_MIDI=1
fi

data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
world_dir="$data_home/Cantiva/local-world"
# Where the program keeps its settings (its data location's "Config" folder).
settings_file="$data_home/Orvane/Cantiva3/Config/setting.ini"
world_config=""
if [ -z "${CANTIVA_SYNTH_SERVICE_ENDPOINT:-}" ] || [ -z "${CANTIVA_APP_SERVICE_BASE_URL:-}" ]; then
  world_config="$("$build/tools/local_world/cantiva-local-world" --dir="$world_dir" \
    --settings="$settings_file")"
fi

if [ -z "${CANTIVA_SYNTH_SERVICE_ENDPOINT:-}" ]; then
  start_service "$scratch/synth.log" "$build/tools/synth_service/cantiva-synth-service" \
    --port=0 --singers-from="$world_config"
  export CANTIVA_SYNTH_SERVICE_ENDPOINT="127.0.0.1:$service_port"
fi

if [ -z "${CANTIVA_APP_SERVICE_BASE_URL:-}" ]; then
  start_service "$scratch/app.log" "$build/tools/app_service/cantiva-app-service" \
    --port=0 --config="$world_config" --analytics-record="$scratch/analytics.jsonl"
  export CANTIVA_APP_SERVICE_BASE_URL="http://127.0.0.1:$service_port"
  export CANTIVA_OPEN_API_BASE_URL="${CANTIVA_OPEN_API_BASE_URL:-http://127.0.0.1:$service_port}"
  export CANTIVA_ANALYTICS_HOST="${CANTIVA_ANALYTICS_HOST:-http://127.0.0.1:$service_port}"
fi
if [ ${#started_pids[@]} -ne 0 ]; then
  echo "run.sh: the local services' logs are in $scratch (removed when the editor exits)" >&2
fi

status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display; running under a virtual X server (xvfb-run -a)" >&2
  # A screen the editor window fits on (xvfb-run alone gives 640 x 480).
  xvfb-run -a -s "-screen 0 1920x1080x24" "$build/src/cantiva" "$@" || status=$?
else
  "$build/src/cantiva" "$@" || status=$?
fi
exit "$status"
