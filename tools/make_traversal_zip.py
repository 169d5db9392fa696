#!/usr/bin/env python3
"""Writes a zip archive whose entry names try to leave the folder they are extracted to.

Usage: make_traversal_zip.py OUT.zip

Besides one harmless entry ("ok.txt") it holds names with ".." segments (with "/" and with "\\"), a leading
separator, a drive prefix and a NUL inside the stored name. Fixed timestamps: the output is byte-identical on
every run.
"""
import sys
import zipfile

NAMES = [
    "../escape1.txt",
    "sub/../../escape2.txt",
    "/abs-escape.txt",
    "C:/drive-escape.txt",
    "sub\\..\\..\\escape3.txt",
    "..",
    "nul\x01/../../escape4.txt",  # \x01 becomes a NUL below; zipfile cuts names at a NUL
    "ok.txt",
]


def main():
    out = sys.argv[1]
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name in NAMES:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0
            z.writestr(info, ("content of " + name + "\n").encode("latin-1"))
    with open(out, "rb") as f:
        data = f.read()
    data = data.replace(b"nul\x01", b"nul\x00")
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
