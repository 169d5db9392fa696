#include "deflate_samples.h"
#include "zip/component/memory_inflate.h"

#include <gtest/gtest.h>
#include <map>

using namespace testing_support;
using zip::InflateBytes;

namespace {

using testing_support::BitWriter;

std::string Long(char c, size_t n)
{
    return std::string(n, c);
}

std::string Repeat(const std::string& part, size_t times)
{
    std::string s;
    for (size_t i = 0; i < times; ++i)
        s += part;
    return s;
}

} // namespace

TEST(Inflate, DecodesWhatZlibWritesWithEveryBlockKind)
{
    struct Case
    {
        const char* what;
        std::string data;
        int level;
        int strategy;
    };
    const std::vector<Case> cases = {
        {"empty, dynamic", "", 6, Z_DEFAULT_STRATEGY},
        {"empty, stored", "", 0, Z_DEFAULT_STRATEGY},
        {"one byte", "x", 6, Z_DEFAULT_STRATEGY},
        {"text, dynamic", SampleText(70000), 6, Z_DEFAULT_STRATEGY},
        {"text, best", SampleText(300000, 3), 9, Z_DEFAULT_STRATEGY},
        {"text, fast", SampleText(300000, 4), 1, Z_DEFAULT_STRATEGY},
        {"text, fixed", SampleText(100000, 5), 6, Z_FIXED},
        {"text, stored blocks", SampleText(100000, 6), 0, Z_DEFAULT_STRATEGY},
        {"text, literals only", SampleText(50000, 7), 6, Z_HUFFMAN_ONLY},
        {"runs", Long('a', 100000) + Long('b', 3) + Long('c', 70000), 6, Z_RLE},
        {"random", RandomBytes(200000), 6, Z_DEFAULT_STRATEGY},
        {"random, fixed", RandomBytes(70000, 9), 6, Z_FIXED},
        {"mixed", SampleText(40000) + RandomBytes(40000) + SampleText(40000, 2) + Long('\0', 40000), 6,
         Z_DEFAULT_STRATEGY},
        {"short periods", Repeat("ab", 20000) + Repeat("xyz", 20000) + Repeat("12345", 9000) + Repeat("abcdefg", 9000),
         9, Z_DEFAULT_STRATEGY},
        {"far repeats", [] {
             const std::string block = RandomBytes(32000, 11);
             return block + block + SampleText(5000, 12) + block.substr(7, 30000);
         }(),
         9, Z_DEFAULT_STRATEGY},
        // Long enough for the window's history to move to its buffer's front a few times, with matches reaching
        // back across each move.
        {"far repeats over a megabyte", Repeat(RandomBytes(32000, 13) + SampleText(700, 14), 32), 9,
         Z_DEFAULT_STRATEGY},
        {"stored blocks over a megabyte", RandomBytes(1100000, 15), 0, Z_DEFAULT_STRATEGY},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_TRUE(InflateBytes(RawDeflate(c.data, c.level, c.strategy), out)) << c.what;
        EXPECT_TRUE(out == c.data) << c.what << ": " << out.size() << " bytes instead of " << c.data.size();
    }
}

TEST(Inflate, DecodesHandMadeStreams)
{
    struct Case
    {
        const char* what;
        std::string stream;
        std::string expected;
    };
    // Fixed block: "ab", then a match of length 4 at distance 2 (code 258, distance code 1).
    const std::string overlap =
        BitWriter().Bits(1, 1).Bits(1, 2).Fixed('a').Fixed('b').Fixed(258).Code(1, 5).Fixed(256).Done();
    // A stored block of LEN 0 as the whole stream.
    const std::string emptyStored = BitWriter().Bits(1, 1).Bits(0, 2).Bits(0, 5).Bits(0, 16).Bits(0xFFFF, 16).Done();
    // Stored block then a fixed final block.
    const std::string twoBlocks = BitWriter()
                                      .Bits(0, 1)
                                      .Bits(0, 2)
                                      .Bits(0, 5)
                                      .Bits(3, 16)
                                      .Bits(0xFFFC, 16)
                                      .Bytes("xyz")
                                      .Bits(1, 1)
                                      .Bits(1, 2)
                                      .Fixed('!')
                                      .Fixed(256)
                                      .Done();
    // Match of length 258 (code 285) at distance 1.
    const std::string longest = BitWriter().Bits(1, 1).Bits(1, 2).Fixed('z').Fixed(285).Code(0, 5).Fixed(256).Done();
    const std::vector<Case> cases = {
        {"overlapping match", overlap, "ababab"},
        {"stored block of length 0", emptyStored, ""},
        {"stored and fixed blocks", twoBlocks, "xyz!"},
        {"longest match", longest, std::string(259, 'z')},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_TRUE(InflateBytes(c.stream, out)) << c.what;
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(Inflate, RejectsBadStreams)
{
    struct Case
    {
        const char* what;
        std::string stream;
    };
    auto fixedStart = [] { return BitWriter().Bits(1, 1).Bits(1, 2); };
    // A dynamic block header with the given counts and code-length code lengths (3 bits each, in stored order).
    auto dynamic = [](int hlit, int hdist, std::vector<int> clens) {
        BitWriter w;
        w.Bits(1, 1).Bits(2, 2).Bits(hlit, 5).Bits(hdist, 5).Bits(static_cast<uint32_t>(clens.size() - 4), 4);
        for (int l : clens)
            w.Bits(l, 3);
        return w;
    };
    // Code-length codes 0 '00', 1 '01', 2 '10', 18 '11'; complete codes that decode but for their count.
    const std::map<int, int> fourCodes = {{0, 2}, {1, 2}, {2, 2}, {18, 2}};
    // 287 literal/length codes: 'a' 1 bit, 256 and 286 2 bits; two distance codes of 1 bit. "aa".
    BitWriter lit287 = DynamicHeader(30, 1, fourCodes);
    lit287.Code(3, 2).Bits(97 - 11, 7).Code(1, 2);                   // 0..96 none, 'a'
    lit287.Code(3, 2).Bits(138 - 11, 7).Code(3, 2).Bits(20 - 11, 7); // 98..255 none
    lit287.Code(2, 2).Code(3, 2).Bits(29 - 11, 7).Code(2, 2);        // 256, 257..285 none, 286
    lit287.Code(1, 2).Code(1, 2);                                    // distance codes 0 and 1
    lit287.Code(0, 1).Code(0, 1).Code(2, 2);                         // 'a' 'a' 256
    // 257 literal/length codes ('a' and 256 of 1 bit) and 31 distance codes (0 and 30 of 1 bit). "a".
    BitWriter dist31 = DynamicHeader(0, 30, fourCodes);
    dist31.Code(3, 2).Bits(97 - 11, 7).Code(1, 2);                       // 0..96 none, 'a'
    dist31.Code(3, 2).Bits(138 - 11, 7).Code(3, 2).Bits(20 - 11, 7);     // 98..255 none
    dist31.Code(1, 2).Code(1, 2).Code(3, 2).Bits(29 - 11, 7).Code(1, 2); // 256, distance 0, 1..29 none, 30
    dist31.Code(0, 1).Code(1, 1);                                        // 'a' 256
    const std::vector<Case> cases = {
        {"block type 3", BitWriter().Bits(1, 1).Bits(3, 2).Bits(0, 16).Done()},
        {"stored NLEN not the complement",
         BitWriter().Bits(1, 1).Bits(0, 2).Bits(0, 5).Bits(5, 16).Bits(5, 16).Bytes("hello").Done()},
        {"literal/length code 286", fixedStart().Fixed('a').Fixed(286).Bits(0, 16).Done()},
        {"literal/length code 287", fixedStart().Fixed('a').Fixed(287).Bits(0, 16).Done()},
        {"distance code 30", fixedStart().Fixed('a').Fixed(257).Code(30, 5).Fixed(256).Done()},
        {"distance code 31", fixedStart().Fixed('a').Fixed(257).Code(31, 5).Fixed(256).Done()},
        {"distance before the first byte", fixedStart().Fixed('a').Fixed(257).Code(1, 5).Fixed(256).Done()},
        {"match as the first symbol", fixedStart().Fixed(257).Code(0, 5).Fixed(256).Done()},
        {"287 literal/length codes", dynamic(30, 0, {0, 0, 0, 1, 1}).Bits(0, 32).Done()},
        {"31 distance codes", dynamic(0, 30, {0, 0, 0, 1, 1}).Bits(0, 32).Done()},
        {"287 literal/length codes, valid otherwise", lit287.Done()},
        {"31 distance codes, valid otherwise", dist31.Done()},
        // Three code-length codes of length 1: over-subscribed.
        {"over-subscribed code-length code", dynamic(0, 0, {1, 1, 1, 0}).Bits(0, 32).Done()},
        // No code-length code at all.
        {"code-length code without codes", dynamic(0, 0, {0, 0, 0, 0}).Bits(0, 32).Done()},
        // One code-length code of length 2: incomplete.
        {"incomplete code-length code", dynamic(0, 0, {0, 0, 0, 2}).Bits(0, 32).Done()},
        // Code-length symbol 16 (the only code, stored first, 1 bit '0') with nothing to repeat.
        {"repeat with no previous length", dynamic(0, 0, {1, 0, 0, 1}).Bits(0, 32).Done()},
        // Symbol 18 (second code-length slot, code '1') with 138 zeros, beyond 257 + 1 codes after two of them.
        {"repeat beyond the code count",
         dynamic(0, 0, {0, 1, 1, 0}).Code(1, 1).Bits(127, 7).Code(1, 1).Bits(127, 7).Bits(0, 32).Done()},
        {"empty input", ""},
        {"header only", BitWriter().Bits(1, 1).Done()},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_FALSE(InflateBytes(c.stream, out)) << c.what;
    }
}

TEST(Inflate, RejectsIncompleteLiteralCode)
{
    // Code-length codes: 2 -> '0', 18 -> '1'. Symbols 0..255 get no code (138 + 118 zeros), 256 and the one
    // distance code length 2: a lone two-bit code is incomplete.
    BitWriter w = DynamicHeader(0, 0, {{2, 1}, {18, 1}});
    w.Code(1, 1).Bits(127, 7).Code(1, 1).Bits(107, 7).Code(0, 1).Code(0, 1);
    w.Code(0, 2).Bits(0, 16);
    std::string out;
    EXPECT_FALSE(InflateBytes(w.Done(), out));
}

TEST(Inflate, AcceptsASingleDistanceCodeOfOneBit)
{
    std::string out;
    EXPECT_TRUE(InflateBytes(LoneDistanceCodeStream(), out));
    EXPECT_EQ(out, "aaaa");
}

TEST(Inflate, StopsSoonAfterTheEndOfTheData)
{
    // A fixed block whose bits are all ones (literal 255, 9 bits each) after its header: without a limit the
    // repeated last byte would decode literals for ever.
    std::string stream = BitWriter().Bits(1, 1).Bits(1, 2).Bits(0x1F, 5).Bytes("\xFF\xFF").Done();
    std::string out;
    EXPECT_FALSE(InflateBytes(stream, out));
    EXPECT_TRUE(out.empty()); // nothing emitted: the window is dropped
}

TEST(Inflate, TruncatedStreamsFailAndNeverOverrun)
{
    const std::string data = SampleText(100000) + RandomBytes(3000);
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED}) {
        const std::string z = RawDeflate(data, 6, strategy);
        int cuts = 0, ended = 0;
        for (size_t cut = 0; cut + 1 < z.size(); cut += 1 + cut / 16, ++cuts) {
            std::string out;
            // The few bytes taken behind the end can, rarely, close the stream; the CRC check catches those.
            if (InflateBytes(std::string_view(z).substr(0, cut), out)) {
                ++ended;
                continue;
            }
            EXPECT_EQ(out.size() % 32768, 0u) << cut;
            EXPECT_TRUE(data.compare(0, out.size(), out) == 0) << cut;
        }
        EXPECT_LT(ended * 20, cuts);
    }
}

TEST(Inflate, CorruptedStreamsEndWithinTheirLimits)
{
    const std::string data = SampleText(80000, 11);
    const std::string z = RawDeflate(data);
    uint32_t x = 5;
    for (int round = 0; round < 400; ++round) {
        std::string bad = z;
        for (int k = 0; k < 1 + round % 4; ++k) {
            x = x * 1103515245u + 12345u;
            bad[(x >> 8) % bad.size()] ^= static_cast<char>(1 << ((x >> 4) & 7));
        }
        std::string out;
        InflateBytes(bad, out, data.size());
        EXPECT_LE(out.size(), data.size());
    }
}

TEST(Inflate, OutputBeyondTheLimitEndsTheDecoding)
{
    const std::string data = SampleText(100000, 12);
    std::string out;
    EXPECT_FALSE(InflateBytes(RawDeflate(data), out, 70000));
    EXPECT_EQ(out.size(), 65536u);
}

namespace {

// zlib's verdict on a raw deflate stream, with its output.
enum class Verdict { Ended, NeedsInput, BadData };

Verdict ZlibInflate(const std::string& in, std::string& out)
{
    z_stream z{};
    inflateInit2(&z, -15);
    std::string buf(1 << 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    int r;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf.data());
        z.avail_out = static_cast<uInt>(buf.size());
        r = inflate(&z, Z_NO_FLUSH);
        out.append(buf.data(), buf.size() - z.avail_out);
    } while (r == Z_OK && out.size() < (4u << 20));
    inflateEnd(&z);
    return r == Z_STREAM_END ? Verdict::Ended : r == Z_BUF_ERROR ? Verdict::NeedsInput : Verdict::BadData;
}

} // namespace

TEST(Inflate, AgreesWithZlibOnCorruptedStreams)
{
    // Where zlib decodes a corrupted stream to its end, ours decodes it alike; where zlib finds bad data, ours
    // fails too. Where zlib wants more input, ours may end within the few bytes it takes behind the end, after
    // the same output.
    const std::vector<std::string> streams = {RawDeflate(SampleText(60000, 21)),
                                              RawDeflate(SampleText(60000, 22), 6, Z_FIXED),
                                              RawDeflate(SampleText(20000, 23) + RandomBytes(3000), 9)};
    uint32_t x = 99;
    int agreedOnSuccess = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string bad = streams[round % streams.size()];
        for (int k = 0; k < 1 + round % 3; ++k) {
            x = x * 1103515245u + 12345u;
            bad[(x >> 8) % bad.size()] ^= static_cast<char>(1 << ((x >> 4) & 7));
        }
        std::string ours, theirs;
        const Verdict zlib = ZlibInflate(bad, theirs);
        const bool ok = InflateBytes(bad, ours);
        switch (zlib) {
        case Verdict::Ended:
            EXPECT_TRUE(ok && ours == theirs) << round;
            ++agreedOnSuccess;
            break;
        case Verdict::BadData:
            EXPECT_FALSE(ok) << round;
            break;
        case Verdict::NeedsInput:
            if (ok) {
                EXPECT_EQ(ours.compare(0, theirs.size(), theirs), 0) << round;
            }
            break;
        }
    }
    EXPECT_GT(agreedOnSuccess, 10); // some corruptions still decode; they must decode alike
}
