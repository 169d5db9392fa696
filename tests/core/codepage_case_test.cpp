// The table-driven case mapping and comparison must answer exactly as mapping one character at a time through
// the C library does. The reference below is that character-at-a-time logic, kept here on purpose.
#include "platform/core/codepage.h"

#include <gtest/gtest.h>

#include <locale.h>
#include <wctype.h>

#include <random>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Both exhaustive tests below walk this list and skip a number for which FindCodePage returns
// null.
const std::vector<int> AllPages = {437,  850,  852,  866,  874,  932,  936,  949,  950,  1250,
                                   1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1361, 10000};

// Built on the first call and kept for the whole run, so the reference mapping does not depend on
// the locale the process has set. Where C.UTF-8 cannot be created, the plain C locale stands in.
locale_t ReferenceLocale()
{
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return loc;
}

char32_t RefUpper(char32_t c)
{
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), ReferenceLocale()));
}

char32_t RefLower(char32_t c)
{
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), ReferenceLocale()));
}

// The page's bytes for c, or empty when the page cannot hold it (what Encode gives then, a nearest form or "?",
// decodes to another character).
std::string RefEncode(const TCodePage& page, char32_t c)
{
    // On page 1252, U+0158 encodes to the nearest form "R", which decodes to U+0052, so the result
    // is empty.
    std::string bytes = page.Encode(std::u32string(1, c));
    if (page.Decode(bytes) != std::u32string(1, c))
        return {};
    return bytes;
}

// Works on a copy and swaps a character only for one that takes the same number of bytes. The
// length therefore never changes, and stepping by len stays right after a replacement.
std::string RefMapCase(const TCodePage& page, std::string_view s, bool upper)
{
    std::string out(s);
    int len = 1;
    for (size_t i = 0; i < out.size(); i += len) {
        const char32_t c = page.DecodeChar(out, i, len);
        // Bytes that decode to nothing are left as they are; the loop still steps over them by the
        // len that DecodeChar set.
        if (c == ReplacementChar)
            continue;
        const std::string other = RefEncode(page, upper ? RefUpper(c) : RefLower(c));
        // An empty result has size 0 and never equals len, so a character whose other case is not
        // in the page stays. On 1252 the byte FF is U+00FF, its capital U+0178 is the byte 9F, and
        // the swap is made.
        if (static_cast<int>(other.size()) == len)
            out.replace(i, len, other);
    }
    return out;
}

// Orders by folded character value, not by byte: on 1252 the byte 80 is U+20AC and so sorts after
// E4, which is U+00E4. The result is exactly -1, 0 or 1.
int RefCompareText(const TCodePage& page, std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    int la = 1, lb = 1;
    while (i < a.size() && j < b.size()) {
        // Going up and then down joins small letters that share a capital: the final sigma U+03C2
        // goes to U+03A3 and then to U+03C3, the ordinary small sigma.
        const char32_t ca = RefLower(RefUpper(page.DecodeChar(a, i, la)));
        const char32_t cb = RefLower(RefUpper(page.DecodeChar(b, j, lb)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Each side advances by its own character's length, since one may take one byte and the
        // other two.
        i += la;
        j += lb;
    }
    // With all shared characters equal, the text that still has some left is the greater one.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

std::string Hex(std::string_view s)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : s) {
        // Without the unsigned cast a byte such as E4 could be negative, and the shift would give
        // a negative index. As it is, E4 gives "E4 " with a trailing space.
        const auto b = static_cast<unsigned char>(ch);
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    return out;
}

// Random strings that mix letters of both cases with high bytes, so that equal-but-for-case pairs are common.
std::string RandomText(std::mt19937& rng)
{
    // The bounds are inclusive, so a text has 0 to 12 bytes and the empty one occurs. Kinds 2 and
    // 3 both reach the default branch, so about half the characters are arbitrary bytes.
    std::uniform_int_distribution<int> length(0, 12), kind(0, 3), byte(0, 255), letter(0, 25);
    std::string s(length(rng), ' ');
    for (char& ch : s) {
        switch (kind(rng)) {
        case 0:
            ch = static_cast<char>('a' + letter(rng));
            break;
        case 1:
            ch = static_cast<char>('A' + letter(rng));
            break;
        default:
            ch = static_cast<char>(byte(rng));
            break;
        }
    }
    return s;
}

} // namespace

TEST(CodePageCase, EverySingleByteMapsAndComparesAsCharacterByCharacter)
{
    for (int number : AllPages) {
        const TCodePage* page = FindCodePage(number);
        if (!page)
            continue;
        for (int b = 0; b < 256; ++b) {
            const std::string s(1, static_cast<char>(b));
            EXPECT_EQ(AnsiUpperCase(s, number), RefMapCase(*page, s, true)) << number << " byte " << b;
            EXPECT_EQ(AnsiLowerCase(s, number), RefMapCase(*page, s, false)) << number << " byte " << b;
        }
        // The 65536 pairs cover each pair of one-byte texts. Double-byte pages are compared only
        // in the random test below.
        if (page->IsDoubleByte())
            continue;
        for (int a = 0; a < 256; ++a) {
            const std::string sa(1, static_cast<char>(a));
            for (int b = 0; b < 256; ++b) {
                const std::string sb(1, static_cast<char>(b));
                ASSERT_EQ(AnsiCompareText(sa, sb, number), RefCompareText(*page, sa, sb))
                    << number << " bytes " << a << " " << b;
            }
        }
    }
}

TEST(CodePageCase, RandomTextsMapAndCompareAsCharacterByCharacter)
{
    // The fixed seed makes a failing text come up again on the next run.
    std::mt19937 rng(20261219);
    for (int number : AllPages) {
        const TCodePage* page = FindCodePage(number);
        if (!page)
            continue;
        for (int n = 0; n < 3000; ++n) {
            const std::string a = RandomText(rng);
            // One pair in three is unrelated. In the others b is a mapped to upper case for even n
            // and to lower case for odd n, so that equal results and long common beginnings occur.
            const std::string b = n % 3 == 0 ? RandomText(rng) : RefMapCase(*page, a, n % 2 == 0);
            const std::string up = RefMapCase(*page, a, true);
            ASSERT_EQ(page->UpperCase(a), up) << number << ": " << Hex(a);
            ASSERT_EQ(page->LowerCase(a), RefMapCase(*page, a, false)) << number << ": " << Hex(a);
            ASSERT_EQ(page->CompareText(a, b), RefCompareText(*page, a, b))
                << number << ": " << Hex(a) << "/ " << Hex(b);
            // The swapped order checks that the sign turns round with the arguments.
            ASSERT_EQ(page->CompareText(b, a), RefCompareText(*page, b, a))
                << number << ": " << Hex(b) << "/ " << Hex(a);
            ASSERT_EQ(page->CompareText(a, up), RefCompareText(*page, a, up)) << number << ": " << Hex(a);
            // A prefix of b, so that the length rule decides.
            const std::string prefix = b.substr(0, b.size() / 2);
            ASSERT_EQ(page->CompareText(prefix, a), RefCompareText(*page, prefix, a)) << number << ": " << Hex(a);
        }
    }
}

TEST(CodePageCase, SystemAndUnknownPagesUseTheirPagesTables)
{
    struct Case
    {
        int codePage;
        int real;
    };
    // The second number is the page whose reference answers the first must give; 12345 stands for
    // a number no page has.
    const std::vector<Case> cases = {{CP_ACP, 1252}, {CP_OEMCP, 850}, {CP_MACCP, 10000}, {12345, 1252}};
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        const TCodePage& page = GetCodePage(c.real);
        for (int n = 0; n < 500; ++n) {
            const std::string a = RandomText(rng);
            const std::string b = n % 2 ? RandomText(rng) : RefMapCase(page, a, true);
            ASSERT_EQ(AnsiUpperCase(a, c.codePage), RefMapCase(page, a, true)) << c.codePage << ": " << Hex(a);
            ASSERT_EQ(AnsiLowerCase(a, c.codePage), RefMapCase(page, a, false)) << c.codePage << ": " << Hex(a);
            ASSERT_EQ(AnsiCompareText(a, b, c.codePage), RefCompareText(page, a, b)) << c.codePage << ": " << Hex(a);
            // Called without a page number, the functions must answer as page 1252 does, so these
            // checks fit only the cases that resolve to it.
            if (c.real == 1252) {
                ASSERT_EQ(AnsiUpperCase(a), RefMapCase(page, a, true)) << Hex(a);
                ASSERT_EQ(AnsiLowerCase(a), RefMapCase(page, a, false)) << Hex(a);
                ASSERT_EQ(AnsiCompareText(a, b), RefCompareText(page, a, b)) << Hex(a);
                ASSERT_EQ(AnsiSameText(a, b), RefCompareText(page, a, b) == 0) << Hex(a);
            }
        }
    }
}
