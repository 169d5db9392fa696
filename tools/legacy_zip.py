#!/usr/bin/env python3
"""Encoders for the legacy zip methods (shrink, reduce, implode) and the archives the legacy decoders are tested on.

Written from the published zip format description. Output is byte-identical from run to run: fixed timestamps,
fixed pseudo-random content.

    python3 tools/legacy_zip.py OUTDIR          writes the fixture archives (see fixtures()) and their contents
    python3 tools/legacy_zip.py --seeds OUTDIR  writes seed inputs for the legacy decoders' fuzz target
    python3 tools/legacy_zip.py --archive-seeds OUTDIR  writes one small archive per legacy method and variant
"""
import heapq
import os
import struct
import sys
import zlib

DOS_TIME = (12 << 11) | (34 << 5) | (56 // 2)
DOS_DATE = ((2001 - 1980) << 9) | (2 << 5) | 3


class BitWriter:
    """Bits least significant first, as all three methods send them."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, count):
        self.acc |= (value & ((1 << count) - 1)) << self.n
        self.n += count
        while self.n >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.n -= 8

    def bytes(self):
        out = bytearray(self.out)
        if self.n:
            out.append(self.acc & 0xFF)
        return bytes(out)


# ---------------------------------------------------------------------------------------------------------------
# Shrink: LZW, codes of 9 to 13 bits, 256 1 widens, 256 2 frees the codes that are no other code's prefix.

def shrink(data, clear_every=None, stats=None):
    """clear_every: also send a partial clear after that many new codes (the compressor may clear at any time).
    stats, when given, counts the widenings and clears sent."""
    stats = {} if stats is None else stats
    stats.update(widen=0, clear=0)
    w = BitWriter()
    if not data:
        return b""
    size = 8192
    prefix = [0] * size
    assigned = [False] * size
    children = [0] * size
    table = {}
    state = {"bits": 9, "next": 257, "added": 0}

    def emit(code):
        while code >= (1 << state["bits"]):
            w.put(256, state["bits"])
            w.put(1, state["bits"])
            state["bits"] += 1
            stats["widen"] += 1
        w.put(code, state["bits"])

    def lowest_free(start):
        while start < size and assigned[start]:
            start += 1
        return start

    def partial_clear():
        w.put(256, state["bits"])
        w.put(2, state["bits"])
        stats["clear"] += 1
        # Leaves as they stand before any is freed: a reused low code may extend a higher one.
        leaves = [code for code in range(257, size) if assigned[code] and children[code] == 0]
        for code in leaves:
            assigned[code] = False
            parent = prefix[code]
            children[parent] -= 1
            del table[(parent, suffix_of[code])]
        state["next"] = lowest_free(257)
        state["added"] = 0

    suffix_of = [0] * size

    def add(parent, byte):
        full = state["next"] >= size
        due = clear_every is not None and state["added"] >= clear_every
        # The clear follows the code just sent, which may itself be freed: the new code then takes it as prefix
        # all the same, as the decoder does.
        if full or due:
            partial_clear()
        code = state["next"]
        if code >= size:
            return
        assigned[code] = True
        prefix[code] = parent
        suffix_of[code] = byte
        children[parent] += 1
        table[(parent, byte)] = code
        state["next"] = lowest_free(code + 1)
        state["added"] += 1

    current = data[0]
    for byte in data[1:]:
        found = table.get((current, byte))
        if found is not None:
            current = found
            continue
        emit(current)
        add(current, byte)
        current = byte
    emit(current)
    return w.bytes()


# ---------------------------------------------------------------------------------------------------------------
# Longest-match search shared by reduce and implode.

def find_matches(data, window, min_len, max_len, chain=48, never=None):
    """Greedy parse: yields (literal byte, None) or (distance, length). never(distance, length) rules out pairs a
    format cannot express."""
    heads = {}
    n = len(data)
    i = 0
    while i < n:
        best_len, best_dist = 0, 0
        if i + 2 < n:
            key = data[i:i + 3]
            cands = heads.get(key, ())
            for j in reversed(cands[-chain:]):
                d = i - j
                if d > window:
                    break
                k = 3
                limit = min(max_len, n - i)
                while k < limit and data[j + k] == data[i + k]:
                    k += 1
                if k > best_len and not (never and never(d, k)):
                    best_len, best_dist = k, d
                    if k == limit:
                        break
        if min_len == 2 and best_len < 2 and i + 1 < n and i >= 1:
            # Two-byte matches: the nearest earlier pair.
            for d in range(1, min(window, i, 64) + 1):
                if data[i - d] == data[i] and data[i - d + 1] == data[i + 1]:
                    best_len, best_dist = 2, d
                    break
        step = best_len if best_len >= min_len else 1
        for p in range(i, min(i + step, n - 2)):
            heads.setdefault(data[p:p + 3], []).append(p)
        if best_len >= min_len:
            yield best_dist, best_len
        else:
            yield data[i], None
        i += step


# ---------------------------------------------------------------------------------------------------------------
# Reduce: escape-coded copies (144), then each byte coded through the follower set of the byte before it.

REDUCE_INDEX_BITS = [8, 1, 1, 2, 2, 3, 3, 3, 3] + [4] * 8 + [5] * 16


def reduce(data, factor, stats=None):
    """stats, when given, counts escaped 144s, copies and copies whose length takes a second byte."""
    stats = {} if stats is None else stats
    stats.update(escaped=0, copies=0, continued=0)
    mask = (0x7F, 0x3F, 0x1F, 0x0F)[factor - 1]
    shift = 8 - factor
    window = (1 << factor) * 256
    stream = bytearray()
    # A copy of length 3 within 256 bytes would send V = 0, which means the byte 144 itself.
    never = lambda d, k: k == 3 and d <= 256
    for a, b in find_matches(data, window, 3, mask + 255 + 3, never=never):
        if b is None:
            stream += bytes([a, 0]) if a == 144 else bytes([a])
            stats["escaped"] += a == 144
            continue
        dist, length = a, b
        field = length - 3
        v = ((dist - 1) >> 8) << shift | min(field, mask)
        stream.append(144)
        stream.append(v)
        stats["copies"] += 1
        if field >= mask:
            stream.append(field - mask)
            stats["continued"] += 1
        stream.append((dist - 1) & 0xFF)

    # Follower sets: for each byte, the bytes that most often follow it, as many as pay off.
    follow = [dict() for _ in range(256)]
    last = 0
    for c in stream:
        follow[last][c] = follow[last].get(c, 0) + 1
        last = c
    sets = []
    for prev in range(256):
        ranked = sorted(follow[prev].items(), key=lambda kv: (-kv[1], kv[0]))
        total = sum(cnt for _, cnt in ranked)
        best, best_cost = 0, 8 * total
        for n in range(1, min(32, len(ranked)) + 1):
            hits = sum(cnt for _, cnt in ranked[:n])
            cost = hits * (1 + REDUCE_INDEX_BITS[n]) + (total - hits) * 9 + 8 * n
            if cost < best_cost:
                best, best_cost = n, cost
        sets.append([c for c, _ in ranked[:best]])

    w = BitWriter()
    for prev in range(255, -1, -1):
        w.put(len(sets[prev]), 6)
        for c in sets[prev]:
            w.put(c, 8)
    last = 0
    for c in stream:
        s = sets[last]
        if not s:
            w.put(c, 8)
        elif c in s:
            w.put(0, 1)
            w.put(s.index(c), REDUCE_INDEX_BITS[len(s)])
        else:
            w.put(1, 1)
            w.put(c, 8)
        last = c
    return w.bytes()


# ---------------------------------------------------------------------------------------------------------------
# Implode: literals, lengths and distances under Shannon-Fano trees of 1 to 16-bit codes, sent complemented.

def code_lengths(freqs, limit=16):
    """Prefix code lengths for every symbol (each at least 1), at most limit bits, complete."""
    freqs = [f + 1 for f in freqs]
    while True:
        heap = [(f, i, i) for i, f in enumerate(freqs)]
        heapq.heapify(heap)
        parent = {}
        uid = len(freqs)
        while len(heap) > 1:
            f1, _, a = heapq.heappop(heap)
            f2, _, b = heapq.heappop(heap)
            parent[a] = uid
            parent[b] = uid
            heapq.heappush(heap, (f1 + f2, uid, uid))
            uid += 1
        lengths = []
        for i in range(len(freqs)):
            d, node = 0, i
            while node in parent:
                node = parent[node]
                d += 1
            lengths.append(d)
        if max(lengths) <= limit:
            return lengths
        freqs = [(f >> 1) | 1 for f in freqs]


def canonical_codes(lengths):
    """Codes as a deflater assigns them: shorter first, in symbol order within a length."""
    count = [0] * 18
    for l in lengths:
        count[l] += 1
    nxt = [0] * 18
    code = 0
    for l in range(1, 17):
        code = (code + count[l - 1]) << 1 if l > 1 else 0
        nxt[l] = code
    codes = []
    for l in lengths:
        codes.append(nxt[l])
        nxt[l] += 1
    return codes


def put_code(w, code, length):
    # First bit of the code first, every bit complemented.
    for k in range(length - 1, -1, -1):
        w.put(((code >> k) & 1) ^ 1, 1)


def put_lengths(w, lengths):
    runs = []
    for l in lengths:
        if runs and runs[-1][0] == l and runs[-1][1] < 16:
            runs[-1][1] += 1
        else:
            runs.append([l, 1])
    w.put(len(runs) - 1, 8)
    for l, n in runs:
        w.put(((n - 1) << 4) | (l - 1), 8)


def implode(data, big_dictionary, literal_tree):
    low_bits = 7 if big_dictionary else 6
    window = 8192 if big_dictionary else 4096
    min_len = 3 if literal_tree else 2
    max_len = min_len + 62 + 255
    tokens = list(find_matches(data, window, min_len, max_len))

    lit_f, len_f, dist_f = [0] * 256, [0] * 64, [0] * 64
    for a, b in tokens:
        if b is None:
            lit_f[a] += 1
        else:
            len_f[min(b - min_len, 63)] += 1
            dist_f[(a - 1) >> low_bits] += 1
    trees = []
    if literal_tree:
        trees.append(code_lengths(lit_f))
    trees += [code_lengths(len_f), code_lengths(dist_f)]
    codes = [canonical_codes(t) for t in trees]
    if literal_tree:
        (lit_l, len_l, dist_l), (lit_c, len_c, dist_c) = trees, codes
    else:
        (len_l, dist_l), (len_c, dist_c) = trees, codes

    w = BitWriter()
    for t in trees:
        put_lengths(w, t)
    for a, b in tokens:
        if b is None:
            w.put(1, 1)
            if literal_tree:
                put_code(w, lit_c[a], lit_l[a])
            else:
                w.put(a, 8)
            continue
        d, length = a - 1, b - min_len
        w.put(0, 1)
        w.put(d & ((1 << low_bits) - 1), low_bits)
        put_code(w, dist_c[d >> low_bits], dist_l[d >> low_bits])
        code = min(length, 63)
        put_code(w, len_c[code], len_l[code])
        if code == 63:
            w.put(length - 63, 8)
    return w.bytes()


# ---------------------------------------------------------------------------------------------------------------
# Archives.

def write_zip(path, entries):
    """entries: (name, method, flags, content, compressed)."""
    out = bytearray()
    central = bytearray()
    for name, method, flags, content, packed in entries:
        name_b = name.encode("ascii")
        crc = zlib.crc32(content) & 0xFFFFFFFF
        offset = len(out)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 10 if method < 6 else 20, flags, method, DOS_TIME, DOS_DATE,
                           crc, len(packed), len(content), len(name_b), 0)
        out += name_b + packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 10 if method < 6 else 20, flags, method,
                               DOS_TIME, DOS_DATE, crc, len(packed), len(content), len(name_b), 0, 0, 0, 0, 0x20,
                               offset)
        central += name_b
    start = len(out)
    out += central
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), start, 0)
    with open(path, "wb") as f:
        f.write(out)


class Lcg:
    def __init__(self, seed):
        self.x = seed

    def next(self, n):
        self.x = (self.x * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.x >> 8) % n


WORDS = ("forum post reply thread archive seite beitrag antwort zelmorin shrink reduce implode window dictionary "
         "follower escape literal length distance tree code table clear widen padding the a of and in zu der "
         "die das und").split()


def text(n, seed):
    """Forum-like text with repeats near and far."""
    r = Lcg(seed)
    out = bytearray()
    while len(out) < n:
        if r.next(9) == 0 and len(out) > 300:
            start = r.next(len(out) - 200)
            out += out[start:start + 20 + r.next(150)]
        else:
            out += WORDS[r.next(len(WORDS))].encode() + (b"\r\n" if r.next(12) == 0 else b" ")
    return bytes(out[:n])


def noise(n, seed, alphabet=256):
    r = Lcg(seed)
    return bytes(r.next(alphabet) for _ in range(n))


def mixed(n, seed):
    """Mostly incompressible bytes with short and long repeats spread over the whole 8 KB dictionary."""
    r = Lcg(seed)
    out = bytearray()
    while len(out) < n:
        if len(out) > 9000 and r.next(4) == 0:
            d = 1 + (r.next(8000) if r.next(3) == 0 else r.next(200))
            k = 3 + r.next(40)
            for _ in range(k):
                out.append(out[-d])
        else:
            out += bytes(r.next(256) for _ in range(1 + r.next(30)))
    return bytes(out[:n])


def wide(n, seed):
    """Noise with short copies from all over the 8 KB dictionary, so distance codes get long."""
    r = Lcg(seed)
    out = bytearray()
    while len(out) < n:
        if len(out) > 8200 and r.next(6) == 0:
            d = 1 + (r.next(8191) >> r.next(6))  # near distances more often: the far codes get long
            for _ in range(3 + r.next(12)):
                out.append(out[-d])
        else:
            out += bytes(r.next(256) for _ in range(1 + r.next(60)))
    return bytes(out[:n])


def escapes():
    """Reduce's escape byte alone, in runs, before and after copies."""
    part = b"\x90abc\x90\x90" + b"x" * 40 + b"\x90" + b"abcabcabc" * 30 + b"\x90\x00\x90"
    return part * 20 + text(3000, 7)


def fixtures():
    t = text(60000, 1)
    small = text(5000, 2)
    yield "shrink_text.zip", [("text.txt", 1, 0, t, shrink(t))]
    # Fills the table several times: each fill ends in a partial clear.
    big = noise(70000, 3, 64) + t
    stats = {}
    packed = shrink(big, stats=stats)
    assert stats["widen"] == 4 and stats["clear"] >= 3, stats
    yield "shrink_clears.zip", [("clears.bin", 1, 0, big, packed)]
    packed = shrink(small, clear_every=300, stats=stats)
    assert stats["clear"] >= 5, stats
    yield "shrink_often.zip", [("often.txt", 1, 0, small, packed)]
    yield "shrink_small.zip", [("a.txt", 1, 0, b"a", shrink(b"a")), ("abab.txt", 1, 0, b"ab" * 50, shrink(b"ab" * 50)),
                               ("empty.txt", 1, 0, b"", shrink(b""))]
    for factor in (1, 2, 3, 4):
        e = escapes()
        stats = {}
        packed_e = reduce(e, factor, stats)
        assert stats["escaped"] and stats["copies"] and stats["continued"], stats
        yield "reduce%d.zip" % factor, [("text.txt", 1 + factor, 0, t, reduce(t, factor)),
                                        ("escapes.bin", 1 + factor, 0, e, packed_e)]
    for big_dict in (False, True):
        for lit in (False, True):
            flags = (2 if big_dict else 0) | (4 if lit else 0)
            m = mixed(40000, 5)
            yield "implode_%dk%s.zip" % (8 if big_dict else 4, "_lit" if lit else ""), [
                ("text.txt", 6, flags, t, implode(t, big_dict, lit)),
                ("mixed.bin", 6, flags, m, implode(m, big_dict, lit))]
    # Compressed sizes on both sides of the point where the distance lookup widens: the same content with one
    # byte more; the lengths were found by search and are checked here.
    for size, n in ((200000, 185341), (200001, 185342)):
        content = wide(n, 6)
        packed = implode(content, True, True)
        assert len(packed) == size, len(packed)
        yield "implode_%d.zip" % size, [("wide.bin", 6, 6, content, packed)]


def seeds():
    """Fuzz inputs: a byte of method and flags (method - 1 in the low bits, flags << 3), two bytes of size in
    256-byte steps, then the compressed data."""
    t = text(1500, 11)
    size = (len(t) + 255) // 256
    head = lambda method, flags: bytes([(method - 1) | (flags << 3), size >> 8, size & 0xFF])
    yield "shrink", head(1, 0) + shrink(t, clear_every=100)
    for factor in (1, 4):
        yield "reduce%d" % factor, head(1 + factor, 0) + reduce(t, factor)
    for flags in (0, 6):
        yield "implode%d" % flags, head(6, flags) + implode(t, flags & 2, flags & 4)


def archive_seeds():
    t = text(1500, 12)
    yield "legacy-shrink.zip", [("s.htm", 1, 0, t, shrink(t, clear_every=100))]
    yield "legacy-reduce.zip", [("r%d.htm" % f, 1 + f, 0, t, reduce(t, f)) for f in (1, 2, 3, 4)]
    yield "legacy-implode.zip", [("i%d.htm" % flags, 6, flags, t, implode(t, flags & 2, flags & 4))
                                 for flags in (0, 2, 4, 6)]


def main():
    if sys.argv[1] == "--archive-seeds":
        os.makedirs(sys.argv[2], exist_ok=True)
        for name, entries in archive_seeds():
            write_zip(os.path.join(sys.argv[2], name), entries)
        return
    if sys.argv[1] == "--seeds":
        os.makedirs(sys.argv[2], exist_ok=True)
        for name, data in seeds():
            with open(os.path.join(sys.argv[2], name), "wb") as f:
                f.write(data)
        return
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, entries in fixtures():
        write_zip(os.path.join(out, name), entries)
        for entry, _, _, content, _ in entries:
            with open(os.path.join(out, name[:-4] + "." + entry), "wb") as f:
                f.write(content)


if __name__ == "__main__":
    main()
