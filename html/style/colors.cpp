/*
 * Turns colour text into a TColor whose bytes run blue, green, red from high to low. ParseColor
 * trims and lowers the text, then tries in turn the one-entry cache, the name table, the rgb()
 * form and hex digits; the first three helpers it needs for that work on the lowered text. Each
 * success goes through StoreInCache, so an attribute repeated on tag after tag is parsed once. The
 * cache is plain global state written without a lock, so calls must not overlap on several
 * threads.
 */
#include "html/style/colors.h"

#include "html/support/text_routines.h"
#include "platform/core/strings.h"

#include <charconv>
#include <optional>
#include <string>
#include <unordered_map>

namespace html {

// Names must be in lower case, because the text is lowered before the lookup. Values are
// 0x00BBGGRR, so red is 0x000000FF, and they carry no ComputedColorFlag: "red" and "#ff0000" show
// the same colour but do not compare equal as numbers. The array size must follow the rows: too
// many do not compile, too few leave blank rows at the end.
const std::array<ColorRow, 141> ColorNameTable = {{
    {"transparent", 0x1FFFFFFF},
    {"black", 0x00000000},
    {"maroon", 0x00000080},
    {"green", 0x00008000},
    {"olive", 0x00008080},
    {"navy", 0x00800000},
    {"purple", 0x00800080},
    {"teal", 0x00808000},
    {"gray", 0x00808080},
    {"silver", 0x00C0C0C0},
    {"red", 0x000000FF},
    {"lime", 0x0000FF00},
    {"yellow", 0x0000FFFF},
    {"blue", 0x00FF0000},
    {"fuchsia", 0x00FF00FF},
    {"aqua", 0x00FFFF00},
    {"white", 0x00FFFFFF},
    {"aliceblue", 0x00FFF8F0},
    {"antiquewhite", 0x00D7EBFA},
    {"aquamarine", 0x00D4FF7F},
    {"azure", 0x00FFFFF0},
    {"beige", 0x00DCF5F5},
    {"bisque", 0x00C4E4FF},
    {"blanchedalmond", 0x00CDEBFF},
    {"blueviolet", 0x00E22B8A},
    {"brown", 0x002A2AA5},
    {"burlywood", 0x0087B8DE},
    {"cadetblue", 0x00A09E5F},
    {"chartreuse", 0x0000FF7F},
    {"chocolate", 0x001E69D2},
    {"coral", 0x00507FFF},
    {"cornflowerblue", 0x00ED9564},
    {"cornsilk", 0x00DCF8FF},
    {"crimson", 0x003614DC},
    {"cyan", 0x00FFFF00},
    {"darkblue", 0x008B0000},
    {"darkcyan", 0x008B8B00},
    {"darkgoldenrod", 0x000B86B8},
    {"darkgray", 0x00A9A9A9},
    {"darkgreen", 0x00006400},
    {"darkkhaki", 0x006BB7BD},
    {"darkmagenta", 0x008B008B},
    {"darkolivegreen", 0x002F6B55},
    {"darkorange", 0x00008CFF},
    {"darkorchid", 0x00CC3299},
    {"darkred", 0x0000008B},
    {"darksalmon", 0x007A96E9},
    {"darkseagreen", 0x008FBC8F},
    {"darkslateblue", 0x008B3D48},
    {"darkslategray", 0x004F4F2F},
    {"darkturquoise", 0x00D1CE00},
    {"darkviolet", 0x00D30094},
    {"deeppink", 0x009314FF},
    {"deepskyblue", 0x00FFBF00},
    {"dimgray", 0x00696969},
    {"dodgerblue", 0x00FF901E},
    {"firebrick", 0x002222B2},
    {"floralwhite", 0x00F0FAFF},
    {"forestgreen", 0x00228B22},
    {"gainsboro", 0x00DCDCDC},
    {"ghostwhite", 0x00FFF8F8},
    {"gold", 0x0000D7FF},
    {"goldenrod", 0x0020A5DA},
    {"greenyellow", 0x002FFFAD},
    {"honeydew", 0x00F0FFF0},
    {"hotpink", 0x00B469FF},
    {"indianred", 0x005C5CCD},
    {"indigo", 0x0082004B},
    {"ivory", 0x00F0FFFF},
    {"khaki", 0x008CE6F0},
    {"lavender", 0x00FAE6E6},
    {"lavenderblush", 0x00F5F0FF},
    {"lawngreen", 0x0000FC7C},
    {"lemonchiffon", 0x00CDFAFF},
    {"lightblue", 0x00E6D8AD},
    {"lightcoral", 0x008080F0},
    {"lightcyan", 0x00FFFFE0},
    {"lightgoldenrodyellow", 0x00D2FAFA},
    {"lightgreen", 0x0090EE90},
    {"lightgrey", 0x00D3D3D3},
    {"lightpink", 0x00C1B6FF},
    {"lightsalmon", 0x007AA0FF},
    {"lightseagreen", 0x00AAB220},
    {"lightskyblue", 0x00FACE87},
    {"lightslategray", 0x00998877},
    {"lightsteelblue", 0x00DEC4B0},
    {"lightyellow", 0x00E0FFFF},
    {"limegreen", 0x0032CD32},
    {"linen", 0x00E6F0FA},
    {"magenta", 0x00FF00FF},
    {"mediumaquamarine", 0x00AACD66},
    {"mediumblue", 0x00CD0000},
    {"mediumorchid", 0x00D355BA},
    {"mediumpurple", 0x00DB7093},
    {"mediumseagreen", 0x0071B33C},
    {"mediumslateblue", 0x00EE687B},
    {"mediumspringgreen", 0x009AFA00},
    {"mediumturquoise", 0x00CCD148},
    {"mediumvioletred", 0x008515C7},
    {"midnightblue", 0x00701919},
    {"mintcream", 0x00FAFFF5},
    {"mistyrose", 0x00E1E4FF},
    {"moccasin", 0x00B5E4FF},
    {"navajowhite", 0x00ADDEFF},
    {"oldlace", 0x00E6F5FD},
    {"olivedrab", 0x00238E6B},
    {"orange", 0x0000A5FF},
    {"orangered", 0x000045FF},
    {"orchid", 0x00D670DA},
    {"palegoldenrod", 0x00AAE8EE},
    {"palegreen", 0x0098FB98},
    {"paleturquoise", 0x00EEEEAF},
    {"palevioletred", 0x009370DB},
    {"papayawhip", 0x00D5EFFF},
    {"peachpuff", 0x00B9DAFF},
    {"peru", 0x003F85CD},
    {"pink", 0x00CBC0FF},
    {"plum", 0x00DDA0DD},
    {"powderblue", 0x00E6E0B0},
    {"rosybrown", 0x008F8FBC},
    {"royalblue", 0x00E16941},
    {"saddlebrown", 0x0013458B},
    {"salmon", 0x007280FA},
    {"sandybrown", 0x0060A4F4},
    {"seagreen", 0x00578B2E},
    {"seashell", 0x00EEF5FF},
    {"sienna", 0x002D52A0},
    {"skyblue", 0x00EBCE87},
    {"slateblue", 0x00CD5A6A},
    {"slategray", 0x00908070},
    {"snow", 0x00FAFAFF},
    {"springgreen", 0x007FFF00},
    {"steelblue", 0x00B48246},
    {"tan", 0x008CB4D2},
    {"thistle", 0x00D8BFD8},
    {"tomato", 0x004763FF},
    {"turquoise", 0x00D0E040},
    {"violet", 0x00EE82EE},
    {"wheat", 0x00B3DEF5},
    {"whitesmoke", 0x00F5F5F5},
    {"yellowgreen", 0x0032CD9A},
}};

namespace {

// The one-entry cache, shared by all documents for the whole run.
bool ColorCacheFilled = false;
// Holds the trimmed, lower-case form, so "RED" and " red " find the same entry. It starts empty
// and would match a blank text, which is why the flag above is tested first.
std::string ColorCacheText;
TColor ColorCacheValue = 0;

// Called only once a text has given its colour. A text that fails leaves the previous entry in
// place and is parsed again next time.
void StoreInCache(const std::string& text, TColor color)
{
    ColorCacheFilled = true;
    ColorCacheText = text;
    ColorCacheValue = color;
}

std::optional<TColor> LookUpColorName(std::string_view name)
{
    // Built at the first lookup and kept for the run. The keys are views of the table's names, so
    // the table must outlive the map, which it does as a global constant.
    static const std::unordered_map<std::string_view, TColor> byName = [] {
        std::unordered_map<std::string_view, TColor> map;
        for (const ColorRow& row : ColorNameTable)
            map.emplace(row.Name, row.Value); // the first row of a name wins
        return map;
    }();
    auto it = byName.find(name);
    if (it == byName.end())
        return std::nullopt;
    return it->second;
}

// A decimal number without locale: an optional sign, digits, a fraction and an exponent.
std::optional<double> ReadDecimal(std::string_view s)
{
    // from_chars takes a minus sign but no plus, so a leading plus has to go first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "50x" stops at the x and gives no number, as does a value
    // out of range for a double.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// Reads one rgb() part, a percentage or a whole number. A part that cannot be read counts as 0 and
// does not make the colour fail. The parameter is a copy because the percent sign is cut out of
// it.
int Channel(std::string part)
{
    int value;
    if (int p = plat::Pos("%", part); p > 0) {
        // Cutting the sign before trimming also removes blanks in front of it: "50 %" becomes
        // "50".
        plat::Delete(part, p, 1);
        std::optional<double> percent = ReadDecimal(TrimBlanks(part));
        // Times 2.55, written as * 255 / 100 so that 50 % lands exactly on the half and goes to the even 128.
        value = percent ? plat::Round(*percent * 255.0 / 100.0) : 0;
    } else {
        value = plat::StrToIntDef(part, 0);
    }
    // Clamping keeps a channel within its own byte when the three are added up: 300 gives 255, 120
    // % comes to 306 and gives 255, and -5 gives 0.
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// Expects the text after "rgb". For "(255, 128, 0)" the channels add up to 255 + 128 * 256 + 0 =
// 0x80FF, and the flag is set on top.
bool ParseRgbFunction(std::string_view text, TColor& color)
{
    // The text between the parentheses; without both there is no colour.
    const int open = plat::Pos("(", text);
    const int close = plat::Pos(")", text);
    if (open == 0 || close == 0)
        return false;
    // Positions count from 1. In "(255, 128, 0)" the parentheses stand at 1 and 13, so 11
    // characters are copied from position 2.
    std::string s = TrimBlanks(plat::Copy(text, open + 1, close - open - 1));
    // A missing comma leaves its part empty and all the rest for the next parts.
    std::string parts[3];
    // Each round cuts one part and its comma off the front: "10, 20, 30" gives "10" and leaves "
    // 20, 30", then gives "20" and leaves " 30" for the last part.
    for (int i = 0; i < 2; ++i) {
        const int comma = plat::Pos(",", s);
        parts[i] = TrimBlanks(plat::Copy(s, 1, comma - 1));
        plat::Delete(s, 1, comma);
    }
    parts[2] = TrimBlanks(s);
    // Each part a channel from 0 to 255, as a computed colour.
    color = static_cast<TColor>(Channel(parts[0]) + Channel(parts[1]) * 256 + Channel(parts[2]) * 65536) |
            ComputedColorFlag;
    return true;
}

// Reads hex digits only, with no sign, prefix or blank inside; an empty text gives no value.
std::optional<std::uint32_t> ReadHex(std::string_view s)
{
    if (s.empty())
        return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        v = v * 16 + static_cast<std::uint64_t>(digit);
        // Tested after every digit, so the 64-bit value cannot overflow however long the text is.
        // Leading zeros do no harm; a ninth significant digit fails.
        if (v > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

} // namespace

// Returns false and leaves color untouched when the text gives no colour, so a caller may keep its
// earlier value.
bool ParseColor(std::string_view text, bool needHash, TColor& color)
{
    const std::string s = plat::LowerCase(TrimBlanks(text));
    // The text read last gives its colour again from the cache.
    if (ColorCacheFilled && s == ColorCacheText) {
        color = ColorCacheValue;
        return true;
    }
    // Colour names, where the text is neither a hex colour nor an rgb() function.
    if (!s.empty() && s[0] != '#' && plat::Pos("rgb(", s) == 0) {
        // A miss is not yet a failure: "abc" is no name but goes on to be read as hex digits.
        if (std::optional<TColor> named = LookUpColorName(s)) {
            color = *named;
            StoreInCache(s, color);
            return true;
        }
    }
    TColor result;
    // Also catches "rgb (1, 2, 3)" with a blank before the parenthesis, which the test above lets
    // through to the name lookup first.
    if (int p = plat::Pos("rgb", s); p > 0) {
        if (!ParseRgbFunction(plat::Copy(s, p + 3, 255), result))
            return false;
    } else {
        // Everything up to the last "#" goes.
        std::string hex = s;
        // Must be noted before the erase below removes the hash.
        const bool hadHash = plat::Pos("#", hex) > 0;
        if (size_t last = hex.rfind('#'); last != std::string::npos)
            hex.erase(0, last + 1);
        if (!hadHash && needHash)
            return false;
        // Short forms double each digit: abc reads as aabbcc.
        hex = TrimBlanks(hex);
        // "#f80" becomes ff8800 and ends as blue 00, green 88, red ff, that is 0x0088FF plus the
        // flag. Four or five digits are not doubled: 1234 reads as 001234.
        if (!hex.empty() && hex.size() <= 3) {
            std::string doubled;
            for (char c : hex)
                doubled.append(2, c);
            hex = doubled;
        }
        std::optional<std::uint32_t> v = ReadHex(hex);
        if (!v)
            return false;
        // RRGGBB becomes $02BBGGRR; digits above the last six drop out.
        result = (((*v & 0xFF) << 16) + (*v & 0xFF00) + ((*v & 0xFF0000) >> 16)) | ComputedColorFlag;
    }
    // Written only now, after every check has passed.
    color = result;
    StoreInCache(s, color);
    return true;
}

} // namespace html
