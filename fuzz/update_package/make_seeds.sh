#!/usr/bin/env bash
# make_seeds.sh FOLDER: small update packages made by Debian's python3: a plain one, one with a
# folder, and refused ones (a parent step, an absolute path).
set -euo pipefail
python3 - "$1" <<'PY'
import sys, zipfile
folder = sys.argv[1]
seeds = {
    "plain.zip": [("cantiva", b"program")],
    "nested.zip": [("lib/", b""), ("lib/libx.so", b"library"), ("readme.txt", b"read me")],
    "parent_step.zip": [("../outside", b"escape")],
    "absolute.zip": [("/tmp/outside", b"escape")],
}
for name, entries in seeds.items():
    with zipfile.ZipFile(f"{folder}/{name}", "w") as archive:
        for entry, content in entries:
            archive.writestr(entry, content)
PY
