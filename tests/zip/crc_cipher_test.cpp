/*
 * Checks the checksum routines, the zip password cipher and the builder of Huffman decoding
 * tables. The checksums are held against zlib's crc32 over pseudo-random data, whole, byte by byte
 * and cut in two. The cipher is tested by encrypting with its own key steps and decrypting with a
 * fresh object, then against keys computed separately. The tables are tested for the verdict on a
 * set of code lengths, and then by looking up every code of a deep tree as a decoder would.
 */
#include "deflate_samples.h"
#include "zip/common/crc_update.h"
#include "zip/component/crc32.h"
#include "zip/component/huffman_tables.h"
#include "zip/component/zip_cipher.h"
#include "zip/procedural/unzip_crc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

using namespace zip;

TEST(Crc32, MatchesZlibOnEveryLengthAndAlignment)
{
    const std::string data = testing_support::RandomBytes(5000, 3);
    // The starts shift the data off alignment, and the lengths lie at and around 8, 16, 64 and 128
    // bytes, where block-wise code changes over to its remainder handling.
    for (size_t start : {0u, 1u, 3u, 7u})
        for (size_t len : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 63u, 64u, 65u, 79u, 80u, 127u, 128u, 129u, 4093u}) {
            const auto* p = reinterpret_cast<const Bytef*>(data.data() + start);
            const uint32_t expected = static_cast<uint32_t>(crc32(0, p, static_cast<uInt>(len)));
            // CrcUpdate works on the raw register, whereas zlib's crc32 inverts before and after.
            // Starting from all ones and inverting the result makes the two comparable.
            EXPECT_EQ(~CrcUpdate(0xFFFFFFFFu, p, len), expected) << start << "+" << len;
            uint32_t stepwise = 0xFFFFFFFFu;
            for (size_t i = 0; i < len; ++i)
                stepwise = CrcTableStep(p[i], stepwise);
            EXPECT_EQ(~stepwise, expected) << start << "+" << len;
        }
    EXPECT_EQ(~CrcUpdate(0xFFFFFFFFu, "123456789", 9), 0xCBF43926u); // the check value of CRC-32
}

TEST(Crc32, EveryWayOfUpdatingGivesTheRegisterOfTheWhole)
{
    // The folding path, the tables alone and the procedural reader's update, each over the data cut in two at
    // points around the folding's block edges.
    const std::string data = testing_support::RandomBytes(3000, 5);
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    const uint32_t whole = static_cast<uint32_t>(crc32(0, p, static_cast<uInt>(data.size())));
    // Of the 3000 bytes, cut 2936 leaves a second part of exactly 64, 2999 leaves one byte, and 0
    // and 3000 leave one part empty, which must not change the register.
    for (size_t cut : {0u, 1u, 15u, 16u, 17u, 63u, 64u, 100u, 2936u, 2999u, 3000u}) {
        EXPECT_EQ(~CrcRegisterUpdate(CrcRegisterUpdate(0xFFFFFFFFu, p, cut), p + cut, data.size() - cut), whole)
            << cut;
        EXPECT_EQ(~CrcSlicedUpdate(CrcSlicedUpdate(0xFFFFFFFFu, p, cut), p + cut, data.size() - cut), whole) << cut;
        uint32_t procedural = CrcStart;
        CrcOverBuffer(procedural, p, cut);
        CrcOverBuffer(procedural, p + cut, data.size() - cut);
        EXPECT_EQ(CrcFinish(procedural), whole) << cut;
    }
}

TEST(ZipCipher, DecryptsWhatTheCipherEncrypts)
{
    // Encrypting is the same key schedule driven by the plain bytes.
    auto encrypt = [](std::string_view password, std::string plain) {
        TZipCipher c;
        c.SeedCipherKeys(password);
        for (auto& ch : plain) {
            const uint8_t p = static_cast<uint8_t>(ch);
            // The stream byte is taken before the keys step, and the step uses the plain byte.
            // Decryption must do the same with the byte it has just recovered, or the two key
            // sequences part after the first byte.
            ch = static_cast<char>(p ^ c.CipherStreamByte());
            c.StepCipherKeys(p);
        }
        return plain;
    };
    struct Case
    {
        std::string password, plain;
    };
    // The first 12 bytes of each text serve as the encryption header. Its last byte, at index 11,
    // is what DecipherHeader has to answer: 0x5C, 0x7F and 0 here.
    const std::vector<Case> cases = {{"", "0123456789A\x5Cpayload"},
                                     {"geheim", "abcdefghijk\x7F" + std::string(300, 'z')},
                                     {"\xE4\xF6\xFC", std::string(12, '\0') + "x"}};
    for (const auto& c : cases) {
        std::string cipher = encrypt(c.password, c.plain);
        // Without this check, a cipher that changed nothing would pass the round trip.
        ASSERT_NE(cipher, c.plain);
        TZipCipher d;
        uint8_t header[12];
        std::memcpy(header, cipher.data(), 12);
        EXPECT_EQ(d.DecipherHeader(c.password, header), static_cast<uint8_t>(c.plain[11])) << c.password;
        std::string rest = cipher.substr(12);
        d.DecipherBuffer(reinterpret_cast<uint8_t*>(rest.data()), static_cast<int64_t>(rest.size()));
        EXPECT_EQ(rest, c.plain.substr(12)) << c.password;
    }
}

TEST(ZipCipher, KeysFollowTheKnownSchedule)
{
    // Initial keys and one step with 'a' worked by hand from the update rule.
    TZipCipher c;
    c.SeedCipherKeys("");
    EXPECT_EQ(c.Keys[0], 0x12345678u);
    EXPECT_EQ(c.Keys[1], 0x23456789u);
    EXPECT_EQ(c.Keys[2], 0x34567890u);
    c.StepCipherKeys('a');
    const uint32_t k0 = CrcTableStep('a', 0x12345678u);
    // The sum and product wrap at 32 bits, as the schedule requires. Each key feeds the next: the
    // low byte of the first goes in here, and the top byte of this one drives the third.
    const uint32_t k1 = (0x23456789u + (k0 & 0xFF)) * 134775813u + 1;
    EXPECT_EQ(c.Keys[0], k0);
    EXPECT_EQ(c.Keys[1], k1);
    EXPECT_EQ(c.Keys[2], CrcTableStep(static_cast<uint8_t>(k1 >> 24), 0x34567890u));
}

TEST(DecodeTables, ReportsCompletenessAndWidth)
{
    struct Case
    {
        std::vector<uint8_t> lengths;
        int wantBits;
        TTableResult result;
        int lookupBits;
    };
    // A code of length n takes 1/2^n of the code space. {1, 2, 2, 2} adds up to 5/4 and is
    // oversubscribed; {1, 2} reaches only 3/4 and is incomplete, but still gets its lookup width.
    const std::vector<Case> cases = {
        {{1, 1}, 9, tbComplete, 1},       // lowered to the longest code
        {{2, 2, 2, 2}, 1, tbComplete, 2}, // raised to the shortest
        {{1, 2, 3, 3}, 2, tbComplete, 2},
        {{1, 2, 2, 2}, 7, tbOversubscribed, 0},
        {{1, 2}, 7, tbIncomplete, 2},
        {{0, 0, 0}, 7, tbComplete, 0}, // no codes: no table
        {{1, 16, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}, 9, tbComplete, 9},
    };
    for (const auto& c : cases) {
        TDecodeTable t;
        EXPECT_EQ(MakeDecodeTables(c.lengths.data(), static_cast<int>(c.lengths.size()), 256, nullptr, nullptr, 0, t,
                                   c.wantBits),
                  c.result);
        EXPECT_EQ(t.LookupBits, c.lookupBits);
    }
}

TEST(DecodeTables, DecodesEveryCodeOfADeepTree)
{
    // Lengths 1..16 with two codes of 16 bits: each symbol's canonical code must lead to that symbol.
    const std::vector<uint8_t> lengths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16};
    TDecodeTable t;
    ASSERT_EQ(MakeDecodeTables(lengths.data(), 17, 256, nullptr, nullptr, 0, t, 9), tbComplete);
    uint32_t code = 0;
    for (int sym = 0; sym < 17; ++sym) {
        const int len = lengths[sym];
        // Canonical codes count upwards and gain zeros on the right as they lengthen: lengths 1,
        // 2, 3 give 0, 10, 110. The last two symbols share length 16, so the shift there is zero.
        if (sym > 0)
            code = (code + 1) << (len - lengths[sym - 1]);
        // The table is indexed by bits in stream order, first bit lowest, so the code is reversed
        // before the lookup.
        uint32_t rev = 0;
        for (int i = 0; i < len; ++i)
            rev |= ((code >> i) & 1) << (len - 1 - i);
        uint32_t e = t.Entries[rev & ((1u << t.LookupBits) - 1)];
        int used = huff::Bits(e);
        // Codes longer than the lookup width end at a link entry. Its value is where the sub-table
        // starts and its op, less the base, is the number of further bits that index it; the bits
        // used by both entries must add up to the code's length.
        if (huff::Op(e) > huff::OpLinkBase && huff::Op(e) < 32) {
            const int sub = huff::Op(e) - huff::OpLinkBase;
            e = t.Entries[huff::Value(e) + ((rev >> t.LookupBits) & ((1u << sub) - 1))];
            used += huff::Bits(e);
        }
        EXPECT_EQ(huff::Op(e), huff::OpLiteral) << sym;
        EXPECT_EQ(huff::Value(e), static_cast<uint32_t>(sym));
        EXPECT_EQ(used, len) << sym;
    }
}
