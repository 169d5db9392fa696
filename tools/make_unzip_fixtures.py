#!/usr/bin/env python3
"""Writes small zip archives for the unzip component's tests: deflate block kinds, data descriptors with and
without their signature, duplicate paths, a bad CRC, a damaged central directory and a damaged end record,
entries whose headers state false sizes, and archives that Python's zipfile wrote to a pipe.
Fixed timestamps, so the output is byte-identical on every run."""
import struct
import sys
import zipfile
import zlib
from pathlib import Path

DOS_TIME = (12 << 11) | (34 << 5) | (56 // 2)
DOS_DATE = ((2004 - 1980) << 9) | (4 << 5) | 24


def deflate(data, level=6, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy)
    return c.compress(data) + c.flush()


def corrupted(packed):
    """The first three quarters of the stream: it breaks off in the middle of a block."""
    return packed[:len(packed) * 3 // 4]


def text(size, seed):
    words = [b"<p>", b"Beitrag", b"forum", b"der", b"und", b"Antwort", b"Zitat", b"<br>\r\n", b"Thema"]
    out, x = bytearray(), seed
    while len(out) < size:
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out += words[(x >> 16) % len(words)] + b" " + str((x >> 4) % 1000).encode() + b" "
    return bytes(out[:size])


class Entry:
    def __init__(self, name, data, method=8, packed=None, descriptor=None, crc=None, flags=0, local_sizes=False,
                 comment=b"", size=None, packed_size=None):
        self.name = name.encode("cp437")
        self.data = data
        self.method = method
        self.packed = packed if packed is not None else (deflate(data) if method == 8 else data)
        self.descriptor = descriptor  # None, "signed" or "bare"
        self.crc = zlib.crc32(data) if crc is None else crc
        self.flags = flags | (0x08 if descriptor else 0)
        self.local_sizes = local_sizes  # a descriptor entry that also fills its local header
        self.comment = comment
        # The sizes the headers state, when they are to differ from the data's own.
        self.size = len(data) if size is None else size
        self.packed_size = len(self.packed) if packed_size is None else packed_size


def build(entries, same_offset=False, break_central=None, comment=b""):
    out, central = bytearray(), bytearray()
    offsets = []
    for e in entries:
        offsets.append(len(out))
        hidden = e.descriptor and not e.local_sizes
        lcrc, lcsize, lusize = (0, 0, 0) if hidden else (e.crc, e.packed_size, e.size)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, e.flags, e.method, DOS_TIME, DOS_DATE,
                           lcrc, lcsize, lusize, len(e.name), 0) + e.name + e.packed
        if e.descriptor == "signed":
            out += struct.pack("<I", 0x08074B50)
        if e.descriptor:
            out += struct.pack("<III", e.crc, e.packed_size, e.size)
    start = len(out)
    for i, e in enumerate(entries):
        offset = offsets[1] if same_offset and i == 2 else offsets[i]
        signature = 0x02014B51 if break_central == i else 0x02014B50
        central += struct.pack("<IHHHHHHIIIHHHHHII", signature, 20, 20, e.flags, e.method, DOS_TIME, DOS_DATE,
                               e.crc, e.packed_size, e.size, len(e.name), 0, len(e.comment), 0, 0, 0x20,
                               offset) + e.name + e.comment
    out += central
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), start, len(comment))
    return bytes(out) + comment


class Pipe:
    """A stream that cannot seek: zipfile then leaves the local sizes and CRC 0 and writes data descriptors."""

    def __init__(self):
        self.data = bytearray()

    def write(self, b):
        self.data += b
        return len(b)

    def flush(self):
        pass


def piped(entries):
    pipe = Pipe()
    with zipfile.ZipFile(pipe, "w") as z:
        for name, data, method in entries:
            info = zipfile.ZipInfo(name, date_time=(2004, 4, 24, 12, 34, 56))
            info.compress_type = method
            z.writestr(info, data)
    return bytes(pipe.data)


def damaged_central(archive):
    """The first central record's signature broken: only the local headers are left to read."""
    out = bytearray(archive)
    at = out.find(struct.pack("<I", 0x02014B50))
    out[at] ^= 0xFF
    return bytes(out)


def main(argv):
    target = Path(argv[1])
    target.mkdir(parents=True, exist_ok=True)
    page = text(5000, 1)
    big = text(70000, 2)
    archives = {
        "blocks.zip": [
            Entry("stored.htm", page, method=0),
            Entry("fixed.htm", page, packed=deflate(page, 6, zlib.Z_FIXED)),
            Entry("dynamic.htm", page),
            Entry("storedblocks.htm", big, packed=deflate(big, 0)),
            Entry("empty.htm", b""),
            Entry("big.htm", big),
        ],
        "descriptors.zip": [
            Entry("signed.htm", page, descriptor="signed"),
            Entry("bare.htm", big, descriptor="bare"),
            Entry("after.htm", b"after the descriptors"),
        ],
        "twice.zip": [Entry("a\\same.htm", b"first "), Entry("other.htm", b"x"), Entry("a/same.htm", b"second")],
        "badcrc.zip": [Entry("bad.htm", big, crc=zlib.crc32(big) ^ 1), Entry("good.htm", page)],
        "unknown.zip": [Entry("odd.htm", page, method=99, packed=page)],
        "corrupt.zip": [Entry("corrupt.htm", big, packed=corrupted(deflate(big)))],
        # Decodes to more than its headers state; the CRC is that of the whole text.
        "oversize.zip": [Entry("big.htm", big, size=40000)],
        # Its data would run 100000 bytes past the end of the file.
        "short.zip": [Entry("short.htm", page, method=0, packed_size=len(page) + 100000)],
        # A folder entry beside a file in it.
        "folders.zip": [Entry("sub/", b"", method=0), Entry("sub/x.htm", b"x", method=0)],
    }
    for name, entries in archives.items():
        (target / name).write_bytes(build(entries))
    # A central directory with two records for one local header, and one whose second record is damaged: both
    # are salvaged from the local headers, stepping over descriptors of either form.
    plain = [Entry("a.htm", page), Entry("b.htm", big), Entry("c.htm", b"c" * 999)]
    (target / "duplicate-offset.zip").write_bytes(build(plain, same_offset=True))
    salvage = [Entry("one.htm", page, descriptor="bare", local_sizes=True),
               Entry("two.htm", big, descriptor="signed", local_sizes=True), Entry("three.htm", b"3" * 999)]
    (target / "damaged-central.zip").write_bytes(build(salvage, break_central=1))
    # Names that would leave the target folder, beside a harmless one.
    (target / "escape.zip").write_bytes(build([Entry("../up.htm", b"up"), Entry("sub/../../up2.htm", b"up2"),
                                               Entry("c:/drive.htm", b"drive"), Entry("ok/fine.htm", b"fine")]))
    # The end record's disk number corrupted to 1: it claims to be the last disk of a set.
    good = bytearray(build([Entry("page.htm", page)]))
    end = good.rfind(struct.pack("<I", 0x06054B50))
    good[end + 4:end + 6] = struct.pack("<H", 1)
    (target / "disk1.zip").write_bytes(bytes(good))
    # The end record's directory disk corrupted to 1, behind its own disk 0: no writer makes that.
    good = bytearray(build([Entry("page.htm", page)]))
    end = good.rfind(struct.pack("<I", 0x06054B50))
    good[end + 6:end + 8] = struct.pack("<H", 1)
    (target / "centraldisk1.zip").write_bytes(bytes(good))
    # The first central record claims 8 bytes of extra field that it does not have: the next record starts
    # where that field would.
    false_extra = bytearray(build([Entry("first.htm", page), Entry("second.htm", big)]))
    central = false_extra.find(struct.pack("<I", 0x02014B50))
    false_extra[central + 30:central + 32] = struct.pack("<H", 8)
    (target / "falseextra.zip").write_bytes(bytes(false_extra))
    # Comments on the archive and on an entry.
    (target / "comments.zip").write_bytes(build([Entry("plain.htm", b"p"), Entry("noted.htm", b"n",
                                                 comment=b"entry note")], comment=b"archive note"))
    # The local entries in one file, the directory in a separate copy beside it.
    whole = build([Entry("first.htm", page), Entry("second.htm", big)])
    central = whole.find(struct.pack("<I", 0x02014B50))
    (target / "split.zip").write_bytes(whole[:central])
    copy = bytearray(whole[central:])
    end = copy.rfind(struct.pack("<I", 0x06054B50))
    copy[end + 16:end + 20] = struct.pack("<I", 0)
    (target / "split.zfc").write_bytes(bytes(copy))
    # A set of numbered files: the entries on disk 0 (set.001), the directory on the last disk (set.zip).
    whole = build([Entry("first.htm", page), Entry("second.htm", big)])
    central = whole.find(struct.pack("<I", 0x02014B50))
    (target / "set.001").write_bytes(whole[:central])
    last = bytearray(whole[central:])
    end = last.rfind(struct.pack("<I", 0x06054B50))
    last[end + 4:end + 8] = struct.pack("<HH", 1, 1)
    last[end + 16:end + 20] = struct.pack("<I", 0)
    (target / "set.zip").write_bytes(bytes(last))
    # Written to a pipe, then the central directory damaged: each entry ends where its deflate stream ends,
    # and its descriptor tells its CRC and sizes. A stored entry, or a descriptor that does not fit its data,
    # cannot be delimited.
    D, S = zipfile.ZIP_DEFLATED, zipfile.ZIP_STORED
    pipe = [("one.htm", page, D), ("two.htm", big, D), ("three.htm", b"3" * 999, D)]
    (target / "pipe.zip").write_bytes(piped(pipe))
    (target / "pipe-damaged.zip").write_bytes(damaged_central(piped(pipe)))
    stored = [("one.htm", page, D), ("two.htm", page, S), ("three.htm", b"3" * 999, D)]
    (target / "pipe-stored.zip").write_bytes(damaged_central(piped(stored)))
    wrong = bytearray(damaged_central(piped(pipe)))
    descriptor = wrong.find(struct.pack("<I", 0x08074B50))
    wrong[descriptor + 4] ^= 1
    (target / "pipe-badcrc.zip").write_bytes(bytes(wrong))
    # An encrypted entry whose central compressed size reads as the most negative 32-bit number.
    huge = bytearray(build([Entry("secret.htm", b"payload", method=0, packed=bytes(range(1, 13)) + b"payload",
                                  flags=0x01)]))
    record = huge.find(struct.pack("<I", 0x02014B50))
    huge[record + 20:record + 24] = struct.pack("<I", 0x80000000)
    (target / "encrypted-huge.zip").write_bytes(bytes(huge))
    # No end record at all.
    (target / "noend.zip").write_bytes(build([Entry("page.htm", page)])[:-22])
    (target / "nothing.zip").write_bytes(b"plain text, no zip here" * 50)


if __name__ == "__main__":
    main(sys.argv)
