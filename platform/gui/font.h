#pragma once
// The class library's font and GDI's text metrics. Face names stay Windows names here; only the Qt provider maps
// them to the faces this machine has.
#include "platform/gui/colors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The style set as one byte: bold 1, italic 2, underline 4, strike-out 8.
using TFontStyles = uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

enum TFontPitch { fpDefault, fpVariable, fpFixed };

// The screen is fixed at 96 pixels per inch.
inline constexpr int ScreenPixelsPerInch = 96;

class TFont
{
public:
    TFont() = default;
    virtual ~TFont() = default;
    TFont(const TFont& other) = default;
    TFont& operator=(const TFont& other) = default;

    // Copies name, height, style, colour, charset and pitch; derived fonts add their own fields.
    virtual void Assign(const TFont& source);

    const std::string& Name() const { return name_; }
    void SetName(std::string_view name);
    // Size in points: -Height * 72 / 96 rounded; a positive Height (cell height) reads as a negative size.
    int Size() const;
    void SetSize(int points);
    // Negative: character height in pixels (the em); positive: cell height (ascent + descent).
    int Height() const { return height_; }
    void SetHeight(int height);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // The realised charset: a requested charset whose code page we decode stays, DEFAULT_CHARSET and the
    // charsets without a code page read as ANSI_CHARSET.
    int Charset() const;
    int RequestedCharset() const { return charset_; }
    void SetCharset(int charset);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);

    // The code page of the realised charset.
    int CodePage() const;
    // Counts every change, so a canvas knows when to realise the font again.
    uint64_t Version() const { return version_; }

    // Same face, height, style, charset and pitch (what decides the glyphs; the colour does not).
    bool SameFace(const TFont& other) const;

private:
    void Changed() { ++version_; }

    std::string name_ = "MS Sans Serif";
    int height_ = -11; // 8 points
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
    int charset_ = 1; // DEFAULT_CHARSET
    TFontPitch pitch_ = fpDefault;
    uint64_t version_ = 0;
};

// Points to pixels at the screen's 96 pixels per inch (8 -> 11, 10 -> 13, 12 -> 16).
int PointsToPixels(int points);

// Text metrics as GDI reports them.
struct TTextMetric
{
    int tmHeight = 0; // ascent + descent
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0; // height - pixel size
    int tmExternalLeading = 0; // max(0, leading)
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 400;
    int tmOverhang = 0;
    bool tmItalic = false;
    bool tmUnderlined = false;
    bool tmStruckOut = false;
    unsigned char tmBreakChar = ' ';
    int tmCharSet = 0;
    bool tmFixedPitch = false;
};

// The faces of Windows names on this machine ("Arial" -> "Liberation Sans"); the name itself when the table has
// no entry. Case-insensitive.
std::string MapFaceName(std::string_view windowsName);
// True when the table maps the name or the machine's font list holds it (case-insensitive).
bool IsFontInstalled(std::string_view faceName);
// The machine's font families, sorted, with the table's Windows names added.
std::vector<std::string> InstalledFontNames();

} // namespace plat
