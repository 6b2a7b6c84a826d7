#!/usr/bin/env python3
"""Writes the template works archive resources/templates/template_projects_v2.zip.

Each template is a short melody written as a JSON score, turned into a ".mela3" project by
our own project writer (the cantiva-project tool), plus a short chord accompaniment made by
FFmpeg. The accompaniment is added to the project as an audio track with protoc's text form
of the project schema; it is stored under the MD5 of its content, the name under which the
project reader finds an audio file beside the project.

usage: scripts/gen_templates.py BUILD_DIR
  BUILD_DIR holds a build of the cantiva-project target (tools/project_tool/cantiva-project).
"""
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOP = "template_projects_v2"
OUTPUT = os.path.join(ROOT, "resources", "templates", TOP + ".zip")
SECONDS = 4
TICKS_PER_QUARTER = 480
# What the song lasts past its last pattern, as the project reader gives an imported score.
SONG_END_MARGIN = TICKS_PER_QUARTER
# A fixed date for every archive entry, so that the archive is reproducible.
ENTRY_DATE = (2024, 1, 1, 0, 0, 0)

NOTE_FREQUENCIES = {"C": 261.63, "D": 293.66, "E": 329.63, "F": 349.23, "G": 392.0,
                    "A": 440.0, "B": 493.88}

# name, bpm, styles, sort, chord of the accompaniment, notes as (pitch, sixteenths, lyric, pinyin)
TEMPLATES = [
    ("小星星", 100, ["儿歌"], 1, "CEG",
     [("C5", 4, "一", "yi"), ("C5", 4, "闪", "shan"), ("G5", 4, "一", "yi"), ("G5", 4, "闪", "shan"),
      ("A5", 4, "亮", "liang"), ("A5", 4, "晶", "jing"), ("G5", 8, "晶", "jing")]),
    ("Morning Walk", 96, ["Pop"], 2, "FAC",
     [("F4", 4, "早", "zao"), ("A4", 4, "上", "shang"), ("C5", 8, "好", "hao"), ("A4", 8, "啊", "a")]),
    ("Night Drive", 110, ["Electronic"], 3, "ACE",
     [("A4", 4, "夜", "ye"), ("C5", 4, "色", "se"), ("E5", 8, "里", "li"), ("D5", 8, "走", "zou")]),
    ("Sunny Pop", 120, ["Pop"], 4, "GBD",
     [("G4", 4, "阳", "yang"), ("B4", 4, "光", "guang"), ("D5", 4, "明", "ming"),
      ("B4", 4, "媚", "mei")]),
    ("Quiet Ballad", 72, ["Ballad"], 5, "DFA",
     [("D5", 8, "静", "jing"), ("F5", 8, "静", "jing"), ("A4", 16, "听", "ting")]),
    ("Rainy Day", 84, ["Ballad"], 6, "EGB",
     [("E5", 4, "下", "xia"), ("G5", 4, "雨", "yu"), ("B4", 8, "天", "tian"), ("E5", 8, "啦", "la")]),
    ("City Lights", 128, ["Electronic", "Pop"], 7, "CEG",
     [("C5", 2, "城", "cheng"), ("E5", 2, "市", "shi"), ("G5", 4, "灯", "deng"),
      ("E5", 8, "光", "guang")]),
    ("Folk Road", 90, ["Folk"], 8, "GBD",
     [("G4", 4, "远", "yuan"), ("A4", 4, "方", "fang"), ("B4", 8, "的", "de"), ("D5", 8, "路", "lu")]),
    ("Spring Song", 104, ["Folk", "儿歌"], 9, "FAC",
     [("F5", 4, "春", "chun"), ("E5", 4, "天", "tian"), ("D5", 4, "来", "lai"),
      ("C5", 4, "了", "le")]),
]

AUDIO_TRACK = """track_list {{
  [type.googleapis.com/cantiva.proto.AudioTrack] {{
    volume: 0
    name: "伴奏"
    color: "#5BB6A8"
    type: Audio_Track
    pattern_list {{
      name: "{name}"
      type: Audio_Pattern
      real_pos: 0
      real_dur: {ticks}
      play_pos: 0
      play_dur: {ticks}
      audio_file_path: "{file}"
    }}
  }}
}}
"""


def run(args, **kwargs):
    return subprocess.run(args, check=True, **kwargs)


def write_accompaniment(chord, folder):
    """A chord of three sines; returns the file name (its MD5 and ".wav")."""
    inputs = []
    for note in chord:
        inputs += ["-f", "lavfi", "-i", f"sine=frequency={NOTE_FREQUENCIES[note]}:duration={SECONDS}"]
    path = os.path.join(folder, "accompaniment.wav")
    run(["ffmpeg", "-loglevel", "error", "-y", *inputs, "-filter_complex",
         f"amix=inputs={len(chord)},volume=0.5", "-ar", "16000", "-ac", "1", "-c:a", "pcm_s16le",
         "-fflags", "+bitexact", "-flags:a", "+bitexact", path])
    with open(path, "rb") as wav:
        digest = hashlib.md5(wav.read()).hexdigest()
    name = digest + ".wav"
    os.replace(path, os.path.join(folder, name))
    return name


def score_of(bpm, notes):
    position = 0
    sung = []
    for pitch, length, lyric, pinyin in notes:
        sung.append({"position": position, "duration": length, "pitch": pitch, "text": lyric,
                     "pinyin": pinyin})
        position += length
    return {"bpm": bpm, "beat_unit": "quarter", "n_beats_one_measure": 4, "clef": "C",
            "n_measure": max(1, (position + 15) // 16), "utterances": [sung]}


def cover_pattern(text, end):
    """The project text with a song duration that reaches past a pattern ending at `end`."""
    duration = re.compile(r"^duration: (\d+)$", re.MULTILINE)
    found = duration.search(text)
    if not found:
        sys.exit("the project writer gave no song duration")
    longest = max(int(found.group(1)), end + SONG_END_MARGIN)
    return text[:found.start()] + f"duration: {longest}" + text[found.end():]


def check_duration(name, printed):
    """Exits when a pattern of the printed project ends after the song."""
    for track in printed["tracks"]:
        for pattern in track.get("patterns", []):
            if pattern["real_pos"] + pattern["real_dur"] > printed["duration"]:
                sys.exit(f"{name}: a pattern ends after the song")


def write_project(tool, work, name, bpm, chord, notes, folder):
    score = os.path.join(work, "score.json")
    with open(score, "w", encoding="utf-8") as out:
        json.dump(score_of(bpm, notes), out, ensure_ascii=False)
    sung = os.path.join(work, "sung.mela3")
    run([tool, "save", score, sung])
    proto_dir = os.path.join(ROOT, "proto")
    schema = os.path.join(proto_dir, "cantiva_model.proto")
    with open(sung, "rb") as data:
        text = run(["protoc", "-I", proto_dir, "--decode=cantiva.proto.AppModel", schema],
                   stdin=data, capture_output=True).stdout.decode("utf-8")
    audio = write_accompaniment(chord, folder)
    ticks = int(bpm / 60 * TICKS_PER_QUARTER * SECONDS)
    text = cover_pattern(text, ticks)
    text += AUDIO_TRACK.format(name="伴奏", ticks=ticks, file=audio)
    project = os.path.join(folder, name + ".mela3")
    with open(project, "wb") as out:
        run(["protoc", "-I", proto_dir, "--encode=cantiva.proto.AppModel", schema],
            input=text.encode("utf-8"), stdout=out)
    printed = json.loads(run([tool, "print", project], capture_output=True).stdout)
    if len(printed.get("tracks", [])) < 2:
        sys.exit(f"{name}: the accompaniment did not reach the project")
    check_duration(name, printed)


class PlainUtf8Entry(zipfile.ZipInfo):
    """An entry whose UTF-8 name is stored without the ZIP format's UTF-8 flag."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("utf-8"), self.flag_bits


def add_entry(archive, path, arcname):
    entry = PlainUtf8Entry(arcname, ENTRY_DATE)
    entry.compress_type = zipfile.ZIP_DEFLATED
    entry.external_attr = 0o644 << 16
    with open(path, "rb") as data:
        archive.writestr(entry, data.read())


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tool = os.path.join(os.path.abspath(sys.argv[1]), "tools", "project_tool", "cantiva-project")
    with tempfile.TemporaryDirectory() as work:
        top = os.path.join(work, TOP)
        description = []
        for name, bpm, styles, sort, chord, notes in TEMPLATES:
            folder = os.path.join(top, name)
            os.makedirs(folder)
            write_project(tool, work, name, bpm, chord, notes, folder)
            description.append({"name": name, "duration": SECONDS, "sort": sort,
                                "singers": ["默认歌手"], "styles": styles})
        with open(os.path.join(top, TOP + "_config.json"), "w", encoding="utf-8") as out:
            json.dump(description, out, ensure_ascii=False, indent=1)
        os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
        with zipfile.ZipFile(OUTPUT, "w") as archive:
            for folder, _, files in sorted(os.walk(top)):
                for file in sorted(files):
                    path = os.path.join(folder, file)
                    add_entry(archive, path, os.path.relpath(path, work))


if __name__ == "__main__":
    main()
