#!/usr/bin/env python3
"""Builds the built-in character dictionary ":/dict/ZhCNDictFile".

Sources (Debian packages, all GPL-3 compatible):
- elpa-pyim-basedict (GPL-3+; its data comes from libpinyin, GPL-3+): the toneless readings of
  simplified characters and the 2- and 3-character words with their readings.
- rime-data-luna-pinyin (LGPL-3): how often each reading of a character is used, to choose
  the reading a character takes on its own.
- unicode-data (Unihan database, Unicode licence): the readings each character may have
  (kMandarin, kHanyuPinyin, kXHC1983, kTGHZ2013), its customary reading (kMandarin) and the
  tones of the readings.

Every entry is checked before anything is written: each reading of a character, alone or in a
word, is one that Unihan lists for it, and the reading a character takes alone is its most
common one (the customary reading, or the one the Rime table finds most used). The build stops
and names the entries when one is not.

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
# The Unihan fields whose readings a character may take; kMandarin's first one is the
# customary reading.
UNIHAN_READING_FIELDS = ("kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013")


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


def unihan_values(text):
    """The marked readings of a Unihan value ("0758.081,0758.091:ma 0770.150:me" -> ma, me)."""
    return re.findall(r"[^\s,:()0-9.]+", text.replace(":", " "))


def read_unihan_readings():
    """(char -> set of bases Unihan lists, char -> base of its customary reading)."""
    listed = collections.defaultdict(set)
    customary = {}
    with bz2.open(UNIHAN_READINGS, "rt", encoding="utf-8") as lines:
        for line in lines:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3 or parts[1] not in UNIHAN_READING_FIELDS:
                continue
            char = chr(int(parts[0][2:], 16))
            bases = [split_tone(marked)[0] for marked in unihan_values(parts[2])]
            listed[char].update(bases)
            if parts[1] == "kMandarin" and bases:
                customary[char] = bases[0]
    return listed, customary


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
            readings[char].setdefault(parts[1], []).extend(unihan_values(parts[2]))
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


def most_used_by_share(char, luna_weights, listed, bases, ranks, usual):
    """Among the readings Unihan lists, the one with the Rime table's largest share (on a tie
    the customary one, then the one the pyim table ranks first), or None without shares."""
    weights = {base: share for base, share in luna_weights.get(char, {}).items()
               if base in listed.get(char, ()) and base in bases}
    if not weights:
        return None
    return max(weights,
               key=lambda base: (weights[base], base == usual, -ranks.get(base, len(ranks))))


def choose_readings(char_ranks, words, luna_weights, listed, customary, bases):
    """The reading each character takes alone, among the readings Unihan lists for it: the
    most used one by the Rime table's shares, unless the words show that share to belong to
    another character of the same form (a traditional character written like this simplified
    one: 么, 叶, 厂), where the reading most words use wins; words never outvote the customary
    reading. A character the Rime table has no
    share for takes its customary reading. A character whose table readings Unihan lists none
    of takes its customary reading, or is left out."""
    word_counts = count_word_readings(words)
    readings = {}
    for char, all_ranks in char_ranks.items():
        ranks = {base: rank for base, rank in all_ranks.items() if base in listed.get(char, ())}
        usual = customary.get(char)
        if not ranks:
            if usual in bases:
                readings[char] = usual
            continue
        by_words = max(ranks, key=lambda base: (word_counts[char, base], -ranks[base]))
        by_share = most_used_by_share(char, luna_weights, listed, bases, ranks, usual)
        if by_share is None:
            readings[char] = usual if usual in bases else by_words
            continue
        outvoted = (by_share != usual and word_counts[char, by_words] >= MIN_WORDS_TO_OUTVOTE
                    and word_counts[char, by_share] * OUTVOTE_RATIO < word_counts[char, by_words])
        readings[char] = by_words if outvoted else by_share
    return readings


def keep_listed_word_readings(words, listed):
    """Drops the readings of words that give a character a reading Unihan does not list."""
    kept = {}
    for word, candidates in words.items():
        allowed = [(syllables, rank) for syllables, rank in candidates
                   if all(base in listed.get(char, ()) for char, base in zip(word, syllables))]
        if allowed:
            kept[word] = allowed
    return kept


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


def check_entries(readings, words, sources):
    """Every entry that breaks the rules, as readable lines. A character's most common
    reading is its customary one or the one the Rime table finds most used; interjections
    whose customary reading is no syllable of ours ("ń", "hm") have none to follow."""
    listed, customary, luna_weights, char_ranks, bases = sources
    problems = []
    for char, base in sorted(readings.items()):
        if base not in listed.get(char, ()):
            problems.append(f"{char} {base}: not a reading Unihan lists")
        usual = customary.get(char)
        by_share = most_used_by_share(char, luna_weights, listed, bases,
                                      char_ranks.get(char, {}), usual)
        most_common = {reading for reading in (usual, by_share) if reading in bases}
        if most_common and base not in most_common:
            problems.append(f"{char} {base}: not its most common reading")
    for word, syllables in sorted(words.items()):
        for char, base in zip(word, syllables):
            if base not in listed.get(char, ()):
                problems.append(f"{word} {'-'.join(syllables)}: {char} {base} is not listed")
    return problems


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
    listed, customary = read_unihan_readings()
    luna_weights = read_luna_weights()
    char_ranks, words = read_pyim(bases)
    words = keep_listed_word_readings(words, listed)
    readings = choose_readings(char_ranks, words, luna_weights, listed, customary, bases)
    words = choose_word_readings(words, readings)
    problems = check_entries(readings, words,
                             (listed, customary, luna_weights, char_ranks, bases))
    if problems:
        sys.exit("entries against Unihan:\n" + "\n".join(problems))
    with tempfile.TemporaryDirectory() as temp:
        folder = pathlib.Path(temp)
        char_count, word_count = write_word_lists(folder, readings, words, unihan_tones)
        subprocess.run([str(builder), str(folder)], check=True)
        output.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(folder / "ZhCNDictFile", output)
    print(f"{char_count} characters, {word_count} words -> {output}")


if __name__ == "__main__":
    main()
