#!/usr/bin/env python3
"""Builds the built-in character dictionary ":/dict/ZhCNDictFile".

Sources (Debian packages, all GPL-3 compatible):
- elpa-pyim-basedict (GPL-3+; its data comes from libpinyin, GPL-3+): the toneless readings of
  simplified characters and the 2- and 3-character words with their readings.
- rime-data-luna-pinyin (LGPL-3): how often each reading of a character is used, to choose
  the reading a character takes on its own.
- unicode-data (Unihan database, Unicode licence): the tones of the readings.

The script writes the two text word lists that the dictionary's loader reads ("zh_list": one
character and its reading per line; "zh_listx": one word per line, "(长 大) zhang3|da4") into
a temporary folder, then runs the dictionary builder (tools/pinyin_dict_builder), which loads
them and writes the binary file. Only the binary file is committed.

Usage: scripts/gen_char_dictionary.py BUILDER [output]
       BUILDER: the built pinyin_dict_builder program
       output:  default Cantiva_lib/resources/dict/ZhCNDictFile
"""

import bz2
import collections
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_OUTPUT = ROOT / "Cantiva_lib" / "resources" / "dict" / "ZhCNDictFile"
SYMBOL_TABLE_SOURCE = ROOT / "Cantiva_lib" / "src" / "util" / "pinyin" / "ch_symbol_table.cpp"
PYIM = pathlib.Path("/usr/share/emacs/site-lisp/elpa-src/pyim-basedict-0.5.4/pyim-basedict.pyim")
LUNA = pathlib.Path("/usr/share/rime-data/luna_pinyin.dict.yaml")
UNIHAN_READINGS = pathlib.Path("/usr/share/unicode/Unihan_Readings.txt.bz2")

NEUTRAL_TONE = 5
WORD_LENGTHS = (2, 3)
# A character's reading by the words it appears in beats the Rime table's share when it has
# at least this many words and four times as many as the share's reading.
MIN_WORDS_TO_OUTVOTE = 3
OUTVOTE_RATIO = 4
# Everyday words that the pyim table lists under two readings of equal rank, settled by hand;
# each reading is one the table itself gives.
SETTLED_WORDS = {
    "还给": ("huan", "gei"), "睡着": ("shui", "zhao"), "便宜": ("pian", "yi"),
    "似的": ("shi", "de"), "暖和": ("nuan", "huo"), "大夫": ("dai", "fu"),
}
TONE_MARKS = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}


def mandarin_bases():
    """The syllable bases of the symbol table, read from its source so both agree."""
    source = SYMBOL_TABLE_SOURCE.read_text(encoding="utf-8")
    block = re.search(r"kMandarinBases\[\] = \{(.*?)\};", source, re.S).group(1)
    return set(re.findall(r'"([a-z]+)"', block))


def is_han(char):
    return len(char) == 1 and 0x3000 <= ord(char) <= 0xFFFF and unicodedata.category(char) == "Lo"


def split_tone(marked):
    """"zhǎng" -> ("zhang", 3); "lǜ" -> ("lv", 4); no mark -> neutral tone."""
    tone = NEUTRAL_TONE
    letters = []
    for char in unicodedata.normalize("NFD", marked.lower()):
        if char in TONE_MARKS:
            tone = TONE_MARKS[char]
        elif char == "\u0308":
            letters[-1] = "v"
        else:
            letters.append(char)
    return "".join(letters), tone


def read_unihan_tones():
    """Character -> base -> tone: the tone of each reading, the customary reading's first."""
    fields_by_preference = ["kMandarin", "kHanyuPinlu", "kTGHZ2013", "kXHC1983", "kHanyuPinyin"]
    readings = collections.defaultdict(dict)
    with bz2.open(UNIHAN_READINGS, "rt", encoding="utf-8") as lines:
        for line in lines:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3 or parts[1] not in fields_by_preference:
                continue
            char = chr(int(parts[0][2:], 16))
            values = re.findall(r"[^\s,:()0-9.]+", parts[2].replace(":", " "))
            readings[char].setdefault(parts[1], []).extend(values)
    tones = {}
    for char, by_field in readings.items():
        chosen = {}
        for field in fields_by_preference:
            for marked in by_field.get(field, []):
                base, tone = split_tone(marked)
                chosen.setdefault(base, tone)
        tones[char] = chosen
    return tones


def read_luna_weights():
    """Character -> base -> share in percent, where the Rime table gives one."""
    weights = collections.defaultdict(dict)
    for line in LUNA.read_text(encoding="utf-8").splitlines():
        parts = line.split("\t")
        if len(parts) == 3 and len(parts[0]) == 1 and parts[2].endswith("%"):
            weights[parts[0]][parts[1]] = float(parts[2][:-1])
    return weights


def read_pyim(bases):
    """(char -> base -> rank, word -> [(bases, rank)]) from the pyim table; the rank is the
    entry's place among the entries of its reading, the most used first."""
    char_ranks = collections.defaultdict(dict)
    words = collections.defaultdict(list)
    for line in PYIM.read_text(encoding="utf-8").splitlines():
        if line.startswith(";") or " " not in line:
            continue
        code, *entries = line.split(" ")
        syllables = tuple(code.split("-"))
        if not all(syllable in bases for syllable in syllables):
            continue
        for rank, entry in enumerate(entries):
            if len(entry) != len(syllables) or not all(is_han(char) for char in entry):
                continue
            if len(entry) == 1:
                char_ranks[entry].setdefault(syllables[0], rank)
            elif len(entry) in WORD_LENGTHS:
                words[entry].append((syllables, rank))
    return char_ranks, words


def count_word_readings(words):
    counts = collections.Counter()
    for word, candidates in words.items():
        for syllables, _ in candidates:
            for char, syllable in zip(word, syllables):
                counts[char, syllable] += 1
    return counts


def choose_readings(char_ranks, words, luna_weights):
    """The reading each character takes alone: the most used one by the Rime table's shares,
    unless the words show that share to belong to another character of the same form (a
    traditional character written like this simplified one: 么, 叶, 厂), where the reading
    most words use wins."""
    word_counts = count_word_readings(words)
    readings = {}
    for char, ranks in char_ranks.items():
        by_words = max(ranks, key=lambda base: (word_counts[char, base], -ranks[base]))
        weights = {base: share for base, share in luna_weights.get(char, {}).items()
                   if base in ranks}
        if not weights:
            readings[char] = by_words
            continue
        by_share = max(weights, key=lambda base: (weights[base], -ranks[base]))
        outvoted = (word_counts[char, by_words] >= MIN_WORDS_TO_OUTVOTE
                    and word_counts[char, by_share] * OUTVOTE_RATIO < word_counts[char, by_words])
        readings[char] = by_words if outvoted else by_share
    return readings


def choose_word_readings(words, readings):
    """One reading per word: the one under which the word ranks highest; on a tie (the table
    lists 都是 under both dou-shi and du-shi) the one closest to the readings of its characters
    alone."""
    chosen = {}
    for word, candidates in words.items():
        if not all(char in readings for char in word):
            continue

        def preference(candidate):
            syllables, rank = candidate
            differing = sum(readings[char] != base for char, base in zip(word, syllables))
            return SETTLED_WORDS.get(word, syllables) != syllables, rank, differing

        chosen[word] = min(candidates, key=preference)[0]
    return chosen


def symbol(char, base, unihan_tones):
    return f"{base}{unihan_tones.get(char, {}).get(base, NEUTRAL_TONE)}"


def write_word_lists(folder, readings, words, unihan_tones):
    chars = sorted(readings, key=ord)
    with open(folder / "zh_list", "w", encoding="utf-8") as out:
        out.write("// Characters and the reading each takes alone.\n")
        for char in chars:
            out.write(f"{char} {symbol(char, readings[char], unihan_tones)}\n")
    kept = 0
    with open(folder / "zh_listx", "w", encoding="utf-8") as out:
        # Every word, also those that read like their characters alone: matching them keeps
        # their last character from starting a word of its own ("满天都是" is 满天 + 都是,
        # not 满 + 天都).
        out.write("// Words and the reading of each of their characters.\n")
        for word in sorted(words, key=lambda text: [ord(char) for char in text]):
            syllables = words[word]
            members = " ".join(word)
            symbols = "|".join(symbol(char, base, unihan_tones)
                               for char, base in zip(word, syllables))
            out.write(f"({members}) {symbols}\n")
            kept += 1
    return len(chars), kept


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    builder = pathlib.Path(sys.argv[1])
    output = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_OUTPUT
    bases = mandarin_bases()
    unihan_tones = read_unihan_tones()
    char_ranks, words = read_pyim(bases)
    readings = choose_readings(char_ranks, words, read_luna_weights())
    words = choose_word_readings(words, readings)
    with tempfile.TemporaryDirectory() as temp:
        folder = pathlib.Path(temp)
        char_count, word_count = write_word_lists(folder, readings, words, unihan_tones)
        subprocess.run([str(builder), str(folder)], check=True)
        output.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(folder / "ZhCNDictFile", output)
    print(f"{char_count} characters, {word_count} words -> {output}")


if __name__ == "__main__":
    main()
