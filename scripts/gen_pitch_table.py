#!/usr/bin/env python3
"""Writes the built-in note table: note names ("C-1" .. "G9", sharps only) to MIDI keys.

The table is one JSON object with two-space indentation and 128 members in ascending key
order; the library embeds it as the resource ":/json/pitch_table".

Usage: scripts/gen_pitch_table.py [output]   (default: Cantiva_lib/resources/json/pitch_table)
"""

import json
import pathlib
import sys

PITCH_CLASSES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
KEY_COUNT = 128
DEFAULT_OUTPUT = (pathlib.Path(__file__).resolve().parent.parent
                  / "Cantiva_lib" / "resources" / "json" / "pitch_table")


def note_name(key):
    return f"{PITCH_CLASSES[key % 12]}{key // 12 - 1}"


def main():
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_OUTPUT
    table = {note_name(key): key for key in range(KEY_COUNT)}
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(json.dumps(table, indent=2) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
