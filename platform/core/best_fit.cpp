#include "platform/core/best_fit.h"

#include <string_view>

namespace plat {

namespace {

constexpr char32_t LettersFrom = 0xC0;

// The base letters of U+00C0 to U+024F, sixteen to a row; "." where a character is no letter with a mark
// (ligatures, eth, thorn, sharp s, letters of other shapes).
constexpr std::string_view BaseLetters = "AAAAAA.CEEEEIIII"  // U+00C0
                                         ".NOOOOO.OUUUUY.."  // U+00D0
                                         "aaaaaa.ceeeeiiii"  // U+00E0
                                         ".nooooo.ouuuuy.y"  // U+00F0
                                         "AaAaAaCcCcCcCcDd"  // U+0100
                                         "DdEeEeEeEeEeGgGg"  // U+0110
                                         "GgGgHhHhIiIiIiIi"  // U+0120
                                         "Ii..JjKk.LlLlLlL"  // U+0130
                                         "lLlNnNnNn...OoOo"  // U+0140
                                         "Oo..RrRrRrSsSsSs"  // U+0150
                                         "SsTtTtTtUuUuUuUu"  // U+0160
                                         "UuUuWwYyYZzZzZz."  // U+0170
                                         "bBBb...Cc.DDd..."  // U+0180
                                         ".FfG...IKkl..NnO"  // U+0190
                                         "Oo..Pp.....tTtTU"  // U+01A0
                                         "u.VYyZz........."  // U+01B0
                                         ".....D..L..N.AaI"  // U+01C0
                                         "iOoUuUuUuUuUu.Aa"  // U+01D0
                                         "Aa..GgGgKkOoOo.."  // U+01E0
                                         "j.D.Gg..NnAa..Oo"  // U+01F0
                                         "AaAaEeEeIiIiOoOo"  // U+0200
                                         "RrRrUuUuSsTt..Hh"  // U+0210
                                         "Nd..ZzAaEeOoOoOo"  // U+0220
                                         "OoYylntj..ACcLTs"  // U+0230
                                         "z..B..EeJj.qRrYy"; // U+0240

struct Near
{
    char32_t First, Last, Form;
};

constexpr Near Nears[] = {
    {0x00A0, 0x00A0, ' '},  // no-break space
    {0x2000, 0x200A, ' '},  // en quad to hair space, with en and em space
    {0x202F, 0x202F, ' '},  // narrow no-break space
    {0x205F, 0x205F, ' '},  // medium mathematical space
    {0x3000, 0x3000, ' '},  // ideographic space
    {0x00AD, 0x00AD, '-'},  // soft hyphen
    {0x2010, 0x2015, '-'},  // hyphen to horizontal bar
    {0x2212, 0x2212, '-'},  // minus sign
    {0x2018, 0x201B, '\''}, // single quotation marks
    {0x2032, 0x2032, '\''}, // prime
    {0x201C, 0x201F, '"'},  // double quotation marks
    {0x2033, 0x2033, '"'},  // double prime
    {0x00AB, 0x00AB, '"'},  // left guillemet
    {0x00BB, 0x00BB, '"'},  // right guillemet
    {0x2039, 0x2039, '<'},  // single left guillemet
    {0x203A, 0x203A, '>'},  // single right guillemet
};

} // namespace

char32_t NearestForm(char32_t c)
{
    if (c >= LettersFrom && c - LettersFrom < BaseLetters.size()) {
        const char base = BaseLetters[c - LettersFrom];
        return base == '.' ? 0 : static_cast<char32_t>(base);
    }
    for (const Near& range : Nears)
        if (c >= range.First && c <= range.Last)
            return range.Form;
    return 0;
}

} // namespace plat
