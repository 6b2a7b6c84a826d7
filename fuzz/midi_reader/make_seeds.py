#!/usr/bin/python3
"""Writes the seed corpus of the MIDI reader fuzz target: small files made byte by byte."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
END = b"\x00\xff\x2f\x00"


def chunk(kind, body):
    return kind + struct.pack(">I", len(body)) + body


def smf(fmt, division, tracks):
    header = chunk(b"MThd", struct.pack(">HHH", fmt, len(tracks), division))
    return header + b"".join(chunk(b"MTrk", body + END) for body in tracks)


SEEDS = {
    # A tempo, a lyric and one note released by a running-status note-on of velocity 0.
    "one_note.mid": smf(0, 480, [b"\x00\xff\x51\x03\x07\xa1\x20\x00\xff\x05\x02la"
                                 b"\x00\x90\x3c\x64\x83\x60\x3c\x00"]),
    # A named conductor track, then overlapping notes with a sysex between them.
    "two_tracks.mid": smf(1, 96, [b"\x00\xff\x03\x03abc",
                                  b"\x00\x90\x3c\x64\x30\x3e\x64\x30\x80\x3c\x40"
                                  b"\x00\xf0\x01\xf7\x30\x3e\x00"]),
}

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(data)
