#!/usr/bin/env python3
"""Writes the plug-in bridge package resources/vst_mac/cantiva_bridge.zip.

The package is what the editor installs into the VST3 folder: the bundle folder
"Cantiva Bridge.vst3" first, then its "Contents" folder with a small Info file that names the
bundle. It carries no plug-in binary; the bridge plug-in itself is a product of its own.

usage: scripts/gen_bridge_package.py
"""
import os
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "resources", "vst_mac", "cantiva_bridge.zip")
BUNDLE = "Cantiva Bridge.vst3/"
# A fixed date for every entry, so that the package is reproducible.
ENTRY_DATE = (2024, 1, 1, 0, 0, 0)
FOLDER_MODE = 0o40755
FILE_MODE = 0o100644
INFO = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>CFBundleName</key>
  <string>Cantiva Bridge</string>
  <key>CFBundleIdentifier</key>
  <string>org.cantiva.bridge</string>
  <key>CFBundlePackageType</key>
  <string>BNDL</string>
  <key>CFBundleShortVersionString</key>
  <string>1.0.0</string>
</dict>
</plist>
"""


def entry(name, mode):
    info = zipfile.ZipInfo(name, ENTRY_DATE)
    info.external_attr = mode << 16
    info.create_system = 3
    return info


def main():
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with zipfile.ZipFile(OUTPUT, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr(entry(BUNDLE, FOLDER_MODE), b"")
        package.writestr(entry(BUNDLE + "Contents/", FOLDER_MODE), b"")
        package.writestr(entry(BUNDLE + "Contents/Info.plist", FILE_MODE), INFO.encode())
    print(OUTPUT)


if __name__ == "__main__":
    main()
