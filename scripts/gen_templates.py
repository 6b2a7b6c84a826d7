#!/usr/bin/env python3
"""Writes the template works archive resources/templates/template_projects_v2.zip.

Each template is a short song of our own (melody and lyrics written here, lyrics with their
pinyin), turned into a ".mela3" project by our own project writer (the cantiva-project
tool), plus a chord accompaniment made by FFmpeg that lasts as long as the song. The singing
track is named, and the accompaniment is added as an audio track, with protoc's text form of
the project schema; the accompaniment is stored under the MD5 of its content, the name under
which the project reader finds an audio file beside the project. The archive is the same
bytes on every run.

usage: scripts/gen_templates.py BUILD_DIR
  BUILD_DIR holds a build of the cantiva-project target (tools/project_tool/cantiva-project).
"""
import codecs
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
TICKS_PER_QUARTER = 480
SIXTEENTHS_PER_QUARTER = 4
# What the song lasts past its last pattern, as the project reader gives an imported score.
SONG_END_MARGIN = TICKS_PER_QUARTER
# A fixed date for every archive entry, so that the archive is reproducible.
ENTRY_DATE = (2024, 1, 1, 0, 0, 0)
# Every template is a song one can learn from: long enough to hold verses, short enough to
# read at a glance.
MIN_SECONDS = 20
MAX_SECONDS = 60
# The singer every template names (the catalogue's default singer).
SINGER_NAME = "默认歌手"
SINGING_TRACK_NAME = "主唱"

NOTE_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10]}

# Rhythms of one melody line (two 4/4 bars), in sixteenths, by the line's number of notes.
RHYTHMS = {
    5: [4, 4, 8, 8, 8],
    6: [4, 4, 4, 4, 8, 8],
    7: [4, 4, 4, 4, 4, 4, 8],
    8: [4, 4, 4, 4, 4, 4, 4, 4],
}

# Each template: name, bpm, styles, sort, key (MIDI number of the tonic and scale), the
# accompaniment's chord (MIDI numbers), the melody as lines of scale degrees ("'" an octave
# up, "," down) with an optional rhythm, and verses sung to it: one line of lyrics and one of
# pinyin (toneless, a syllable per character) for each melody line.
TEMPLATES = [
    {"name": "数星星", "bpm": 100, "styles": ["儿歌"], "sort": 1, "tonic": 72, "scale": "major",
     "chord": [60, 64, 67],
     "melody": ["1 3 5 5 6 5 3", "2 3 4 4 3 2 1", "5 5 6 6 5 3 2", "1 2 3 5 3 2 1"],
     "verses": [
         [("天上星星一颗颗", "tian shang xing xing yi ke ke"),
          ("我和妈妈数着它", "wo he ma ma shu zhe ta"),
          ("一颗两颗三四颗", "yi ke liang ke san si ke"),
          ("数到月亮笑哈哈", "shu dao yue liang xiao ha ha")],
         [("风儿轻轻吹过来", "feng er qing qing chui guo lai"),
          ("星星眨眼不说话", "xing xing zha yan bu shuo hua"),
          ("小小手儿拍一拍", "xiao xiao shou er pai yi pai"),
          ("明天晚上再见啦", "ming tian wan shang zai jian la")]]},
    {"name": "清晨散步", "bpm": 96, "styles": ["流行"], "sort": 2, "tonic": 65,
     "scale": "major", "chord": [65, 69, 72],
     "melody": ["1 2 3 5 3 2", "3 5 6 1' 6 5", "6 5 3 2 1 2", "3 2 1 2 6, 1"],
     "verses": [
         [("清晨推开窗户", "qing chen tui kai chuang hu"),
          ("阳光洒在桌上", "yang guang sa zai zhuo shang"),
          ("背上小小书包", "bei shang xiao xiao shu bao"),
          ("走过长长街道", "zou guo chang chang jie dao")],
         [("路边花儿开了", "lu bian hua er kai le"),
          ("树上鸟儿在唱", "shu shang niao er zai chang"),
          ("一步一步向前", "yi bu yi bu xiang qian"),
          ("心里满是希望", "xin li man shi xi wang")]]},
    {"name": "夜色里", "bpm": 112, "styles": ["电子"], "sort": 3, "tonic": 69,
     "scale": "minor", "chord": [57, 60, 64],
     "melody": ["1 1 3 3 5 5 3 1", "7, 7, 2 2 4 4 3 2", "1 1 3 3 5 5 6 5", "4 3 2 7, 1 1 1 1"],
     "verses": [
         [("夜色慢慢铺满城市", "ye se man man pu man cheng shi"),
          ("路灯一盏一盏亮起", "lu deng yi zhan yi zhan liang qi"),
          ("我把车窗轻轻摇下", "wo ba che chuang qing qing yao xia"),
          ("让风带走一天心事", "rang feng dai zou yi tian xin shi")],
         [("耳机里面放着老歌", "er ji li mian fang zhe lao ge"),
          ("节拍跟着心跳一起", "jie pai gen zhe xin tiao yi qi"),
          ("前方道路没有尽头", "qian fang dao lu mei you jin tou"),
          ("今夜就这样开下去", "jin ye jiu zhe yang kai xia qu")]]},
    {"name": "阳光正好", "bpm": 120, "styles": ["流行"], "sort": 4, "tonic": 67,
     "scale": "major", "chord": [67, 71, 74], "rhythm": [2, 2, 4, 4, 4, 8, 8],
     "melody": ["5, 1 2 3 3 2 1", "1 2 3 5 5 6 5", "6 6 5 3 2 3 5", "3 2 1 2 3 2 1"],
     "verses": [
         [("早上阳光真正好", "zao shang yang guang zhen zheng hao"),
          ("风吹云朵慢慢跑", "feng chui yun duo man man pao"),
          ("约上朋友去郊外", "yue shang peng you qu jiao wai"),
          ("一路唱歌一路笑", "yi lu chang ge yi lu xiao")],
         [("草地上面躺一躺", "cao di shang mian tang yi tang"),
          ("天空蓝得像海洋", "tian kong lan de xiang hai yang"),
          ("把这快乐装满包", "ba zhe kuai le zhuang man bao"),
          ("回家路上慢慢摇", "hui jia lu shang man man yao")]]},
    {"name": "静静听", "bpm": 72, "styles": ["抒情"], "sort": 5, "tonic": 62,
     "scale": "major", "chord": [62, 66, 69],
     "melody": ["3 5 6 5 3", "2 3 5 3 2", "1 2 3 6, 5,", "2 3 2 1 1"],
     "verses": [
         [("月光落窗前", "yue guang luo chuang qian"),
          ("夜风轻轻吹", "ye feng qing qing chui"),
          ("你的一句话", "ni de yi ju hua"),
          ("留在我心里", "liu zai wo xin li")],
         [("时间慢慢走", "shi jian man man zou"),
          ("花开又花落", "hua kai you hua luo"),
          ("静静听一听", "jing jing ting yi ting"),
          ("远方的歌声", "yuan fang de ge sheng")]]},
    {"name": "下雨天", "bpm": 84, "styles": ["抒情"], "sort": 6, "tonic": 64,
     "scale": "major", "chord": [64, 68, 71],
     "melody": ["3 3 2 1 2 3 5", "6 5 3 2 1 2 3", "5 5 6 1' 6 5 3", "2 3 5 3 2 2 1"],
     "verses": [
         [("窗外下着小雨点", "chuang wai xia zhe xiao yu dian"),
          ("滴滴答答敲屋檐", "di di da da qiao wu yan"),
          ("撑把雨伞出门去", "cheng ba yu san chu men qu"),
          ("踩着水花走向前", "cai zhe shui hua zou xiang qian")],
         [("雨中小路静悄悄", "yu zhong xiao lu jing qiao qiao"),
          ("树叶洗得亮晶晶", "shu ye xi de liang jing jing"),
          ("等到雨停天放晴", "deng dao yu ting tian fang qing"),
          ("彩虹挂在天边笑", "cai hong gua zai tian bian xiao")]]},
    {"name": "城市灯光", "bpm": 128, "styles": ["电子", "流行"], "sort": 7, "tonic": 72,
     "scale": "major", "chord": [60, 64, 67], "rhythm": [2, 2, 2, 2, 4, 4, 8, 8],
     "melody": ["1 1 1 2 3 5 5 3", "2 2 2 3 2 1 6, 1", "1 1 1 2 3 5 6 5", "3 3 2 2 1 6, 1 1"],
     "verses": [
         [("霓虹闪烁照亮街头", "ni hong shan shuo zhao liang jie tou"),
          ("人来人往脚步匆匆", "ren lai ren wang jiao bu cong cong"),
          ("高楼里面灯火通明", "gao lou li mian deng huo tong ming"),
          ("每扇窗后一个故事", "mei shan chuang hou yi ge gu shi")],
         [("跟着音乐摇摆身体", "gen zhe yin yue yao bai shen ti"),
          ("忘掉烦恼放松心情", "wang diao fan nao fang song xin qing"),
          ("这座城市从不入睡", "zhe zuo cheng shi cong bu ru shui"),
          ("今夜我们一起狂欢", "jin ye wo men yi qi kuang huan")]]},
    {"name": "远方的路", "bpm": 90, "styles": ["民谣"], "sort": 8, "tonic": 67,
     "scale": "major", "chord": [67, 71, 74],
     "melody": ["5, 1 1 2 3 2 1", "1 3 5 5 6 5 3", "6 6 5 3 5 3 2", "3 2 1 6, 2 2 1"],
     "verses": [
         [("背起行囊出远门", "bei qi xing nang chu yuan men"),
          ("山路弯弯绕白云", "shan lu wan wan rao bai yun"),
          ("走过小河过木桥", "zou guo xiao he guo mu qiao"),
          ("远方有座小山村", "yuan fang you zuo xiao shan cun")],
         [("村口老树开满花", "cun kou lao shu kai man hua"),
          ("炊烟升起是人家", "chui yan sheng qi shi ren jia"),
          ("坐下喝碗清茶水", "zuo xia he wan qing cha shui"),
          ("晚风陪我说说话", "wan feng pei wo shuo shuo hua")]]},
    {"name": "春天来了", "bpm": 104, "styles": ["民谣", "儿歌"], "sort": 9, "tonic": 65,
     "scale": "major", "chord": [65, 69, 72],
     "melody": ["1 1 3 5 6 5", "6 6 5 3 2 3", "5 5 3 2 1 2", "2 3 2 1 6, 1"],
     "verses": [
         [("春天来了来了", "chun tian lai le lai le"),
          ("小草钻出地面", "xiao cao zuan chu di mian"),
          ("燕子飞回屋檐", "yan zi fei hui wu yan"),
          ("桃花开满河边", "tao hua kai man he bian")],
         [("小朋友们快来", "xiao peng you men kuai lai"),
          ("一起放个风筝", "yi qi fang ge feng zheng"),
          ("风筝飞得好高", "feng zheng fei de hao gao"),
          ("飞到白云上面", "fei dao bai yun shang mian")]]},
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


def pitch_name(midi):
    """The pitch table's name of a MIDI note number ("C4" is 60)."""
    return f"{NOTE_NAMES[midi % 12]}{midi // 12 - 1}"


def degree_pitch(token, tonic, scale):
    """A scale degree ("5", "1'" an octave up, "6," an octave down) as a MIDI note number."""
    degree = int(token.rstrip("',"))
    octave = token.count("'") - token.count(",")
    return tonic + SCALES[scale][degree - 1] + 12 * octave


def notes_of(template):
    """The template's notes as (pitch name, sixteenths, lyric, pinyin), verse after verse."""
    melody = [line.split() for line in template["melody"]]
    notes = []
    for verse in template["verses"]:
        if len(verse) != len(melody):
            sys.exit(f"{template['name']}: a verse has not one line per melody line")
        for degrees, (lyric, pinyin) in zip(melody, verse):
            syllables = pinyin.split()
            rhythm = template.get("rhythm", RHYTHMS.get(len(degrees)))
            if not (len(degrees) == len(lyric) == len(syllables) == len(rhythm)):
                sys.exit(f"{template['name']}: {lyric} does not fit its melody line")
            for degree, length, character, syllable in zip(degrees, rhythm, lyric, syllables):
                pitch = degree_pitch(degree, template["tonic"], template["scale"])
                notes.append((pitch_name(pitch), length, character, syllable))
    return notes


def seconds_of(bpm, sixteenths):
    return sixteenths / SIXTEENTHS_PER_QUARTER * 60 / bpm


def frequency(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def write_accompaniment(chord, seconds, folder):
    """A chord of three sines; returns the file name (its MD5 and ".wav")."""
    inputs = []
    for note in chord:
        inputs += ["-f", "lavfi", "-i", f"sine=frequency={frequency(note):.2f}:duration={seconds}"]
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


def without_file_path(text):
    """The project text without the writer's own (temporary, so changing) file path."""
    return re.sub(r'^project_file_path: ".*"\n', "", text, flags=re.MULTILINE)


def escaped(data):
    return "".join(f"\\{byte:03o}" for byte in data)


def protoc(mode, message, data):
    proto_dir = os.path.join(ROOT, "proto")
    schema = os.path.join(proto_dir, "cantiva_model.proto")
    return run(["protoc", "-I", proto_dir, f"--{mode}=cantiva.proto.{message}", schema],
               input=data, capture_output=True).stdout


def name_singing_track(text, track_name, pattern_name):
    """The project text with its singing track and that track's pattern named; protoc prints
    the track, held in an Any, as escaped bytes, so it is decoded, named and encoded again."""
    track = re.compile(r'(type_url: "type\.googleapis\.com/cantiva\.proto\.SingingTrack"\n'
                       r'\s*value: ")((?:[^"\\]|\\.)*)"')
    found = track.search(text)
    if not found:
        sys.exit("the project writer gave no singing track")
    data = codecs.escape_decode(found.group(2).encode("ascii"))[0]
    fields = protoc("decode", "SingingTrack", data).decode("utf-8")
    if fields.count("pattern_list {\n") != 1:
        sys.exit("the project writer gave not one singing pattern")
    # The writer names the pattern with its placeholder for "unnamed"; that name is replaced.
    pattern = re.compile(r'(pattern_list \{\n)(  name: ".*"\n)?')
    fields = f'name: "{track_name}"\n' + pattern.sub(
        lambda found: f'{found.group(1)}  name: "{pattern_name}"\n', fields, count=1)
    data = protoc("encode", "SingingTrack", fields.encode("utf-8"))
    return text[:found.start(2)] + escaped(data) + text[found.end(2):]


def check_project(name, printed):
    """Exits when a pattern of the printed project ends after the song, or when the singing
    track or its pattern lost its name or a note its lyric."""
    if len(printed.get("tracks", [])) < 2:
        sys.exit(f"{name}: the accompaniment did not reach the project")
    for track in printed["tracks"]:
        for pattern in track.get("patterns", []):
            if pattern["real_pos"] + pattern["real_dur"] > printed["duration"]:
                sys.exit(f"{name}: a pattern ends after the song")
    singing = printed["tracks"][0]
    if singing.get("name") != SINGING_TRACK_NAME:
        sys.exit(f"{name}: the singing track has no name")
    for pattern in singing["patterns"]:
        if pattern["name"] != name:
            sys.exit(f"{name}: the singing pattern has no name")
        if any(not note["lyric"] or not note["pronouncing"] for note in pattern["notes"]):
            sys.exit(f"{name}: a note has no lyric")


def write_project(tool, work, template, folder):
    name = template["name"]
    notes = notes_of(template)
    sixteenths = sum(length for _, length, _, _ in notes)
    seconds = seconds_of(template["bpm"], sixteenths)
    if not MIN_SECONDS <= seconds <= MAX_SECONDS:
        sys.exit(f"{name}: lasts {seconds:.1f} s")
    score = os.path.join(work, "score.json")
    with open(score, "w", encoding="utf-8") as out:
        json.dump(score_of(template["bpm"], notes), out, ensure_ascii=False)
    sung = os.path.join(work, "sung.mela3")
    run([tool, "save", score, sung])
    with open(sung, "rb") as data:
        text = protoc("decode", "AppModel", data.read()).decode("utf-8")
    text = name_singing_track(without_file_path(text), SINGING_TRACK_NAME, name)
    audio = write_accompaniment(template["chord"], seconds, folder)
    ticks = sixteenths * TICKS_PER_QUARTER // SIXTEENTHS_PER_QUARTER
    text = cover_pattern(text, ticks)
    text += AUDIO_TRACK.format(name="伴奏", ticks=ticks, file=audio)
    project = os.path.join(folder, name + ".mela3")
    with open(project, "wb") as out:
        out.write(protoc("encode", "AppModel", text.encode("utf-8")))
    printed = json.loads(run([tool, "print", project], capture_output=True).stdout)
    check_project(name, printed)
    # What the list shows: the whole song, past its last note.
    return round(printed["duration"] / TICKS_PER_QUARTER * 60 / template["bpm"])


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
        for template in TEMPLATES:
            folder = os.path.join(top, template["name"])
            os.makedirs(folder)
            seconds = write_project(tool, work, template, folder)
            description.append({"name": template["name"], "duration": seconds,
                                "sort": template["sort"], "singers": [SINGER_NAME],
                                "styles": template["styles"]})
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
