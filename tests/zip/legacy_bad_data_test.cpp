// Crafted streams for the legacy decoders' corner cases and bad data, and corrupted copies of every fixture.
#include "legacy_support.h"

#include "support/paths.h"
#include "zip/component/explode.h"
#include "zip/component/huffman_tables.h"
#include "zip/component/zip_exceptions.h"

#include <gtest/gtest.h>

using namespace legacy_test;

namespace {

using Codes = std::vector<std::pair<uint32_t, int>>;

Codes NineBit(std::initializer_list<uint32_t> codes)
{
    Codes out;
    for (uint32_t c : codes)
        out.push_back({c, 9});
    return out;
}

std::string Shrunk(const Codes& codes)
{
    MemoryRun run(PackBits(codes), 1u << 20, 0, false);
    return Decode(run, 1);
}

// 256 empty follower sets, so every byte after them is 8 plain bits.
Codes EmptySets()
{
    return Codes(256, {0, 6});
}

std::string Reduced(int method, Codes codes, uint32_t size)
{
    MemoryRun run(PackBits(codes), size, 0);
    return Decode(run, method);
}

Codes Bytes(Codes codes, const std::vector<uint32_t>& bytes)
{
    for (uint32_t b : bytes)
        codes.push_back({b, 8});
    return codes;
}

// A length list giving `count` codes of `length` bits, in runs of at most 16.
std::vector<uint32_t> LengthList(int count, int length)
{
    std::vector<uint32_t> runs;
    for (; count > 0; count -= 16)
        runs.push_back(static_cast<uint32_t>(((std::min(count, 16) - 1) << 4) | (length - 1)));
    std::vector<uint32_t> out{static_cast<uint32_t>(runs.size() - 1)};
    out.insert(out.end(), runs.begin(), runs.end());
    return out;
}

Codes Append(Codes codes, const std::vector<uint32_t>& bytes)
{
    for (uint32_t b : bytes)
        codes.push_back({b, 8});
    return codes;
}

// With 64 codes of 6 bits each the code of symbol i is i itself, sent first bit first and complemented.
std::pair<uint32_t, int> SixBitCode(uint32_t symbol)
{
    uint32_t reversed = 0;
    for (int i = 0; i < 6; ++i)
        reversed |= ((symbol >> i) & 1) << (5 - i);
    return {~reversed & 0x3F, 6};
}

} // namespace

TEST(Unshrink, CraftedStreams)
{
    struct Case
    {
        const char* what;
        Codes codes;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"a code defined on the fly", NineBit({97, 257}), "aaa"},
        {"a free code that is not the next one ends the data", NineBit({97, 300, 98}), "a"},
        {"a first code above 255 gives nothing", NineBit({300, 97}), ""},
        {"four widenings reach 13 bits",
         {{97, 9}, {256, 9}, {1, 9}, {256, 10}, {1, 10}, {256, 11}, {1, 11}, {256, 12}, {1, 12}, {98, 13}},
         "ab"},
        {"a fifth widening ends the data",
         {{97, 9},
          {256, 9},
          {1, 9},
          {256, 10},
          {1, 10},
          {256, 11},
          {1, 11},
          {256, 12},
          {1, 12},
          {256, 13},
          {1, 13},
          {98, 13}},
         "a"},
        // 257 "ab", 258 "bc", 259 "ca", 260 "aba"; the clear keeps 257, the prefix of 260, and frees the rest;
        // 258 is then the lowest free code and becomes "abd", 259 "da".
        {"a partial clear reuses the lowest free codes", NineBit({97, 98, 99, 257, 257, 256, 2, 100, 258, 259}),
         "abcababdabdda"},
        // The clear frees 257 while it is the previous code, so the next definition makes 257 its own prefix.
        {"a chain that loops ends the data", NineBit({97, 98, 257, 256, 2, 99, 257, 97}), "ababc"},
        {"an unknown control value is skipped", NineBit({97, 256, 7, 98}), "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shrunk(c.codes), c.expected) << c.what;
}

TEST(Unshrink, StopsAtPaddingBits)
{
    // The zero bits that fill the last byte would read as code 0, one byte too many, if taken for a code.
    struct Case
    {
        Codes codes;
        std::string expected;
    };
    std::vector<Case> cases = {
        {NineBit({65}), "A"},                     // 7 padding bits
        {NineBit({65, 66}), "AB"},                // 6
        {NineBit({65, 66, 67, 68, 69}), "ABCDE"}, // 3
        {{{65, 9}, {256, 9}, {1, 9}, {66, 10}}, "AB"},
    };
    for (const auto& c : cases) {
        MemoryRun run(PackBits(c.codes), 100, 0, false);
        EXPECT_EQ(Decode(run, 1), c.expected);
    }
}

TEST(Unreduce, CraftedStreams)
{
    struct Case
    {
        const char* what;
        int method;
        std::vector<uint32_t> bytes;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"plain bytes", 2, {'a', 'b'}, "ab"},
        {"the escape followed by 0 is the byte 144",
         2,
         {'A', 144, 0, 'B'},
         "A\x90"
         "B"},
        {"factor 1: length 4 from 3 back", 2, {'a', 'b', 'c', 144, 1, 2}, "abcabca"},
        {"factor 1: the high bit of V adds 256 to the distance",
         2,
         {'x', 144, 0x81, 0},
         std::string("x") + std::string(4, '\0')},
        {"factor 1: a length of 127 continues with a byte", 2, {'z', 144, 0x7F, 1, 0}, std::string(132, 'z')},
        {"factor 4: length mask 15 continues", 5, {'q', 144, 0x0F, 2, 0}, std::string(21, 'q')},
        {"factor 4: four high bits of distance", 5, {'a', 144, 0x11, 0}, std::string("a") + std::string(4, '\0')},
        {"copies before the start read zeros", 3, {144, 0x02, 9}, std::string(5, '\0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reduced(c.method, Bytes(EmptySets(), c.bytes), static_cast<uint32_t>(c.expected.size())), c.expected)
            << c.what;
}

TEST(Unreduce, FollowerSetsSelectBytes)
{
    // The set of character 0 (the one before the first byte) holds 'x' and 'y'; 'y' has the set {'z'}.
    Codes codes;
    for (int c = 255; c >= 0; --c) {
        if (c == 0)
            codes.insert(codes.end(), {{2, 6}, {'x', 8}, {'y', 8}});
        else if (c == 'y')
            codes.insert(codes.end(), {{1, 6}, {'z', 8}});
        else
            codes.push_back({0, 6});
    }
    // 0 then index 1 ('y'); 0 then a 1-bit index 0 ('z'); 'z' has no set: 8 plain bits.
    codes.insert(codes.end(), {{0, 1}, {1, 1}, {0, 1}, {0, 1}, {'w', 8}});
    EXPECT_EQ(Reduced(2, codes, 3), "yzw");
}

TEST(Unreduce, FollowerCountsAbove32EndTheData)
{
    for (uint32_t count : {33u, 40u, 63u}) {
        Codes codes{{count, 6}};
        for (uint32_t i = 0; i < count; ++i)
            codes.push_back({'a', 8});
        codes.insert(codes.end(), 255, {0, 6});
        codes.push_back({'a', 8});
        EXPECT_EQ(Reduced(5, codes, 10), "") << count;
    }
}

TEST(LegacyDecoders, EndWithTheirInputWhateverTheSize)
{
    // A size of 4 GB with a few bytes of data: decoding must end when the data does.
    MemoryRun reduce(PackBits(Bytes(EmptySets(), {'a', 144, 1, 0})), 0xFFFFFFFFu, 0);
    EXPECT_EQ(Decode(reduce, 2), "aaaaa");

    Codes implode = Append(Append({}, LengthList(64, 6)), LengthList(64, 6));
    implode.insert(implode.end(), {{1, 1}, {'a', 8}, {0, 1}, {0, 6}, SixBitCode(0), SixBitCode(10)});
    MemoryRun explode(PackBits(implode), 0xFFFFFFFFu, 0);
    EXPECT_EQ(Decode(explode, 6), ""); // bad data drops the window
}

TEST(Explode, CraftedStreams)
{
    struct Case
    {
        const char* what;
        std::vector<uint32_t> lengthTree, distanceTree;
        std::string expected; // of "ab" then a copy of 12 from 2 back
    };
    const std::string good = "ab" + std::string("abababababab");
    std::vector<Case> cases = {
        {"sound trees", LengthList(64, 6), LengthList(64, 6), good},
        {"fewer codes than 64", LengthList(48, 6), LengthList(64, 6), ""},
        {"more codes than 64", LengthList(80, 6), LengthList(64, 6), ""},
        {"over-subscribed lengths", LengthList(64, 6), LengthList(64, 5), ""},
        {"an incomplete code", LengthList(64, 6), LengthList(64, 7), ""},
    };
    for (const auto& c : cases) {
        Codes codes = Append(Append({}, c.lengthTree), c.distanceTree);
        // Literals 'a' 'b', then a copy: low distance bits 1 (distance 2), distance code 0, length code 10 (12).
        codes.insert(codes.end(), {{1, 1}, {'a', 8}, {1, 1}, {'b', 8}, {0, 1}, {1, 6}, SixBitCode(0), SixBitCode(10)});
        MemoryRun run(PackBits(codes), static_cast<uint32_t>(good.size()), 0);
        EXPECT_EQ(Decode(run, 6), c.expected) << c.what;
    }
}

TEST(Explode, DistanceLookupWidensAbove200000Bytes)
{
    auto dir = GeneratedFixtures();
    struct Case
    {
        const char* archive;
        uint32_t compressed;
        int lookupBits;
    };
    for (const Case& c : std::vector<Case>{{"implode_200000.zip", 200000, 7}, {"implode_200001.zip", 200001, 8}}) {
        Entry e = ReadEntries(dir / c.archive).at(0);
        ASSERT_EQ(e.data.size(), c.compressed);
        MemoryRun run(e.data, e.size, e.flags);
        EXPECT_EQ(zip::DecodeImplode(run.Start(6)), c.lookupBits) << c.archive;
        EXPECT_EQ(Crc32(run.out), e.crc) << c.archive;
    }
}

TEST(DecodeTables, ResultsAndLookupWidths)
{
    struct Case
    {
        std::vector<uint8_t> lengths;
        int lookupIn;
        int result;
        int lookupOut;
    };
    std::vector<Case> cases = {
        {{0, 0, 0}, 9, zip::tbComplete, 0},
        {{1, 1}, 9, zip::tbComplete, 1},
        {{1}, 9, zip::tbIncomplete, 1}, // inflate accepts this one itself
        {{0, 2}, 9, zip::tbIncomplete, 2},
        {{1, 2}, 9, zip::tbIncomplete, 2},
        {{1, 1, 1}, 9, zip::tbOversubscribed, 0},
        {{2, 2, 2, 2}, 1, zip::tbComplete, 2},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16}, 9, zip::tbComplete, 9},
    };
    for (const auto& c : cases) {
        zip::TDecodeTable table;
        int result = zip::MakeDecodeTables(c.lengths.data(), static_cast<int>(c.lengths.size()), 256, nullptr, nullptr,
                                           0, table, c.lookupIn);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(table.LookupBits, c.lookupOut);
        EXPECT_EQ(table.Entries.empty(), c.lookupOut == 0);
    }
}

TEST(DecodeTables, DecodesSixteenBitCodesThroughSecondLevel)
{
    // Lengths 1 to 16 and one more 16, as implode's trees may have: the deepest codes sit below a 9-bit root.
    std::vector<uint8_t> lengths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16};
    zip::TDecodeTable table;
    ASSERT_EQ(zip::MakeDecodeTables(lengths.data(), 17, 256, nullptr, nullptr, 0, table, 9), zip::tbComplete);
    const int lookup = table.LookupBits;
    // Canonical codes here: 0, 10, 110, ... 1111111111111110, 1111111111111111, first bit sent first.
    for (int symbol = 0; symbol < 17; ++symbol) {
        int length = lengths[symbol];
        uint32_t code = symbol < 16 ? ((1u << length) - 2) : 0xFFFF;
        uint32_t bits = 0;
        for (int i = 0; i < length; ++i)
            bits |= ((code >> (length - 1 - i)) & 1) << i;
        uint32_t e = table.Entries[bits & ((1u << lookup) - 1)];
        uint32_t used = 0;
        if (zip::huff::Op(e) > zip::huff::OpLinkBase && zip::huff::Op(e) < zip::huff::OpInvalid) {
            used = zip::huff::Bits(e);
            uint32_t subBits = zip::huff::Op(e) - zip::huff::OpLinkBase;
            e = table.Entries[zip::huff::Value(e) + ((bits >> used) & ((1u << subBits) - 1))];
        }
        EXPECT_EQ(zip::huff::Op(e), zip::huff::OpLiteral) << symbol;
        EXPECT_EQ(zip::huff::Value(e), static_cast<uint32_t>(symbol));
        EXPECT_EQ(used + zip::huff::Bits(e), static_cast<uint32_t>(length)) << symbol;
    }
}

TEST(LegacyDecoders, CorruptedFixturesFailTheirCheck)
{
    // Every generated entry and every real one, cut short or with bytes changed, ends decoding with output that
    // fails its CRC or with more output than the entry's size.
    std::vector<Entry> entries;
    for (const auto& file : std::filesystem::directory_iterator(GeneratedFixtures()))
        if (file.path().extension() == ".zip")
            for (const Entry& e : ReadEntries(file.path()))
                if (e.data.size() > 8)
                    entries.push_back(e);
    auto legacy = testing_support::LegacyZipDir();
    for (auto path : {legacy / "shrink.zip", legacy / "reduce.zip", legacy / "implode.zip",
                      std::filesystem::path("/usr/share/clamav-testfiles/clam.impl.zip")})
        entries.push_back(ReadEntries(path).at(0));

    struct Damage
    {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    std::vector<Damage> damages = {
        {"cut to half", [](std::string& d) { d.resize(d.size() / 2); }},
        {"last byte cut", [](std::string& d) { d.pop_back(); }},
        {"first byte flipped", [](std::string& d) { d[0] = static_cast<char>(d[0] ^ 0xFF); }},
        {"byte at a third flipped",
         [](std::string& d) { d[d.size() / 3] = static_cast<char>(d[d.size() / 3] ^ 0x5A); }},
        {"bytes zeroed in the middle",
         [](std::string& d) { std::fill(d.begin() + d.size() / 2, d.begin() + d.size() / 2 + 4, '\0'); }},
        {"all ones from two thirds", [](std::string& d) { std::fill(d.begin() + 2 * d.size() / 3, d.end(), '\xFF'); }},
    };
    for (const Entry& e : entries)
        for (const auto& damage : damages) {
            Entry bad = e;
            damage.apply(bad.data);
            bool failed;
            try {
                failed = Crc32(Decode(bad)) != e.crc;
            } catch (const zip::EBiggerThanUncompressed&) {
                failed = true;
            }
            EXPECT_TRUE(failed) << e.name << " (method " << e.method << "): " << damage.what;
        }
}
