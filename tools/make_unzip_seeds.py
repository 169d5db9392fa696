#!/usr/bin/env python3
"""Writes seed archives for the extraction fuzz target that reach the decoders' less common paths.

Usage: make_unzip_seeds.py OUT_DIR

- deflate-blocks.zip: a dynamic-code entry, a deflate entry made of stored blocks, a stored entry, an entry with
  a data descriptor and an entry in a sub-folder.
- implode-plain.zip: implode entries without a literal tree, with the 4 KB and the 8 KB dictionary (literals
  only, and literals followed by one match), and one with a literal tree and the 4 KB dictionary.
- damaged-first-header.zip: two stored entries, the first local header's signature damaged, so that the zip
  data seems to begin at the second header.
Fixed timestamps and data: the output is byte-identical on every run with the same zlib.
"""
import os
import struct
import sys
import zlib

DOS_TIME = 0x0000  # 00:00:00
DOS_DATE = (2020 - 1980) << 9 | 1 << 5 | 1  # 2020-01-01


class Bits:
    """Least significant bit first, as implode sends its data."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, count):
        self.acc |= value << self.n
        self.n += count
        while self.n >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.n -= 8

    def done(self):
        if self.n:
            self.out.append(self.acc & 0xFF)
        return bytes(self.out)


def raw_deflate(data, level=9):
    c = zlib.compressobj(level, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


def implode(data, with_match, literal_tree=False):
    bits = Bits()
    if literal_tree:
        # 256 literal codes of eight bits each.
        bits.put(15, 8)
        for _ in range(16):
            bits.put(0xF7, 8)
    # Length and distance trees: 64 codes of six bits each, sent as four bytes of sixteen repeats.
    for _ in range(2):
        bits.put(3, 8)
        for _ in range(4):
            bits.put(0xF5, 8)
    for b in data:
        bits.put(1, 1)
        bits.put(b, 8)  # with the tree, a code that need not be b: the entry's check value then fails
    if with_match:
        bits.put(0, 1)
        bits.put(0, 7)
        bits.put(0, 6)
        bits.put(0, 6)
    return bits.done()


def archive(entries):
    """entries: (name, method, flags, plain, packed) tuples."""
    local = bytearray()
    central = bytearray()
    for name, method, flags, plain, packed, size in entries:
        name = name.encode()
        crc = zlib.crc32(plain)
        offset = len(local)
        if flags & 0x0008:
            local += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, DOS_TIME, DOS_DATE, 0, 0, 0,
                                 len(name), 0)
            local += name + packed
            local += struct.pack("<IIII", 0x08074B50, crc, len(packed), size)
        else:
            local += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, DOS_TIME, DOS_DATE, crc,
                                 len(packed), size, len(name), 0)
            local += name + packed
        attr = 0x10 if name.endswith(b"/") else 0x20
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, method, DOS_TIME, DOS_DATE, crc,
                               len(packed), size, len(name), 0, 0, 0, 0, attr, offset)
        central += name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(local), 0)
    return bytes(local + central + end)


def main():
    out = sys.argv[1]
    text = b"".join(b"Beitrag %d: Antwort auf Beitrag %d, zitiert und kommentiert.\r\n" % (i, i * 7 % 13)
                    for i in range(60))
    seed = 1
    noise = bytearray()
    for _ in range(700):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        noise.append(seed >> 16 & 0xFF)
    noise = bytes(noise)
    small = b"kurz"
    blocks = [
        ("dynamic.txt", 8, 0, text, raw_deflate(text), len(text)),
        ("noise.bin", 8, 0, noise, raw_deflate(noise), len(noise)),
        ("stored.txt", 0, 0, small, small, len(small)),
        ("sub/", 0, 0, b"", b"", 0),
        ("sub/descriptor.txt", 8, 0x0008, text[:200], raw_deflate(text[:200]), 200),
    ]
    plain = b"abcabcabc"
    implodes = [
        ("small.txt", 6, 0x0000, plain, implode(plain, False), len(plain)),
        ("large.txt", 6, 0x0002, plain, implode(plain, False), len(plain)),
        ("match.txt", 6, 0x0002, plain, implode(plain, True), len(plain) + 2),
        ("tree.txt", 6, 0x0004, plain, implode(plain, True, True), len(plain) + 3),
    ]
    for name, entries in (("deflate-blocks.zip", blocks), ("implode-plain.zip", implodes)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(archive(entries))
    damaged = bytearray(archive([("a.txt", 0, 0, b"alpha", b"alpha", 5), ("b.txt", 0, 0, b"beta", b"beta", 4)]))
    damaged[1] = ord("X")
    with open(os.path.join(out, "damaged-first-header.zip"), "wb") as f:
        f.write(bytes(damaged))


if __name__ == "__main__":
    main()
