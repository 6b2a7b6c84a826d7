#!/usr/bin/env python3
"""Writes the two built-in phone tables of the lyric conversion.

- phone_set.xml: the synthesis service's 150 phones with their ids (1 to 150).
- sr_phone2tts.xml: every Mandarin syllable (initial, final) with its three phones.

Both are UTF-16 XML documents with a byte-order mark; the library embeds them as
":/dict/phone_set.xml" and ":/dict/sr_phone2tts.xml". Only the tone-1 row of each syllable
is written: the loader keys syllables without their tone and keeps the first row.

Usage: scripts/gen_phone_tables.py [output folder]   (default: Cantiva_lib/resources/dict)
"""

import pathlib
import sys
from xml.sax.saxutils import quoteattr

DEFAULT_OUTPUT = (pathlib.Path(__file__).resolve().parent.parent
                  / "Cantiva_lib" / "resources" / "dict")

PHONES = """
& - -sil- -sp- 1 2 aa aa_h aa_l aa_m ae ah ao aw ax ay a_h a_l a_m b bi bu c ch chu cu d dd dh
di du eh eh_h eh_l eh_m el_h el_l el_m er er_h er_l er_m ey f ff fu g ga ge gg go gu h hh hu
ib_h ib_l ib_m if_h if_l if_m ih iy i_h i_l i_m jh ji jv k kk ku l li lu lv m mi mu n ng ng_h
ng_l ng_m ni nn_h nn_l nn_m nu nv ow oy o_h o_l o_m p ph pi pu qi qv r rr ru s sh shu ssh su t
th ti tsh tt tu uh uw u_h u_l u_m v v_h v_l v_m wu xi xv yi yv z zh zhu zu zz zzh zzzar_h
zzzar_l zzzar_m zzzer_h zzzer_l zzzer_m zzznr_h zzznr_l zzznr_m zzzor_h zzzor_l zzzor_m
zzzur_h zzzur_l zzzur_m
""".split()

# Features of the phones whose role the conversion relies on; the others carry none.
FEATURES = {
    "&": "syllable",
    "-": "syllable",
    "-sil-": "silence",
    "-sp-": "silence",
    "1": "mainstress",
    "2": "substress",
}

# Initial ("" for none) -> list of (first phone, finals it is used with).
FIRST_PHONES = {
    "": [("ga", "a ai an ang ao"), ("ge", "e ei en eng er"), ("go", "o ou")],
    "b": [("b", "a ai an ang ao e ei en eng ou"), ("bi", "i ia ian iang iao ie in ing iong iu"),
          ("bu", "o ong u ua uai uan uang ui un uo")],
    "c": [("c", "a ai an ang ao e ei en eng i ou yi"), ("cu", "o ong u ua uai uan uang ui un uo")],
    "ch": [("ch", "a ai an ang ao e ei en eng i ou yi"),
           ("chu", "o ong u ua uai uan uang ui un uo")],
    "d": [("d", "a ai an ang ao e ei en eng ou"), ("di", "i ia ian iang iao ie in ing iong iu"),
          ("du", "o ong u ua uai uan uang ui un uo")],
    "f": [("f", "a ai an ang ao e ei en eng i ou"), ("fu", "iao o ong u ua uai uan uang ui un uo")],
    "g": [("g", "a ai an ang ao e ei en eng i ou"), ("gu", "o ong u ua uai uan uang ui un uo")],
    "h": [("h", "a ai an ang ao e ei en eng i ou"), ("hu", "o ong u ua uai uan uang ui un uo")],
    "j": [("ji", "ai e ei en i ia ian iang iao ie in ing iu wu"),
          ("jv", "iong u uan uang ue un ve")],
    "k": [("k", "a ai an ang ao e ei en eng i ou"), ("ku", "o ong u ua uai uan uang ui un uo")],
    "l": [("l", "a ai an ang ao e ei en eng ou"), ("li", "i ia ian iang iao ie in ing iu"),
          ("lv", "iong ue v van vang ve vn"), ("lu", "o ong u ua uai uan uang ui un uo")],
    "m": [("m", "a ai an ang ao e ei en eng ou"), ("mi", "i ia ian iang iao ie in ing iong iu"),
          ("mu", "o ong u ua uai uan uang ui un uo")],
    "n": [("n", "a ai an ang ao e ei en eng ou"), ("ni", "i ia ian iang iao ie in ing iu"),
          ("nv", "iong ue v van vang ve vn"), ("nu", "o ong u ua uai uan uang ui un uo")],
    "p": [("p", "a ai an ang ao e ei en eng ou"), ("pi", "i ia ian iang iao ie in ing iong iu"),
          ("pu", "o ong u ua uai uan uang ui un uo")],
    "q": [("qi", "e ei en i ia ian iang iao ie in ing iu wu"),
          ("qv", "iong u uan uang ue un ve")],
    "r": [("r", "a ai an ang ao e ei en eng i ou yi"), ("ru", "o ong u ua uai uan uang ui un uo")],
    "s": [("s", "a ai an ang ao e ei en eng i ou yi"), ("su", "o ong u ua uai uan uang ui un uo")],
    "sh": [("sh", "a ai an ang ao e ei en eng i ou yi"),
           ("shu", "o ong u ua uai uan uang ui un uo")],
    "t": [("t", "a ai an ang ao e ei en eng ou"), ("ti", "i ia ian iang iao ie in ing iong iu"),
          ("tu", "o ong u ua uai uan uang ui un uo")],
    "w": [("wu", "a ai an ang e ei en eng i o ong u")],
    "x": [("xi", "ai e ei en i ia ian iang iao ie in ing iu wu"),
          ("xv", "iong u uan uang ue un ve")],
    "y": [("yi", "a ai an ang ao e ee ei en i in ing o ong ou wu"),
          ("yv", "u uan uang ue un ve")],
    "z": [("z", "a ai an ang ao e ei en eng i ou yi"), ("zu", "o ong u ua uai uan uang ui un uo")],
    "zh": [("zh", "a ai an ang ao e ei en eng i ou yi"),
           ("zhu", "o ong u ua uai uan uang ui un uo")],
}

# Final -> second and third phone.
FINAL_PHONES = {
    "a": "a_h a_h", "ai": "a_h eh_h", "an": "a_h nn_h", "ang": "aa_h ng_h", "ao": "aa_h o_h",
    "e": "el_h el_h", "ee": "el_h el_h", "ei": "eh_h i_h", "en": "el_h nn_h",
    "eng": "el_h ng_h", "er": "er_h er_h", "i": "i_h i_h", "ia": "a_h a_h", "ian": "a_h nn_h",
    "iang": "aa_h ng_h", "iao": "aa_h o_h", "ie": "eh_h eh_h", "in": "i_h nn_h",
    "ing": "el_h ng_h", "iong": "u_h ng_h", "iu": "o_h u_h", "o": "o_h o_h", "ong": "u_h ng_h",
    "ou": "o_h u_h", "u": "u_h u_h", "ua": "a_h a_h", "uai": "a_h eh_h", "uan": "a_h nn_h",
    "uang": "aa_h ng_h", "ue": "eh_h eh_h", "ui": "eh_h i_h", "un": "el_h nn_h",
    "uo": "o_h o_h", "v": "v_h v_h", "van": "a_h nn_h", "vang": "aa_h ng_h", "ve": "eh_h eh_h",
    "vn": "el_h nn_h", "wu": "u_h u_h", "yi": "i_h i_h",
}

# Syllables whose vowel differs from what their final alone gives.
SYLLABLE_VOWELS = {
    "zi": "if_h if_h", "ci": "if_h if_h", "si": "if_h if_h",
    "zhi": "ib_h ib_h", "chi": "ib_h ib_h", "shi": "ib_h ib_h", "ri": "ib_h ib_h",
    "ju": "v_h v_h", "qu": "v_h v_h", "xu": "v_h v_h", "yu": "v_h v_h",
    "ye": "eh_h eh_h",
}

SYLLABLE_COUNT = 569


def syllable_rows():
    """(to, from) of every syllable's tone-1 row, initials and finals in table order."""
    rows = []
    for initial, groups in FIRST_PHONES.items():
        for first_phone, finals in groups:
            for final in finals.split():
                key = initial + final
                vowels = SYLLABLE_VOWELS.get(key, FINAL_PHONES[final])
                to = f"{initial} {final} t1" if initial else f"{final} t1"
                rows.append((to, f"{first_phone} {vowels}"))
    return rows


def write_utf16(path, lines):
    path.write_bytes(("\n".join(lines) + "\n").encode("utf-16"))


def write_phone_set(path):
    lines = ['<?xml version="1.0" encoding="utf-16"?>',
             '<phoneSet lang="zh-CN" version="1.0">',
             '  <syllableStructure>',
             '    <vowelCount min="0" max="2" />',
             '    <sonorantAndVowelCount min="1" />',
             '  </syllableStructure>']
    for phone_id, name in enumerate(PHONES, start=1):
        lines.append(f'  <phone name={quoteattr(name)} id="{phone_id}">'
                     f'<feature>{FEATURES.get(name, "")}</feature></phone>')
    lines.append('</phoneSet>')
    write_utf16(path, lines)


def write_phone_map(path, rows):
    lines = ['<?xml version="1.0" encoding="utf-16"?>',
             '<phoneMap lang="zh-CN" source="SrPhone" target="TtsSyllable">']
    lines += [f'  <item to={quoteattr(to)} from={quoteattr(phones)} />' for to, phones in rows]
    lines.append('</phoneMap>')
    write_utf16(path, lines)


def main():
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_OUTPUT
    assert len(PHONES) == 150, len(PHONES)
    rows = syllable_rows()
    keys = {to.rsplit(" ", 1)[0].replace(" ", "") for to, _ in rows}
    assert len(rows) == len(keys) == SYLLABLE_COUNT, (len(rows), len(keys))
    used = {phone for _, phones in rows for phone in phones.split()}
    assert used <= set(PHONES), used - set(PHONES)
    output.mkdir(parents=True, exist_ok=True)
    write_phone_set(output / "phone_set.xml")
    write_phone_map(output / "sr_phone2tts.xml", rows)


if __name__ == "__main__":
    main()
