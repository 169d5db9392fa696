/*
 * Converts text between byte code pages and Unicode, and maps case and compares text in a page.
 * Each TCodePage asks iconv once, when it is made, for the meaning of every byte and byte pair,
 * and afterwards works from its tables alone. FindCodePage makes pages on first use and shares
 * them between threads; the Ansi functions look up their page through it and delegate. Characters
 * that do not decode become ReplacementChar, and those that cannot be encoded become a near form
 * or a question mark.
 */
#include "platform/core/codepage.h"

#include "platform/core/best_fit.h"
#include "platform/core/exceptions.h"
#include "platform/core/strings.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

namespace plat {
namespace {

struct PageInfo
{
    int number;
    const char* iconvName;
    // Lead-byte ranges of a double-byte page (pairs of first and last), empty for single-byte pages.
    std::vector<std::pair<int, int>> leads;
};

// The entries live in a static vector, so the pointer stays valid; a number outside the list gives
// nullptr.
const PageInfo* FindPageInfo(int number)
{
    static const std::vector<PageInfo> pages = {
        {437, "CP437", {}},
        {850, "CP850", {}},
        {852, "CP852", {}},
        {866, "CP866", {}},
        {874, "CP874", {}},
        {932, "CP932", {{0x81, 0x9F}, {0xE0, 0xFC}}},
        {936, "CP936", {{0x81, 0xFE}}},
        {949, "CP949", {{0x81, 0xFE}}},
        {950, "CP950", {{0x81, 0xFE}}},
        {1250, "CP1250", {}},
        {1251, "CP1251", {}},
        {1252, "CP1252", {}},
        {1253, "CP1253", {}},
        {1254, "CP1254", {}},
        {1255, "CP1255", {}},
        {1256, "CP1256", {}},
        {1257, "CP1257", {}},
        {1258, "CP1258", {}},
        {1361, "JOHAB", {{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}},
        {10000, "MACINTOSH", {}},
    };
    for (const auto& page : pages)
        if (page.number == number)
            return &page;
    return nullptr;
}

// One converter from the page to UTF-32, used to build the tables.
class Converter
{
public:
    explicit Converter(const char* from) : cd_(iconv_open("UTF-32LE", from))
    {
        // iconv_open reports failure as -1, not null. Throwing here means the destructor does not
        // run, so the invalid descriptor is not closed.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw Exception(std::string("code page not available: ") + from);
    }
    ~Converter() { iconv_close(cd_); }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The one character the bytes make on their own; ReplacementChar when they make none or several. The state is
    // reset before and flushed after, because some pages hold a letter back to combine it with a following mark.
    char32_t One(const char* bytes, size_t count)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Room for more than one character, so that a sequence which makes several is seen as such
        // and refused below.
        char32_t out[4];
        char* in = const_cast<char*>(bytes);
        size_t inLeft = count;
        char* o = reinterpret_cast<char*>(out);
        size_t oLeft = sizeof out;
        if (iconv(cd_, &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return ReplacementChar;
        // Writes out a letter that the converter still holds back; without it such a byte would
        // seem to produce nothing.
        if (iconv(cd_, nullptr, nullptr, &o, &oLeft) == static_cast<size_t>(-1))
            return ReplacementChar;
        const size_t produced = (sizeof out - oLeft) / sizeof(char32_t);
        if (produced != 1)
            return ReplacementChar;
        // The output is little-endian by request, so it is put together byte by byte whatever the
        // host's order.
        unsigned char* p = reinterpret_cast<unsigned char*>(out);
        return static_cast<char32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }

private:
    iconv_t cd_;
};

// Case mapping independent of the program's locale.
locale_t CaseLocale()
{
    // Made once and kept for the whole run. Where the system has no C.UTF-8 locale the plain C
    // locale stands in.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return loc;
}

char32_t ToUpper(char32_t c)
{
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), CaseLocale()));
}

char32_t ToLower(char32_t c)
{
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), CaseLocale()));
}

// Writes one to four bytes by size of c. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 2
// and 0x80 | 0x2C give E2 82 AC.
void AppendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// Builds the tables in the order they depend on each other: single bytes, then pairs, then the
// reverse map from both, then the case tables, which look up their results in the reverse map.
// Throws for a page that is not listed or that iconv does not offer.
TCodePage::TCodePage(int number) : number_(ResolveCodePage(number))
{
    const PageInfo* info = FindPageInfo(number_);
    if (!info)
        throw Exception("code page not available: " + IntToStr(number_));
    Converter conv(info->iconvName);

    bool lead[256] = {};
    for (auto [first, last] : info->leads)
        for (int b = first; b <= last; ++b)
            lead[b] = true;
    doubleByte_ = !info->leads.empty();

    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        char32_t c = lead[b] ? ReplacementChar : conv.One(&byte, 1);
        // Bytes the page leaves undefined: C1 controls as themselves (so 1252 round-trips), others replaced.
        if (c == ReplacementChar && !lead[b] && b >= 0x80 && b <= 0x9F)
            c = static_cast<char32_t>(b);
        single_[b] = c;
    }
    if (doubleByte_) {
        // pairs_ keeps raw pointers into these strings; reserving room for every possible lead
        // byte keeps the vector from moving them while it fills.
        pairTables_.reserve(256);
        for (int b = 0; b < 256; ++b) {
            if (!lead[b])
                continue;
            std::u32string table(256, ReplacementChar);
            for (int t = 0; t < 256; ++t) {
                const char pair[2] = {static_cast<char>(b), static_cast<char>(t)};
                table[t] = conv.One(pair, 2);
            }
            pairTables_.push_back(std::move(table));
            pairs_[b] = pairTables_.back().data();
        }
    }

    // Encoding: single bytes win over pairs, the lowest byte sequence over later ones.
    for (int b = 255; b >= 0; --b)
        if (!lead[b] && single_[b] != ReplacementChar)
            encode_[single_[b]] = static_cast<uint16_t>(b);
    // Counting down makes the lowest code win, since later entries replace earlier ones: if 0x9040
    // and 0x8140 meant the same character, 0x8140 would be entered last and stay. Values under
    // 0x100 are single bytes and are not replaced by a pair.
    for (int b = 255; b >= 0; --b) {
        if (!pairs_[b])
            continue;
        for (int t = 255; t >= 0; --t) {
            const char32_t c = pairs_[b][t];
            if (c == ReplacementChar)
                continue;
            auto it = encode_.find(c);
            if (it == encode_.end() || it->second >= 0x100)
                encode_[c] = static_cast<uint16_t>(b << 8 | t);
        }
    }

    for (int b = 0; b < 256; ++b) {
        // Lead bytes stand for ReplacementChar here, as a lone lead byte at the end of a text decodes.
        fold_[b] = ToLower(ToUpper(single_[b]));
        upper_[b] = lower_[b] = static_cast<unsigned char>(b);
        if (lead[b] || single_[b] == ReplacementChar)
            continue;
        // A byte changes only if its partner is also a single byte of the page. In 1252 the micro
        // sign has the Greek capital mu as its upper case, which the page lacks, so it stays as it
        // is.
        auto up = encode_.find(ToUpper(single_[b]));
        if (up != encode_.end() && up->second < 0x100)
            upper_[b] = static_cast<unsigned char>(up->second);
        auto low = encode_.find(ToLower(single_[b]));
        if (low != encode_.end() && low->second < 0x100)
            lower_[b] = static_cast<unsigned char>(low->second);
    }
}

// DecodeChar reports through len how many bytes it used, and the loop advances by that.
std::u32string TCodePage::Decode(std::string_view bytes) const
{
    std::u32string out;
    out.reserve(bytes.size());
    int len = 1;
    for (size_t i = 0; i < bytes.size(); i += len)
        out += DecodeChar(bytes, i, len);
    return out;
}

// Start gets the byte offset of each character and, last, the length of the text, so character k
// covers the bytes from Start[k] up to Start[k + 1]. In page 932 the bytes 41 82 A0 42 give the
// offsets 0, 1, 3, 4.
TDecodedText TCodePage::DecodeWithOffsets(std::string_view bytes) const
{
    TDecodedText out;
    out.Text.reserve(bytes.size());
    out.Start.reserve(bytes.size() + 1);
    int len = 1;
    for (size_t i = 0; i < bytes.size(); i += len) {
        out.Start.push_back(static_cast<int>(i));
        out.Text += DecodeChar(bytes, i, len);
    }
    out.Start.push_back(static_cast<int>(bytes.size()));
    return out;
}

// Tries the character, then its nearest form, then a question mark. Page 1251 has no e with acute,
// so a plain e is written.
void TCodePage::EncodeChar(char32_t c, std::string& out) const
{
    auto it = encode_.find(c);
    if (it == encode_.end()) {
        // What the page lacks takes the nearest form it has, as the system's conversion does.
        const char32_t nearest = NearestForm(c);
        it = nearest != 0 ? encode_.find(nearest) : encode_.end();
    }
    if (it == encode_.end()) {
        out += '?';
        return;
    }
    // A code of 0x100 or more is a pair, with the lead byte in the high half and written first.
    if (it->second >= 0x100)
        out += static_cast<char>(it->second >> 8);
    out += static_cast<char>(it->second & 0xFF);
}

std::string TCodePage::Encode(std::u32string_view text) const
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Shortcut for ASCII that avoids the map lookup; the test on single_ keeps it to bytes
        // that the page decodes as themselves.
        if (c < 0x80 && single_[c] == c)
            out += static_cast<char>(c);
        else
            EncodeChar(c, out);
    }
    return out;
}

std::string TCodePage::ToUtf8(std::string_view bytes) const
{
    std::string out;
    out.reserve(bytes.size());
    int len = 1;
    for (size_t i = 0; i < bytes.size(); i += len)
        AppendUtf8(DecodeChar(bytes, i, len), out);
    return out;
}

std::string TCodePage::FromUtf8(std::string_view utf8) const
{
    return Encode(Utf8ToUtf32(utf8));
}

// Both ways keep the length of the text: a byte is replaced by one byte and a pair by one pair.
std::string TCodePage::MapCase(std::string_view s, bool upper) const
{
    if (doubleByte_)
        return MapCasePairs(s, upper);
    std::string out(s.size(), '\0');
    const unsigned char* table = upper ? upper_ : lower_;
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<char>(table[static_cast<unsigned char>(s[i])]);
    return out;
}

// Walks by character, because a trail byte can have the same value as a letter and must not be
// mapped on its own.
std::string TCodePage::MapCasePairs(std::string_view s, bool upper) const
{
    std::string out(s);
    const unsigned char* table = upper ? upper_ : lower_;
    int len = 1;
    for (size_t i = 0; i < out.size(); i += len) {
        const auto b = static_cast<unsigned char>(out[i]);
        len = CharLength(out, i);
        if (len == 1) {
            out[i] = static_cast<char>(table[b]);
            continue;
        }
        const char32_t c = pairs_[b][static_cast<unsigned char>(out[i + 1])];
        if (c == ReplacementChar)
            continue;
        auto it = encode_.find(upper ? ToUpper(c) : ToLower(c));
        // A partner that is a single byte is refused, since it would shorten the text and upset
        // the positions of what follows.
        if (it != encode_.end() && it->second >= 0x100) {
            out[i] = static_cast<char>(it->second >> 8);
            out[i + 1] = static_cast<char>(it->second & 0xFF);
        }
    }
    return out;
}

// Returns -1, 0 or 1 by folded code point, not by a language's sorting rules. When one text is the
// beginning of the other, the shorter comes first.
int TCodePage::CompareText(std::string_view a, std::string_view b) const
{
    if (doubleByte_)
        return CompareTextPairs(a, b);
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto ba = static_cast<unsigned char>(a[i]);
        const auto bb = static_cast<unsigned char>(b[i]);
        if (ba == bb)
            continue;
        const char32_t ca = fold_[ba];
        const char32_t cb = fold_[bb];
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Each text has its own position, because characters that fold alike may take one byte in one text
// and two in the other.
int TCodePage::CompareTextPairs(std::string_view a, std::string_view b) const
{
    size_t i = 0, j = 0;
    int la = 1, lb = 1;
    while (i < a.size() && j < b.size()) {
        la = CharLength(a, i);
        lb = CharLength(b, j);
        const char32_t ca = la == 1 ? fold_[static_cast<unsigned char>(a[i])] : ToLower(ToUpper(DecodeChar(a, i, la)));
        const char32_t cb = lb == 1 ? fold_[static_cast<unsigned char>(b[j])] : ToLower(ToUpper(DecodeChar(b, j, lb)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        i += la;
        j += lb;
    }
    // One text ran out with no difference found; the one with characters left is the greater.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

// Turns the three symbolic page numbers into real ones and passes other numbers through unchecked.
int ResolveCodePage(int codePage)
{
    switch (codePage) {
    case CP_ACP:
        return AnsiCodePage;
    case CP_OEMCP:
        return OemCodePage;
    case CP_MACCP:
        return MacCodePage;
    default:
        return codePage;
    }
}

namespace {
// The lock is held while a page is built, so two threads asking for the same page do not both
// build it. The map owns the pages through pointers, so their addresses stay the same as it grows.
const TCodePage* FindCodePageLocked(int codePage)
{
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<TCodePage>> pages;
    const int number = ResolveCodePage(codePage);
    std::lock_guard lock(mutex);
    auto it = pages.find(number);
    if (it != pages.end())
        return it->second.get();
    std::unique_ptr<TCodePage> page;
    if (FindPageInfo(number)) {
        try {
            page = std::make_unique<TCodePage>(number);
        } catch (const Exception&) {
            // glibc without this converter: the page counts as unknown.
        }
    }
    // A page that could not be made is stored as null too, so the next request gets that answer
    // without trying iconv again.
    return (pages[number] = std::move(page)).get();
}
} // namespace

const TCodePage* FindCodePage(int codePage)
{
    // Pages never change once made, so each thread may keep the last answer without the lock.
    thread_local bool cached = false;
    thread_local int lastNumber = 0;
    thread_local const TCodePage* lastPage = nullptr;
    if (cached && codePage == lastNumber)
        return lastPage;
    const TCodePage* page = FindCodePageLocked(codePage);
    cached = true;
    lastNumber = codePage;
    lastPage = page;
    return page;
}

// An unknown page quietly becomes the ANSI page; a caller that must know the difference asks
// FindCodePage or IsValidCodePage.
const TCodePage& GetCodePage(int codePage)
{
    if (const TCodePage* page = FindCodePage(codePage))
        return *page;
    return *FindCodePage(AnsiCodePage);
}

bool IsValidCodePage(int codePage)
{
    return FindCodePage(codePage) != nullptr;
}

// Returns 0 for a charset that is not listed.
int CharsetToCodePage(int charset)
{
    switch (charset) {
    case ANSI_CHARSET:
    case DEFAULT_CHARSET:
        return AnsiCodePage;
    case MAC_CHARSET:
        return MacCodePage;
    case SHIFTJIS_CHARSET:
        return 932;
    case HANGEUL_CHARSET:
        return 949;
    case JOHAB_CHARSET:
        return 1361;
    case GB2312_CHARSET:
        return 936;
    case CHINESEBIG5_CHARSET:
        return 950;
    case GREEK_CHARSET:
        return 1253;
    case TURKISH_CHARSET:
        return 1254;
    case VIETNAMESE_CHARSET:
        return 1258;
    case HEBREW_CHARSET:
        return 1255;
    case ARABIC_CHARSET:
        return 1256;
    case BALTIC_CHARSET:
        return 1257;
    case RUSSIAN_CHARSET:
        return 1251;
    case THAI_CHARSET:
        return 874;
    case EASTEUROPE_CHARSET:
        return 1250;
    case OEM_CHARSET:
        return OemCodePage;
    default:
        return 0;
    }
}

namespace {
const TCodePage& AnsiPage()
{
    // Looked up on the first call and kept, so the functions below skip the search.
    static const TCodePage& page = GetCodePage(AnsiCodePage);
    return page;
}
} // namespace

std::string AnsiUpperCase(std::string_view s)
{
    return AnsiPage().UpperCase(s);
}

std::string AnsiLowerCase(std::string_view s)
{
    return AnsiPage().LowerCase(s);
}

int AnsiCompareText(std::string_view a, std::string_view b)
{
    return AnsiPage().CompareText(a, b);
}

// Ignores case and follows the ANSI page's tables, so bytes that differ can still be the same
// text.
bool AnsiSameText(std::string_view a, std::string_view b)
{
    return AnsiCompareText(a, b) == 0;
}

std::string AnsiUpperCase(std::string_view s, int codePage)
{
    return GetCodePage(codePage).UpperCase(s);
}

std::string AnsiLowerCase(std::string_view s, int codePage)
{
    return GetCodePage(codePage).LowerCase(s);
}

int AnsiCompareText(std::string_view a, std::string_view b, int codePage)
{
    return GetCodePage(codePage).CompareText(a, b);
}

std::string Utf32ToUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        AppendUtf8(c, out);
    return out;
}

// A bad byte gives one ReplacementChar and decoding resumes at the very next byte, so valid text
// after it is not lost.
std::u32string Utf8ToUtf32(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The number of continuation bytes that the lead byte announces, or -1 for a byte that
        // cannot start a character.
        const int extra = b < 0x80 ? 0 : b >= 0xF8 ? -1 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        // Also catches a sequence cut off by the end of the text, before the loop below would read
        // past it: a final E2 82 gives two replacement characters.
        if (extra < 0 || i + extra >= utf8.size()) {
            out += ReplacementChar;
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cb = static_cast<unsigned char>(utf8[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = c << 6 | (cb & 0x3F);
        }
        if (!ok) {
            out += ReplacementChar;
            ++i;
            continue;
        }
        out += c;
        i += extra + 1;
    }
    return out;
}

} // namespace plat
