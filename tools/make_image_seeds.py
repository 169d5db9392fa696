#!/usr/bin/env python3
"""Writes the seed inputs of the image-loading fuzz target: small PNG, BMP and GIF files, each behind one byte that
chooses the transparency kind asked for. Byte-identical on every run."""
import base64
import os
import struct
import sys
import zlib


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, color_type, rows, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + extra + png_chunk(b"IDAT", zlib.compress(raw, 9))
            + png_chunk(b"IEND", b""))


def bmp24(width, height, pixels):
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for (r, g, b) in pixels[y * width:(y + 1) * width])
        rows += row + b"\0" * (row_bytes - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(rows), 0, 0, 54) + header + rows


def gif(width, height, indices, transparent):
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0)
    out += bytes((255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255))
    out += b"\x21\xf9\x04" + bytes((1, 10, 0, transparent, 0))
    out += b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02"
    acc, bits, data = 0, 0, b""
    for code in [c for i in indices for c in (4, i)] + [5]:
        acc |= code << bits
        bits += 3
        while bits >= 8:
            data += bytes((acc & 0xFF,))
            acc >>= 8
            bits -= 8
    if bits:
        data += bytes((acc & 0xFF,))
    return out + bytes((len(data),)) + data + b"\0;"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fuzz", "seeds",
                                                                  "image_loading_fuzz")
    os.makedirs(folder, exist_ok=True)
    quad = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)] * 2
    rgb_rows = [b"".join(bytes(p) for p in quad[y * 4:(y + 1) * 4]) for y in range(2)]
    palette = png_chunk(b"PLTE", bytes((255, 0, 0, 0, 255, 0, 0, 0, 255)))
    seeds = {
        "png_rgb": b"\0" + png(4, 2, 2, rgb_rows),
        "png_rgb_key": b"\3" + png(4, 2, 2, rgb_rows, png_chunk(b"tRNS", b"\0\0\0\xff\0\0")),
        "png_palette_trns": b"\0" + png(3, 1, 3, [b"\0\1\2"], palette + png_chunk(b"tRNS", b"\xff\0")),
        "bmp24_corner": b"\1" + bmp24(4, 2, quad),
        "gif89": b"\0" + gif(2, 2, [0, 1, 2, 3], 3),
        # Found by fuzzing: its logical screen and frames declare tens of thousands of pixels a side, which once
        # cost half a minute and gigabytes; now refused before decoding.
        "gif_oversized": base64.b64decode("AEdJRjjHnv34CAMAAAAsPgIAgUZURf8AAwAsAAA5YUIACAMAAAAsPgIAgUZURf8AA2AKLAAAOWFC"
                                          "6AYAAAAAAAA="),
    }
    seeds["README"] = (b"Small PNG, BMP and GIF files, each behind the byte that picks the transparency asked for, and "
                       b"one GIF found by fuzzing that declares an oversized picture; written by "
                       b"tools/make_image_seeds.py.\n")
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
