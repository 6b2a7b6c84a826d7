#!/usr/bin/env python3
"""Renders the piano preview samples: keys 24 to 95, each a 2.3-second stereo MP3.

The tones are synthesised here (no recording or sound font is used): a few slightly
inharmonic partials per key, each decaying faster the higher it is, with a 4 ms rise and a
short fade at the end. ffmpeg renders and encodes them. The output is ours, under the
program's licence.

Usage: scripts/gen_piano_samples.py [output folder, default resources/piano]
"""
import math
import pathlib
import subprocess
import sys

FIRST_KEY = 24
LAST_KEY = 95
SECONDS = 2.3
SAMPLE_RATE = 44100
BIT_RATE = "48k"
PARTIALS = 6
INHARMONICITY = 0.0004
HIGHEST_PARTIAL_HZ = 16000.0


def frequency(key):
    return 440.0 * 2.0 ** ((key - 69) / 12.0)


def channel_expression(key, detune):
    base = frequency(key) * detune
    terms = []
    for n in range(1, PARTIALS + 1):
        partial = n * base * math.sqrt(1.0 + INHARMONICITY * n * n)
        if partial > HIGHEST_PARTIAL_HZ:
            break
        amplitude = 1.0 / n ** 1.5
        decay = (1.0 + 0.5 * n) * (base / 262.0) ** 0.35
        terms.append(f"{amplitude:.4f}*exp(-{decay:.4f}*t)*sin(2*PI*{partial:.4f}*t)")
    envelope = f"(1-exp(-t/0.004))*min(1,({SECONDS}-t)/0.1)"
    return f"0.3*{envelope}*({'+'.join(terms)})"


def render(key, path):
    # Low keys lean a little to the left, high keys to the right, as on a real instrument.
    lean = (key - 60) / 36.0 * 0.15
    left = f"{1.0 - lean:.3f}*{channel_expression(key, 1.0)}"
    right = f"{1.0 + lean:.3f}*{channel_expression(key, 1.0003)}"
    source = f"aevalsrc='{left}|{right}':s={SAMPLE_RATE}:d={SECONDS}"
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source,
                    "-c:a", "libmp3lame", "-b:a", BIT_RATE, "-map_metadata", "-1",
                    "-write_xing", "1", str(path)], check=True)


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/piano")
    folder.mkdir(parents=True, exist_ok=True)
    for key in range(FIRST_KEY, LAST_KEY + 1):
        render(key, folder / f"{key}.mp3")


if __name__ == "__main__":
    main()
