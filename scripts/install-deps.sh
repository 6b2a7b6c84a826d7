#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the editor need.
# Idempotent: packages already present are skipped, and apt-get update runs at most once.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config git python3
  clang clang-format clang-tidy cppcheck valgrind libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-5compat-dev qt6-svg-dev
  libqt6sql6-sqlite qt6-l10n-tools
  # Qt's own texts (file and colour dialogs, standard buttons) in Chinese.
  qt6-translations-l10n
  juce-modules-source libvorbis-dev libflac-dev libasound2-dev libfreetype-dev libpng-dev libjpeg-dev
  libcurl4-openssl-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev
  libxext-dev libfontconfig1-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev ffmpeg
  libsoundtouch-dev libprotobuf-dev protobuf-compiler libgrpc++-dev protobuf-compiler-grpc
  libssl-dev libquazip1-qt6-dev libqrcodegencpp-dev libgoogle-glog-dev libgflags-dev
  libutfcpp-dev zlib1g-dev qtkeychain-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth fonts-noto-cjk openssl ca-certificates
  # The export benchmark measures sox mixing the same clips as its reference.
  sox
  # Reads the MIDI files we write back, independently of our own reader.
  python3-mido
  # Decodes the login QR code the dialog draws, independently of the encoder.
  zbar-tools
  # Sources of the character dictionary, read by its generator and by the test that checks
  # the built table against them.
  unicode-data rime-data-luna-pinyin elpa-pyim-basedict bzip2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
