// Inflate (RFC 1951) for the unzip component. A careful path takes one symbol at a time and fetches input
// byte by byte, so it works at any buffer edge; a fast loop runs while at least 8 input bytes are at hand,
// refilling a 64-bit bit buffer once per symbol and copying matches in 8-byte chunks.
//
// The window is one linear buffer: the bytes not yet emitted follow the 32 KB before them, and room for several
// pieces lies ahead. Matches never wrap and may write a few bytes behind their end; every 32 KB piece is
// emitted as soon as it is complete, and only when the room ahead runs out do the last 32 KB move to the front.
#include "zip/common/byte_loads.h"
#include "zip/common/match_copy.h"
#include "zip/component/decoders.h"
#include "zip/component/huffman_tables.h"
#include "zip/component/zip_exceptions.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace zip {

using namespace huff;

namespace {

struct BadData
{
};

// Lookup widths of the first-level tables.
constexpr int DynamicLiteralBits = 10;
constexpr int DynamicDistanceBits = 6;
constexpr int FixedLiteralBits = 7;
constexpr int FixedDistanceBits = 5;
constexpr int CodeLengthBits = 7;
constexpr int WideLiteralBits = 11;
constexpr int WideDistanceBits = 8;
constexpr int64_t LargeEntry = 16384; // compressed bytes

// Codes 257..287 from index 0; the last two are not valid codes.
constexpr uint16_t LengthBase[31] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,  15,  17,  19,  23, 27, 31,
                                     35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0,  0};
constexpr uint8_t LengthExtra[31] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,  2, 2,
                                     3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 99, 99};
constexpr uint16_t DistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                       33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                       1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t CodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Bytes of bit input that may be taken behind the end of the compressed data (a table lookup looks ahead).
constexpr int MaxOverrun = 4;
constexpr uint32_t MaxMatch = 258;
constexpr uint32_t Piece = TDecodeRun::WindowSize; // bytes emitted at a time, and the longest distance
// A symbol starts below SlideAt, so a literal, a longest match and the bytes its copy writes behind its end fit.
constexpr uint32_t SlideAt = 9 * Piece;
constexpr uint32_t WindowBufferSize = SlideAt + 1 + MaxMatch + MatchOverrun;

inline bool IsLink(uint32_t op)
{
    return op > OpLinkBase && op < 32;
}

// One code through a table and its second level, its bits dropped; the bit buffer holds enough bits.
inline uint32_t TakeCode(const uint32_t* table, unsigned root, uint64_t mask, uint64_t& bits, unsigned& cnt)
{
    uint32_t e = table[bits & mask];
    if (IsLink(Op(e))) {
        bits >>= root;
        cnt -= root;
        e = table[Value(e) + (bits & ((1u << (Op(e) - OpLinkBase)) - 1))];
    }
    bits >>= e & 63; // the code length (at most 16); x86 shifts by the low six bits alone, so no masking
    cnt -= Bits(e);
    return e;
}

// A table is acceptable when complete, or when it is the one code of length 1 that RFC 1951 allows for a
// stream using a single code.
bool Acceptable(TTableResult r, const uint8_t* lengths, int n)
{
    if (r == tbComplete)
        return true;
    if (r != tbIncomplete)
        return false;
    int used = 0;
    for (int i = 0; i < n; ++i)
        if (lengths[i]) {
            if (lengths[i] != 1)
                return false;
            ++used;
        }
    return used == 1;
}

struct FixedTables
{
    TDecodeTable literals, distances;
    FixedTables()
    {
        uint8_t lengths[288];
        std::memset(lengths, 8, 144);
        std::memset(lengths + 144, 9, 112);
        std::memset(lengths + 256, 7, 24);
        std::memset(lengths + 280, 8, 8);
        MakeDecodeTables(lengths, 288, 257, LengthBase, LengthExtra, 31, literals, FixedLiteralBits);
        std::memset(lengths, 5, 30);
        // Incomplete (30 of 32 codes): codes 30 and 31 decode as invalid.
        MakeDecodeTables(lengths, 30, 0, DistanceBase, DistanceExtra, 30, distances, FixedDistanceBits);
    }
};

// The dynamic tables and the window of one inflate; kept per thread, so that the thousands of small entries of an
// archive do not allocate them anew each time.
struct DynamicTables
{
    TDecodeTable codeLengths, literals, distances;
    std::unique_ptr<uint8_t[]> window;
};

class Inflater
{
public:
    Inflater(TDecodeRun& run, DynamicTables& tables)
        : run_(run), window_(WindowOf(tables)), codeLengths_(tables.codeLengths), literals_(tables.literals),
          distances_(tables.distances)
    {
    }

    void Run()
    {
        bool last;
        do {
            Need(3);
            last = bits_ & 1;
            const unsigned type = (bits_ >> 1) & 3;
            Drop(3);
            switch (type) {
            case 0:
                StoredBlock();
                break;
            case 1: {
                static const FixedTables fixed;
                Codes(fixed.literals, fixed.distances);
                break;
            }
            case 2:
                DynamicBlock();
                break;
            default:
                throw BadData();
            }
            EmitPieces();
        } while (!last);
        // Bits read ahead of the stream's end, for a caller that needs to know where the stream ended.
        run_.BitCount = static_cast<int>(count_);
        if (wpos_ > mark_)
            run_.EmitBytes(window_ + mark_, static_cast<int32_t>(wpos_ - mark_));
        run_.EmitWindow();
    }

private:
    static uint8_t* WindowOf(DynamicTables& tables)
    {
        if (!tables.window)
            tables.window = std::make_unique<uint8_t[]>(WindowBufferSize);
        return tables.window.get();
    }

    // Bits above count_ are zero outside the fast loop.
    void Need(unsigned n)
    {
        if (count_ < n && run_.InputEnd - run_.InputPos >= 8) {
            // Whole bytes up to 56 bits at once, while the buffer holds them.
            const unsigned take = (63 - count_) >> 3;
            bits_ |= (LoadLittle64(run_.InputPos) & ((uint64_t{1} << (take * 8)) - 1)) << count_;
            run_.InputPos += take;
            last_ = run_.InputPos[-1];
            count_ += take * 8;
            return;
        }
        while (count_ < n) {
            uint8_t b;
            if (run_.InputPos != run_.InputEnd)
                b = *run_.InputPos++;
            else if (!run_.FetchInputByte(b)) {
                if (++overrun_ > MaxOverrun)
                    throw BadData();
                b = last_;
            }
            last_ = b;
            bits_ |= static_cast<uint64_t>(b) << count_;
            count_ += 8;
        }
    }
    void Drop(unsigned n)
    {
        bits_ >>= n;
        count_ -= n;
    }
    uint32_t Take(unsigned n)
    {
        Need(n);
        const auto v = static_cast<uint32_t>(bits_ & ((1u << n) - 1));
        Drop(n);
        return v;
    }

    uint32_t DecodeSymbol(const TDecodeTable& t)
    {
        if (t.Entries.empty())
            throw BadData();
        const unsigned root = t.LookupBits;
        Need(root);
        uint32_t e = t.Entries[bits_ & ((1u << root) - 1)];
        if (IsLink(Op(e))) {
            const unsigned sub = Op(e) - OpLinkBase;
            Need(root + sub);
            e = t.Entries[Value(e) + ((bits_ >> root) & ((1u << sub) - 1))];
            Drop(root);
        }
        if (Op(e) == OpInvalid)
            throw BadData();
        Need(Bits(e));
        Drop(Bits(e));
        return e;
    }

    // Every complete piece goes out before the next symbol is decoded, so a failure leaves the same output
    // wherever it happens.
    void EmitPieces()
    {
        while (wpos_ - mark_ >= Piece) {
            run_.EmitBytes(window_ + mark_, Piece);
            mark_ += Piece;
        }
    }
    // Emits what is complete and makes room for the next symbol: the 32 KB of history before the bytes not yet
    // emitted, and those, move to the front.
    void Settle()
    {
        EmitPieces();
        if (wpos_ < SlideAt)
            return;
        const uint32_t from = mark_ - Piece;
        std::memmove(window_, window_ + from, wpos_ - from);
        wpos_ -= from;
        mark_ = Piece;
    }
    // The caller has settled the window. Back-references never reach before the entry's first byte, which
    // stays at or before the buffer's start.
    void CopyCareful(uint32_t length, uint32_t dist)
    {
        if (dist > wpos_)
            throw BadData();
        const uint8_t* src = window_ + wpos_ - dist;
        uint8_t* dst = window_ + wpos_;
        for (uint32_t i = 0; i < length; ++i)
            dst[i] = src[i];
        wpos_ += length;
    }

    void StoredBlock()
    {
        Drop(count_ & 7);
        const uint32_t len = Take(16);
        const uint32_t nlen = Take(16);
        if (len != (~nlen & 0xFFFF))
            throw BadData();
        uint32_t left = len;
        Settle();
        while (left && count_ >= 8) {
            window_[wpos_++] = static_cast<uint8_t>(bits_);
            Drop(8);
            --left;
        }
        while (left) {
            Settle();
            const auto avail = static_cast<uint32_t>(run_.InputEnd - run_.InputPos);
            if (!avail) {
                window_[wpos_++] = static_cast<uint8_t>(Take(8));
                --left;
                continue;
            }
            // Up to the piece's end at most, so that each piece goes out as soon as it is complete.
            const uint32_t n = std::min({left, avail, mark_ + Piece - wpos_});
            std::memcpy(window_ + wpos_, run_.InputPos, n);
            run_.InputPos += n;
            wpos_ += n;
            left -= n;
        }
    }

    void DynamicBlock()
    {
        const uint32_t nlit = Take(5) + 257;
        const uint32_t ndist = Take(5) + 1;
        const uint32_t nclen = Take(4) + 4;
        if (nlit > 286 || ndist > 30)
            throw BadData();
        uint8_t clLengths[19] = {};
        for (uint32_t i = 0; i < nclen; ++i)
            clLengths[CodeLengthOrder[i]] = static_cast<uint8_t>(Take(3));
        if (MakeDecodeTables(clLengths, 19, 19, nullptr, nullptr, 0, codeLengths_, CodeLengthBits) != tbComplete ||
            codeLengths_.Entries.empty())
            throw BadData();

        uint8_t lengths[286 + 30];
        const uint32_t n = nlit + ndist;
        uint32_t i = 0;
        // The code-length code is complete and at most 7 bits long, so it needs no second level: while whole
        // bytes are at hand, each symbol and its extra bits come from one refill.
        const uint32_t* const cl = codeLengths_.Entries.data();
        const uint64_t clMask = (1u << codeLengths_.LookupBits) - 1;
        while (i < n) {
            uint32_t sym;
            if (run_.InputEnd - run_.InputPos >= 8) {
                Need(14);
                const uint32_t e = cl[bits_ & clMask];
                Drop(Bits(e));
                sym = Value(e);
            } else
                sym = Value(DecodeSymbol(codeLengths_));
            if (sym < 16) {
                lengths[i++] = static_cast<uint8_t>(sym);
                continue;
            }
            uint8_t fill = 0;
            uint32_t repeat;
            if (sym == 16) {
                if (i == 0)
                    throw BadData();
                fill = lengths[i - 1];
                repeat = 3 + Take(2);
            } else if (sym == 17)
                repeat = 3 + Take(3);
            else
                repeat = 11 + Take(7);
            if (i + repeat > n)
                throw BadData();
            std::memset(lengths + i, fill, repeat);
            i += repeat;
        }
        // Wide first-level tables spare second lookups but cost more to fill: worth it for large entries only.
        const bool large = run_.Entry().CompressedSize > LargeEntry;
        const TTableResult rl = MakeDecodeTables(lengths, nlit, 257, LengthBase, LengthExtra, 31, literals_,
                                                 large ? WideLiteralBits : DynamicLiteralBits);
        if (!Acceptable(rl, lengths, nlit))
            throw BadData();
        const TTableResult rd = MakeDecodeTables(lengths + nlit, ndist, 0, DistanceBase, DistanceExtra, 30, distances_,
                                                 large ? WideDistanceBits : DynamicDistanceBits);
        if (!Acceptable(rd, lengths + nlit, ndist))
            throw BadData();
        Codes(literals_, distances_);
    }

    void Codes(const TDecodeTable& lt, const TDecodeTable& dt)
    {
        if (lt.Entries.empty())
            throw BadData();
        for (;;) {
            Settle();
            if (FastCodes(lt, dt))
                return;
            if (wpos_ - mark_ >= Piece || wpos_ >= SlideAt)
                continue; // the fast loop stopped for the window, not for input
            const uint32_t e = DecodeSymbol(lt);
            const uint32_t op = Op(e);
            if (op == OpLiteral) {
                window_[wpos_++] = static_cast<uint8_t>(Value(e));
                continue;
            }
            if (op == OpEndOfBlock)
                return;
            if (op > 14)
                throw BadData();
            const uint32_t length = Value(e) + Take(op);
            const uint32_t d = DecodeSymbol(dt);
            if (Op(d) > 14)
                throw BadData();
            CopyCareful(length, Value(d) + Take(Op(d)));
        }
    }

    // Decodes while input suffices, up to the current piece's end; true at the end of the block. The window
    // has been settled.
    bool FastCodes(const TDecodeTable& lt, const TDecodeTable& dt)
    {
        const uint8_t* in = run_.InputPos;
        // Room for one refill per round; a second one, for a match behind a literal, needs 8 bytes more.
        if (run_.InputEnd - in < 8)
            return false;
        const uint8_t* const inLimit = run_.InputEnd - 8;
        const uint8_t* const pairLimit = run_.InputEnd - 16;
        const uint32_t wLimit = std::min(mark_ + Piece, SlideAt);
        uint64_t bits = bits_;
        unsigned cnt = count_;
        uint8_t* const win = window_;
        uint32_t w = wpos_;
        const uint32_t* const lte = lt.Entries.data();
        const unsigned lroot = lt.LookupBits;
        const uint64_t lmask = (1u << lroot) - 1;
        const uint32_t* const dte = dt.Entries.empty() ? nullptr : dt.Entries.data();
        const unsigned droot = dt.LookupBits;
        const uint64_t dmask = (1u << droot) - 1;
        bool endOfBlock = false, bad = false;

        while (in <= inLimit && w < wLimit) {
            // Up to 7 whole bytes join, leaving at least 56 bits.
            // The next code's first-level entry is looked up before the refill, which adds bits above those at
            // hand only, so the two loads overlap; with fewer bits at hand than the lookup takes, again after it.
            uint32_t e = lte[bits & lmask];
            const bool enough = cnt >= lroot;
            bits |= LoadLittle64(in) << cnt;
            in += (63 - cnt) >> 3;
            cnt |= 56;
            if (!enough)
                e = lte[bits & lmask];

            // Literals, the most frequent codes, are taken before any test for a second-level table.
            uint32_t op = Op(e);
            if (op != OpLiteral) {
                e = TakeCode(lte, lroot, lmask, bits, cnt);
                op = Op(e);
                if (op == OpLiteral) {
                    win[w++] = static_cast<uint8_t>(Value(e));
                    continue;
                }
            } else {
                // A second code from the same bits (at least 41 are left); a match after it may need a refill.
                bits >>= e & 63; // the code length; x86 shifts by the low six bits alone
                cnt -= Bits(e);
                win[w++] = static_cast<uint8_t>(Value(e));
                e = lte[bits & lmask];
                op = Op(e);
                if (op == OpLiteral) {
                    bits >>= e & 63; // the code length; x86 shifts by the low six bits alone
                    cnt -= Bits(e);
                    win[w++] = static_cast<uint8_t>(Value(e));
                    continue;
                }
                if (in > pairLimit)
                    continue; // too near the input's end for a second refill: the next round takes the code
                e = TakeCode(lte, lroot, lmask, bits, cnt);
                op = Op(e);
                if (op == OpLiteral) {
                    win[w++] = static_cast<uint8_t>(Value(e));
                    continue;
                }
                if (cnt < 33) {
                    bits |= LoadLittle64(in) << cnt;
                    in += (63 - cnt) >> 3;
                    cnt |= 56;
                }
            }
            if (op == OpEndOfBlock) {
                endOfBlock = true;
                break;
            }
            if (op > 14 || !dte) {
                bad = true;
                break;
            }
            const uint32_t length = Value(e) + static_cast<uint32_t>(bits & ((1u << op) - 1));
            bits >>= op;
            cnt -= op;

            e = TakeCode(dte, droot, dmask, bits, cnt);
            op = Op(e);
            if (op > 14) {
                bad = true;
                break;
            }
            const uint32_t dist = Value(e) + static_cast<uint32_t>(bits & ((1u << op) - 1));
            bits >>= op;
            cnt -= op;

            if (dist > w) {
                bad = true;
                break;
            }
            CopyMatchOverrunning(win + w, dist, length);
            w += length;
        }

        bits_ = bits & ((uint64_t{1} << cnt) - 1);
        count_ = cnt;
        run_.InputPos = in;
        wpos_ = w;
        if (bad)
            throw BadData();
        return endOfBlock;
    }

    TDecodeRun& run_;
    uint8_t* const window_;
    uint32_t wpos_ = 0;
    uint32_t mark_ = 0; // the first byte not yet emitted, at the start of a piece
    uint64_t bits_ = 0;
    unsigned count_ = 0;
    int overrun_ = 0;
    uint8_t last_ = 0;
    TDecodeTable &codeLengths_, &literals_, &distances_;
};

} // namespace

bool DecodeDeflate(TDecodeRun& run)
{
    try {
        // An inflate started from inside another (through a message pump) gets tables of its own.
        thread_local DynamicTables kept;
        thread_local bool keptInUse = false;
        if (keptInUse) {
            DynamicTables own;
            Inflater(run, own).Run();
        } else {
            keptInUse = true;
            struct Release
            {
                ~Release() { keptInUse = false; }
            } release;
            Inflater(run, kept).Run();
        }
        return true;
    } catch (const BadData&) {
    } catch (const EUserCanceled&) {
        throw;
    } catch (...) {
    }
    return false;
}

} // namespace zip
