#include "platform/core/hooks.h"
#include "platform/core/keystate.h"
#include "zip/procedural/unzip_crc.h"
#include "zip/procedural/unzip_decoders.h"
#include "zip/procedural/unzip_state.h"
#include "zip/procedural/unzip_tables.h"

#include "support/paths.h"
#include "unzip_test_support.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>
#include <zlib.h>

using namespace testing_support;
using namespace zip;

namespace {

std::string Noise(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Text with words repeating at all distances, so every length and distance code turns up.
std::string Prose(size_t n)
{
    static const char* words[] = {"Beitrag ", "forum ", "Antwort ", "und ", "die ", "Seite ", "\r\n", "<p>", "der "};
    std::mt19937 rng(7);
    std::string s;
    while (s.size() < n)
        s += words[rng() % 9];
    s.resize(n);
    return s;
}

std::string RawDeflate(const std::string& data, int level, int strategy = Z_DEFAULT_STRATEGY)
{
    return ZipBuilder::RawDeflate(data, level, strategy);
}

uint32_t ZlibCrc(const std::string& s)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

} // namespace

TEST(UnzipCrc, AgreesWithZlibInAnyPieces)
{
    const std::vector<std::string> inputs = {"", "a", "123456789", Prose(1000), Noise(4099, 3)};
    for (const auto& input : inputs) {
        for (size_t piece : {size_t{1}, size_t{3}, size_t{4096}}) {
            uint32_t crc = CrcStart;
            for (size_t at = 0; at < input.size(); at += piece)
                CrcOverBuffer(crc, input.data() + at, std::min(piece, input.size() - at));
            EXPECT_EQ(CrcFinish(crc), ZlibCrc(input)) << input.size() << " in pieces of " << piece;
        }
    }
    uint32_t check = CrcStart;
    CrcOverBuffer(check, "123456789", 9);
    EXPECT_EQ(CrcFinish(check), 0xCBF43926u);
}

TEST(UnzipTables, ClassifiesCodeLengthSets)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> lengths;
        int result;
    };
    const std::vector<Case> cases = {
        {"complete", {1, 2, 3, 3}, mdtComplete},       {"one code of one bit", {1}, mdtIncomplete},
        {"no codes", {0, 0, 0}, mdtIncomplete},        {"a gap left", {2, 2, 2}, mdtIncomplete},
        {"over-subscribed", {1, 1, 1}, mdtBadLengths}, {"longer than 16 bits", {1, 17}, mdtBadLengths},
    };
    for (const auto& c : cases) {
        DecodeTable t;
        unsigned bits = 9;
        EXPECT_EQ(
            MakeDecodeTables(c.lengths.data(), static_cast<unsigned>(c.lengths.size()), 256, nullptr, nullptr, bits, t),
            c.result)
            << c.what;
    }
}

TEST(UnzipTables, DecodesCodesLongerThanTheFirstLevel)
{
    // Codes of 1 to 15 bits plus one more of 15: complete, and most of them behind second-level tables.
    std::vector<uint8_t> lengths;
    for (uint8_t len = 1; len <= 15; ++len)
        lengths.push_back(len);
    lengths.push_back(15);
    DecodeTable t;
    unsigned bits = 4;
    ASSERT_EQ(MakeDecodeTables(lengths.data(), 16, 16, nullptr, nullptr, bits, t), mdtComplete);
    // Canonical codes: symbol k (k < 15) is k ones and a zero; the last two are fifteen bits.
    BitWriter w;
    std::vector<int> sent = {0, 14, 3, 15, 7, 1, 12};
    for (int k : sent) {
        if (k < 15)
            w.Code(((1u << k) - 1) << 1, k + 1);
        else
            w.Code(0x7FFF, 15);
    }
    const std::string bytes = w.Done() + std::string(4, '\0');
    plat::TMemoryStream in, out;
    in.WriteString(bytes);
    in.SetPosition(0);
    ExtractionState s(in, out, static_cast<int32_t>(bytes.size()), SizeUnknown);
    for (int k : sent)
        EXPECT_EQ(DecodeSymbol<false>(s, t).Value, k);
}

TEST(Inflate, MatchesZlibOutput)
{
    struct Case
    {
        const char* what;
        std::string data;
        int level;
        int strategy;
    };
    const std::vector<Case> cases = {
        {"empty", "", 6, Z_DEFAULT_STRATEGY},
        {"one byte", "x", 6, Z_DEFAULT_STRATEGY},
        {"prose, dynamic blocks", Prose(300000), 9, Z_DEFAULT_STRATEGY},
        {"prose, fixed blocks", Prose(70000), 6, Z_FIXED},
        {"noise, stored blocks", Noise(200000, 1), 0, Z_DEFAULT_STRATEGY},
        {"noise at level 9", Noise(50000, 2), 9, Z_DEFAULT_STRATEGY},
        {"one byte repeated", std::string(100000, 'z'), 9, Z_RLE},
        {"literals only", Prose(40000), 9, Z_HUFFMAN_ONLY},
    };
    for (const auto& c : cases) {
        const Decoded d = Decode(8, RawDeflate(c.data, c.level, c.strategy));
        EXPECT_EQ(d.result, uzrOk) << c.what;
        EXPECT_TRUE(d.out == c.data) << c.what << ": " << d.out.size() << " bytes for " << c.data.size();
        EXPECT_EQ(d.crc, ZlibCrc(c.data)) << c.what;
    }
}

TEST(Inflate, CopiesFromTheWholeWindowAndRepeatsOneByte)
{
    // A stored block of 32768 bytes, then a match 32768 back (the byte about to be replaced) and a match of
    // 258 at distance 1.
    const std::string first = Noise(32768, 9);
    BitWriter w;
    w.Bits(0, 1).Bits(0, 2).Align();
    w.Bits(32768, 16).Bits(~32768u & 0xFFFF, 16).Bytes(first);
    w.Bits(1, 1).Bits(1, 2);
    w.Fixed(285);                   // length 258
    w.Code(29, 5).Bits(32768 - 24577, 13); // distance 32768
    w.Fixed(285);
    w.Code(0, 5); // distance 1
    w.Fixed(256);
    const Decoded d = Decode(8, w.Done());
    ASSERT_EQ(d.result, uzrOk);
    const std::string expected = first + first.substr(0, 258) + std::string(258, first[257]);
    EXPECT_TRUE(d.out == expected);
}

TEST(Inflate, RejectsCorruptStreams)
{
    BitWriter badType;
    badType.Bits(1, 1).Bits(3, 2);
    BitWriter badStored;
    badStored.Bits(1, 1).Bits(0, 2).Align().Bits(5, 16).Bits(5, 16).Bytes("abcde");
    BitWriter badDistance;
    badDistance.Bits(1, 1).Bits(1, 2);
    badDistance.Fixed('a');
    badDistance.Fixed(257);
    badDistance.Code(30, 5);
    badDistance.Fixed(256);
    // Dynamic blocks with a code-length code of two one-bit codes: 0 and 16, or 0 and 17.
    auto dynamicHeader = [](BitWriter& w, int second) {
        w.Bits(1, 1).Bits(2, 2).Bits(0, 5).Bits(0, 5).Bits(0, 4); // 257 + 1 codes; 4 code-length lengths
        w.Bits(second == 16 ? 1 : 0, 3).Bits(second == 17 ? 1 : 0, 3).Bits(0, 3).Bits(1, 3); // 16, 17, 18, 0
    };
    BitWriter repeatFirst;
    dynamicHeader(repeatFirst, 16);
    repeatFirst.Code(1, 1).Bits(0, 2);
    BitWriter repeatPast;
    dynamicHeader(repeatPast, 17);
    for (int i = 0; i < 26; ++i)
        repeatPast.Code(1, 1).Bits(7, 3); // 26 runs of ten zeros: 260 lengths of 258
    const std::string prose = RawDeflate(Prose(20000), 9);

    struct Case
    {
        const char* what;
        std::string data;
        int result;
    };
    const std::vector<Case> cases = {
        {"block type 3", badType.Done(), uzrBadFormat},
        {"stored length without its complement", badStored.Done(), uzrBadFormat},
        {"distance code 30", badDistance.Done(), uzrBadFormat},
        {"repeat of a length before the first", repeatFirst.Done(), uzrBadFormat},
        {"zero run past the declared codes", repeatPast.Done(), uzrBadFormat},
        {"data cut in half", prose.substr(0, prose.size() / 2), uzrReadFailed},
        {"no data", "", uzrReadFailed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(8, c.data).result, c.result) << c.what;
}

TEST(Inflate, AcceptsAnIncompleteDistanceCode)
{
    const Decoded d = Decode(8, LoneDistanceCodeStream());
    EXPECT_EQ(d.result, uzrOk);
    EXPECT_EQ(d.out, "aaaa");
}

TEST(Unshrink, DecodesCodesThroughSizeChangesAndPartialClears)
{
    struct Code
    {
        uint32_t value;
        int size;
    };
    auto stream = [](const std::vector<Code>& codes) {
        BitWriter w;
        for (const auto& c : codes)
            w.Bits(c.value, c.size);
        return w.Done();
    };
    struct Case
    {
        const char* what;
        std::vector<Code> codes;
        int result;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"literals and a defined code", {{'a', 9}, {'b', 9}, {'c', 9}, {257, 9}}, uzrOk, "abcab"},
        {"a code defined by its own step", {{'a', 9}, {257, 9}, {258, 9}}, uzrOk, "aaaaaa"},
        {"a partial clear frees the leaves",
         {{'a', 9}, {'b', 9}, {'c', 9}, {256, 9}, {2, 9}, {257, 9}},
         uzrOk,
         "abccc"},
        // 257 ab, 258 bc, 259 cb, 260 bcx. The first clear keeps 258, the prefix of 260, and frees the others; the
        // second frees 258, which then comes before the codes still free: "xy" goes to 258.
        {"a second partial clear frees only codes in use",
         {{'a', 9}, {'b', 9}, {'c', 9}, {258, 9}, {'x', 9}, {256, 9}, {2, 9}, {256, 9}, {2, 9}, {'y', 9}, {258, 9}},
         uzrOk,
         "abcbcxyxy"},
        {"raised to 13 bits",
         {{'a', 9}, {256, 9}, {1, 9}, {256, 10}, {1, 10}, {256, 11}, {1, 11}, {256, 12}, {1, 12}, {'b', 13}},
         uzrOk,
         "ab"},
        {"raised past 13 bits",
         {{'a', 9}, {256, 9}, {1, 9}, {256, 10}, {1, 10}, {256, 11}, {1, 11}, {256, 12}, {1, 12}, {256, 13}, {1, 13}},
         uzrBadFormat,
         ""},
        {"unknown control code", {{'a', 9}, {256, 9}, {3, 9}}, uzrBadFormat, ""},
        {"a free code that is not the next", {{'a', 9}, {300, 9}}, uzrBadFormat, ""},
    };
    for (const auto& c : cases) {
        const Decoded d = Decode(1, stream(c.codes));
        EXPECT_EQ(d.result, c.result) << c.what;
        if (c.result == uzrOk) {
            EXPECT_EQ(d.out, c.out) << c.what;
        }
    }
    EXPECT_EQ(Decode(1, stream({{'a', 9}}), SizeUnknown, 0, SizeUnknown).result, uzrBadMethod);
    // A compressed size far beyond the data ends at the end of the input, not after the whole budget.
    EXPECT_EQ(Decode(1, stream({{'a', 9}, {'b', 9}}), SizeUnknown, 0, 100000000).result, uzrReadFailed);
}

TEST(Implode, RejectsBitLengthsThatDoNotFillTheTree)
{
    // Without a literal tree the length tree comes first: 16 lengths of 1 bit for its 64 codes.
    EXPECT_EQ(Decode(6, std::string("\x00\xF0", 2) + std::string(40, '\0'), 100).result, uzrBadFormat);
    // 64 lengths but over-subscribed: 64 codes of one bit.
    EXPECT_EQ(Decode(6, std::string("\x03\xF0\xF0\xF0\xF0", 5) + std::string(40, '\0'), 100).result, uzrBadFormat);
}

TEST(Stored, CopiesAndStopsAtAShortRead)
{
    const std::string data = Noise(70000, 4);
    const Decoded whole = Decode(0, data);
    EXPECT_EQ(whole.result, uzrOk);
    EXPECT_TRUE(whole.out == data);
    EXPECT_EQ(Decode(0, data, SizeUnknown, 0, 80000).result, uzrReadFailed);
}

TEST(UnzipInput, ReadsOnWhileAtMostTwoBytesPastTheDataAreTaken)
{
    // The input comes in blocks of 4096 bytes, and a decoder may look two bytes past its data. Of 6005 bytes of
    // deflate data the headers state fewer: the second block is read, and read whole, only while the first one
    // holds no more than two bytes past the stated size.
    const std::string data = Noise(6000, 12);
    const std::string packed = RawDeflate(data, 6);
    struct Case
    {
        int32_t statedSize;
        int result;
    };
    const std::vector<Case> cases = {{4093, uzrReadFailed}, {4094, uzrOk}};
    for (const auto& c : cases) {
        const Decoded d = Decode(8, packed, SizeUnknown, 0, c.statedSize);
        EXPECT_EQ(d.result, c.result) << c.statedSize;
        EXPECT_EQ(d.out.size(), c.result == uzrOk ? data.size() : 0u) << c.statedSize;
    }
}

TEST(UnzipProgress, ReportsEachWrittenPartAndAbortsOnRequest)
{
    const std::string prose = Prose(200000);
    const std::string packed = RawDeflate(prose, 9);

    std::vector<int64_t> written;
    UnzipState().ReportHandler = [&](int64_t code, const TEntryReport& r) {
        EXPECT_EQ(r.Status, urProgress);
        written.push_back(code);
    };
    const Decoded d = Decode(8, packed);
    UnzipState().ReportHandler = nullptr;
    EXPECT_EQ(d.result, uzrOk);
    int64_t sum = 0;
    for (int64_t n : written)
        sum += n;
    EXPECT_EQ(sum, static_cast<int64_t>(prose.size()));
    EXPECT_EQ(written.front(), 32768);

    // The notify receiver asks to stop at 50 %; the key is looked at only when the percentage changes.
    {
        plat::TMemoryStream in, out;
        in.WriteString(packed);
        in.SetPosition(0);
        ExtractionState s(in, out, static_cast<int32_t>(packed.size()), SizeUnknown);
        std::vector<int> seen;
        s.Notify = [&](int32_t code, int16_t& percent) {
            EXPECT_EQ(code, 77);
            seen.push_back(percent);
            if (percent >= 50)
                percent = -1;
        };
        s.NotifyCode = 77;
        EXPECT_EQ(DecodeDeflate(s), uzrAborted);
        ASSERT_FALSE(seen.empty());
        EXPECT_GE(seen.back(), 50);
        EXPECT_LT(out.Size(), static_cast<int64_t>(prose.size()));
    }
    {
        int asked = 0;
        const plat::KeyStateHook saved = plat::SetKeyStateHook([&](int key) {
            EXPECT_EQ(key, plat::vkEscape);
            return ++asked == 3;
        });
        plat::TMemoryStream in, out;
        in.WriteString(packed);
        in.SetPosition(0);
        ExtractionState s(in, out, static_cast<int32_t>(packed.size()), SizeUnknown);
        s.NotifyCode = plat::vkEscape;
        EXPECT_EQ(DecodeDeflate(s), uzrAborted);
        EXPECT_EQ(asked, 3);
        plat::SetKeyStateHook(saved);
    }
}

TEST(UnzipProgress, PumpsMessagesBeforeEachInputBlock)
{
    plat::HookRecorder hooks;
    const std::string packed = RawDeflate(Noise(20000, 5), 0);
    const Decoded d = Decode(8, packed);
    EXPECT_EQ(d.result, uzrOk);
    EXPECT_EQ(hooks.pumps, static_cast<int>((packed.size() + 4095) / 4096));
    EXPECT_NE(UnzipState().LastPumpTick, 0u);
}

TEST(Implode, DecodesAllFourVariants)
{
    // Trees of equal code lengths (literals 8 bits, lengths and distances 6). Shannon-Fano codes are handed out
    // from the last symbol of the sorted list on, so symbol k of n gets the code n - 1 - k; the legacy fixture
    // covers trees of mixed lengths. Literals, a short match, a match with the
    // length escape 63 and, with the 8 KB dictionary, a match 4500 back.
    struct Variant
    {
        uint16_t flags;
        bool literalTree;
        int lowBits;
        int minMatch;
    };
    const std::vector<Variant> variants = {{0, false, 6, 2}, {2, false, 7, 2}, {4, true, 6, 3}, {6, true, 7, 3}};
    const std::string lead = Noise(5000, 8);
    for (const auto& v : variants) {
        BitWriter w;
        if (v.literalTree) {
            w.Bits(15, 8);
            for (int i = 0; i < 16; ++i)
                w.Bits(0xF7, 8); // 16 lengths of 8 bits, 16 times
        }
        for (int tree = 0; tree < 2; ++tree) {
            w.Bits(3, 8);
            for (int i = 0; i < 4; ++i)
                w.Bits(0xF5, 8); // 16 lengths of 6 bits, 4 times
        }
        std::string expected;
        auto literal = [&](unsigned char b) {
            w.Bits(1, 1);
            if (v.literalTree)
                w.Code(255 - b, 8);
            else
                w.Bits(b, 8);
            expected += static_cast<char>(b);
        };
        auto match = [&](uint32_t distance, uint32_t length) {
            w.Bits(0, 1);
            const uint32_t d = distance - 1;
            w.Bits(d & ((1u << v.lowBits) - 1), v.lowBits);
            w.Code(63 - (d >> v.lowBits), 6);
            const uint32_t l = length - v.minMatch;
            w.Code(63 - std::min(l, 63u), 6);
            if (l >= 63)
                w.Bits(l - 63, 8);
            for (uint32_t i = 0; i < length; ++i)
                expected += expected[expected.size() - distance];
        };
        const size_t leadLength = v.lowBits == 7 ? lead.size() : 100;
        for (size_t i = 0; i < leadLength; ++i)
            literal(static_cast<unsigned char>(lead[i]));
        match(3, 10);
        match(1, v.minMatch + 63 + 200);
        literal('x');
        if (v.lowBits == 7)
            match(4500, 20);
        const std::string data = w.Done() + std::string(8, '\0');
        const Decoded d = Decode(6, data, static_cast<int32_t>(expected.size()), v.flags);
        EXPECT_EQ(d.result, uzrOk) << "flags " << v.flags;
        EXPECT_TRUE(d.out == expected) << "flags " << v.flags << ": " << d.out.size() << " of " << expected.size();
    }
}

TEST(UnzipOutput, WriteFailureEndsTheEntryAtTheNextFlush)
{
    // Takes the first part and refuses the rest, as a full disk would.
    class FillingStream : public plat::TMemoryStream
    {
    public:
        int64_t Write(const void* buffer, int64_t count) override
        {
            return Size() == 0 ? plat::TMemoryStream::Write(buffer, count) : 0;
        }
    };
    const std::string prose = Prose(100000);
    struct Case
    {
        uint16_t method;
        std::string data;
    };
    const std::vector<Case> cases = {{0, prose}, {8, RawDeflate(prose, 9)}};
    for (const auto& c : cases) {
        plat::TMemoryStream in;
        FillingStream out;
        in.WriteString(c.data);
        in.SetPosition(0);
        ExtractionState s(in, out, static_cast<int32_t>(c.data.size()), SizeUnknown);
        EXPECT_EQ(c.method == 0 ? CopyStoredData(s) : DecodeDeflate(s), uzrWriteFailed) << c.method;
        EXPECT_EQ(out.Size(), 32768) << c.method;
        // The CRC covers the part that could not be written too.
        EXPECT_EQ(CrcFinish(s.Crc), ZlibCrc(prose.substr(0, 65536))) << c.method;
    }
}
