#!/usr/bin/env bash
# Fills folder $1 with short tones in every format the program reads, made by ffmpeg, and the
# stereo-then-mono joins whose channel count changes mid-stream.
set -euo pipefail
out=$1
command -v ffmpeg >/dev/null || exit 0
tone() {  # name channels codec-arguments...
  local name=$1 channels=$2
  shift 2
  ffmpeg -v error -y -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=0.2" \
    -ac "$channels" "$@" "$out/$name"
}
tone mono.wav 1
tone stereo.wav 2 -c:a pcm_s24le
tone tone.aiff 1
tone tone.flac 2
tone tone.ogg 1 -c:a libvorbis
tone stereo.mp3 2 -c:a libmp3lame
tone mono.mp3 1 -c:a libmp3lame
tone stereo.aac 2 -c:a aac
tone mono.aac 1 -c:a aac
tone tone.m4a 2 -c:a aac
cat "$out/stereo.mp3" "$out/mono.mp3" >"$out/joined.mp3"
cat "$out/stereo.aac" "$out/mono.aac" >"$out/joined.aac"
