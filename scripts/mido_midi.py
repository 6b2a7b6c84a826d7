#!/usr/bin/python3
"""Reads and edits MIDI files with mido, a reader independent of ours (Debian's python3-mido).

  mido_midi.py dump FILE
      prints {"format", "division", "tracks": [[event, ...], ...]} as JSON, each event being
      mido's message fields with "tick" (absolute) in place of the delta "time"
  mido_midi.py edit FILE OUT TRACK NOTE SEMITONES LYRIC TEXT
      in track TRACK moves the NOTE-th note (note-on and its release) by SEMITONES, replaces
      the text of the LYRIC-th lyric by TEXT, and saves the result as OUT

Meta texts are read and written as UTF-8.
"""
import json
import sys

import mido

CHARSET = "utf-8"


def dump(path):
    midi = mido.MidiFile(path, charset=CHARSET)
    tracks = []
    for track in midi.tracks:
        tick = 0
        events = []
        for message in track:
            tick += message.time
            fields = message.dict()
            del fields["time"]
            fields["tick"] = tick
            events.append(fields)
        tracks.append(events)
    json.dump({"format": midi.type, "division": midi.ticks_per_beat, "tracks": tracks},
              sys.stdout, ensure_ascii=False, indent=1)


def edit(path, out, track_index, note_index, semitones, lyric_index, text):
    midi = mido.MidiFile(path, charset=CHARSET)
    track = midi.tracks[track_index]
    notes_on = [m for m in track if m.type == "note_on" and m.velocity > 0]
    lyrics = [m for m in track if m.type == "lyrics"]
    moved = notes_on[note_index]
    key = moved.note
    start = track.index(moved)
    release = next(m for m in track[start + 1:]
                   if m.type in ("note_on", "note_off") and m.note == key
                   and (m.type == "note_off" or m.velocity == 0))
    moved.note = key + semitones
    release.note = key + semitones
    lyrics[lyric_index].text = text
    midi.save(out)


def main(args):
    if len(args) == 2 and args[0] == "dump":
        dump(args[1])
        return 0
    if len(args) == 8 and args[0] == "edit":
        edit(args[1], args[2], int(args[3]), int(args[4]), int(args[5]), int(args[6]), args[7])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
