#!/usr/bin/env python3
"""Writes the golden NRBF streams of the codec tests and the seed corpus of its fuzzer.

The encoder below is written from the record layouts alone and shares nothing with the
library, so the tests compare the library against an independent reading of the format.
Run it from anywhere; it rewrites tests/brisk_nrbf/golden/ and fuzz/nrbf_reader/corpus/.
"""

import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parents[2]
GOLDEN = ROOT / "tests" / "brisk_nrbf" / "golden"
CORPUS = ROOT / "fuzz" / "nrbf_reader" / "corpus"

# Record types, binary types and primitive types by their codes.
HEADER, CLASS_WITH_ID, SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 0, 1, 4
CLASS_WITH_MEMBERS_AND_TYPES, BINARY_OBJECT_STRING, BINARY_ARRAY = 5, 6, 7
MEMBER_PRIMITIVE_TYPED, MEMBER_REFERENCE, OBJECT_NULL, MESSAGE_END = 8, 9, 10, 11
BINARY_LIBRARY, NULL_MULTIPLE_256, NULL_MULTIPLE = 12, 13, 14
ARRAY_SINGLE_PRIMITIVE, ARRAY_SINGLE_OBJECT, ARRAY_SINGLE_STRING = 15, 16, 17

BT_PRIMITIVE, BT_STRING, BT_SYSTEM_CLASS, BT_CLASS, BT_PRIMITIVE_ARRAY = 0, 1, 3, 4, 7
PT_BOOLEAN, PT_DOUBLE, PT_INT32, PT_SINGLE = 1, 6, 8, 11

SINGLE, RECTANGULAR_OFFSET = 0, 5

LIBRARY = "Demo.Model, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"


def int32(value):
    return struct.pack("<i", value)


def length_prefix(length):
    out = bytearray()
    while True:
        byte = length & 0x7F
        length >>= 7
        if length:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def string(text):
    data = text.encode("utf-8")
    return length_prefix(len(data)) + data


def primitive(code, value):
    if code == PT_BOOLEAN:
        return bytes([1 if value else 0])
    if code == PT_INT32:
        return int32(value)
    if code == PT_DOUBLE:
        return struct.pack("<d", value)
    if code == PT_SINGLE:
        return struct.pack("<f", value)
    raise ValueError(code)


def header(root_id):
    return bytes([HEADER]) + int32(root_id) + int32(-1) + int32(1) + int32(0)


def library(library_id, name):
    return bytes([BINARY_LIBRARY]) + int32(library_id) + string(name)


def class_info(object_id, name, member_names):
    out = int32(object_id) + string(name) + int32(len(member_names))
    return out + b"".join(string(member) for member in member_names)


def type_info(members):
    """members: list of (name, binary type, additional info)."""
    out = bytes(binary_type for _, binary_type, _ in members)
    for _, binary_type, info in members:
        if binary_type in (BT_PRIMITIVE, BT_PRIMITIVE_ARRAY):
            out += bytes([info])
        elif binary_type == BT_SYSTEM_CLASS:
            out += string(info)
        elif binary_type == BT_CLASS:
            out += string(info[0]) + int32(info[1])
    return out


def user_class(object_id, name, members, library_id):
    names = [member[0] for member in members]
    return (bytes([CLASS_WITH_MEMBERS_AND_TYPES]) + class_info(object_id, name, names) +
            type_info(members) + int32(library_id))


def system_class(object_id, name, members):
    names = [member[0] for member in members]
    return bytes([SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES]) + class_info(object_id, name, names) + \
        type_info(members)


def class_with_id(object_id, metadata_id):
    return bytes([CLASS_WITH_ID]) + int32(object_id) + int32(metadata_id)


def object_string(object_id, text):
    return bytes([BINARY_OBJECT_STRING]) + int32(object_id) + string(text)


def reference(id_ref):
    return bytes([MEMBER_REFERENCE]) + int32(id_ref)


def typed(code, value):
    return bytes([MEMBER_PRIMITIVE_TYPED, code]) + primitive(code, value)


def nulls(count):
    if count == 1:
        return bytes([OBJECT_NULL])
    if count <= 255:
        return bytes([NULL_MULTIPLE_256, count])
    return bytes([NULL_MULTIPLE]) + int32(count)


def end():
    return bytes([MESSAGE_END])


def song():
    """A small document: a root class with strings, primitives, an inline enumeration, a
    class array of references, a primitive array, a defining instance and a ClassWithId."""
    song_members = [("<Title>k__BackingField", BT_STRING, None),
                    ("_tempo", BT_PRIMITIVE, PT_INT32),
                    ("_gain", BT_PRIMITIVE, PT_DOUBLE),
                    ("_muted", BT_PRIMITIVE, PT_BOOLEAN),
                    ("_tracks", BT_CLASS, ("Demo.Track[]", 2)),
                    ("_pitch", BT_PRIMITIVE_ARRAY, PT_SINGLE),
                    ("_kind", BT_CLASS, ("Demo.Kind", 2))]
    track_members = [("_name", BT_STRING, None), ("_volume", BT_PRIMITIVE, PT_DOUBLE)]
    out = header(1) + library(2, LIBRARY)
    out += user_class(1, "Demo.Song", song_members, 2)
    out += object_string(2, "Demo song \u00e9")
    out += primitive(PT_INT32, 120) + primitive(PT_DOUBLE, 0.5) + primitive(PT_BOOLEAN, True)
    out += reference(3) + reference(4)
    out += user_class(-5, "Demo.Kind", [("value__", BT_PRIMITIVE, PT_INT32)], 2)
    out += primitive(PT_INT32, 2)
    out += bytes([BINARY_ARRAY]) + int32(3) + bytes([SINGLE]) + int32(1) + int32(3)
    out += bytes([BT_CLASS]) + string("Demo.Track") + int32(2)
    out += reference(6) + nulls(1) + reference(7)
    out += bytes([ARRAY_SINGLE_PRIMITIVE]) + int32(4) + int32(3) + bytes([PT_SINGLE])
    out += b"".join(primitive(PT_SINGLE, value) for value in (0.5, 1.0, -2.25))
    out += user_class(6, "Demo.Track", track_members, 2)
    out += object_string(8, "Lead") + primitive(PT_DOUBLE, 0.8)
    out += class_with_id(7, 6) + object_string(9, "Harmony") + primitive(PT_DOUBLE, 0.6)
    return out + end()



def strings():
    """A string array with a null run between two strings."""
    out = header(1) + bytes([ARRAY_SINGLE_STRING]) + int32(1) + int32(4)
    out += object_string(2, "alpha") + nulls(2) + object_string(3, "omega")
    return out + end()


def null_runs():
    """An object array with both null-run forms, a single null and a back reference."""
    out = header(1) + bytes([ARRAY_SINGLE_OBJECT]) + int32(1) + int32(559)
    out += typed(PT_INT32, 7) + nulls(300) + object_string(2, "end") + nulls(1)
    out += reference(2) + nulls(255)
    return out + end()


def rectangular():
    """A rank-2 Int32 array with lower bounds."""
    out = header(1) + bytes([BINARY_ARRAY]) + int32(1) + bytes([RECTANGULAR_OFFSET]) + int32(2)
    out += int32(2) + int32(3) + int32(1) + int32(0) + bytes([BT_PRIMITIVE, PT_INT32])
    out += b"".join(int32(value) for value in (1, -2, 3, -4, 5, -6))
    return out + end()


def system_class_array():
    """A BinaryArray typed by a system class holds objects, one record per element."""
    out = header(1) + bytes([BINARY_ARRAY]) + int32(1) + bytes([SINGLE]) + int32(1) + int32(2)
    out += bytes([BT_SYSTEM_CLASS]) + string("System.Demo.Value")
    out += system_class(2, "System.Demo.Value", [("_v", BT_PRIMITIVE, PT_INT32)])
    out += primitive(PT_INT32, 5) + nulls(1)
    return out + end()


def library_in_member():
    """A library record standing in member position in front of an inline class."""
    out = header(1) + library(2, "Demo.Outer.Lib")
    out += user_class(1, "Demo.Outer", [("_inner", BT_CLASS, ("Demo.Inner", 3)),
                                        ("_after", BT_PRIMITIVE, PT_INT32)], 2)
    out += library(3, "Demo.Inner.Lib")
    out += user_class(2, "Demo.Inner", [("_x", BT_PRIMITIVE, PT_INT32)], 3)
    out += primitive(PT_INT32, 9) + primitive(PT_INT32, 11)
    return out + end()


STREAMS = {
    "song.bin": song,
    "strings.bin": strings,
    "null_runs.bin": null_runs,
    "rectangular.bin": rectangular,
    "system_class_array.bin": system_class_array,
    "library_in_member.bin": library_in_member,
}


def main():
    for folder in (GOLDEN, CORPUS):
        folder.mkdir(parents=True, exist_ok=True)
        for name, build in STREAMS.items():
            (folder / name).write_bytes(build())


if __name__ == "__main__":
    main()
