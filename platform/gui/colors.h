/*
 * Packs a colour and its meaning into one 32-bit value: the low 24 bits hold the components, the
 * high byte tells plain colours from symbolic ones. A system colour carries an index instead of
 * components, so it has to pass through ColorToRGB or PixelColor, which look it up with
 * GetSysColor, before its bytes mean a shade. RGB and the three component readers only move bits
 * and resolve nothing.
 */
#pragma once
// Colours as the class library holds them: $00BBGGRR, system colours as $80000000 plus the colour index,
// $02000000 the palette flag (stripped when drawn), $1FFFFFFF none.
#include <cstdint>

namespace plat {

using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000;
// Red is the low byte, so 0x000080 is a dark red, not the dark blue it would be in HTML order.
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// Bit 31 is clear, so ColorToRGB returns this unchanged and PixelColor makes it 0xFFFFFF, plain
// white; code that wants "no colour" must test for it before resolving.
inline constexpr TColor clNone = 0x1FFFFFFF;
// Not a system colour either: PixelColor reduces it to 0, black.
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor SystemColorFlag = 0x80000000;
inline constexpr TColor PaletteColorFlag = 0x02000000;

// System colour indexes (GetSysColor).
enum : int {
    // The values index the table in GetSysColor, so they must keep its order.
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    // 25 has no name here, but the table keeps an entry for it so that the later indexes line up.
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
};

inline constexpr TColor clScrollBar = SystemColorFlag | COLOR_SCROLLBAR;
inline constexpr TColor clBackground = SystemColorFlag | COLOR_BACKGROUND;
inline constexpr TColor clActiveCaption = SystemColorFlag | COLOR_ACTIVECAPTION;
inline constexpr TColor clInactiveCaption = SystemColorFlag | COLOR_INACTIVECAPTION;
inline constexpr TColor clMenu = SystemColorFlag | COLOR_MENU;
inline constexpr TColor clWindow = SystemColorFlag | COLOR_WINDOW;
inline constexpr TColor clWindowFrame = SystemColorFlag | COLOR_WINDOWFRAME;
inline constexpr TColor clMenuText = SystemColorFlag | COLOR_MENUTEXT;
inline constexpr TColor clWindowText = SystemColorFlag | COLOR_WINDOWTEXT;
inline constexpr TColor clCaptionText = SystemColorFlag | COLOR_CAPTIONTEXT;
inline constexpr TColor clActiveBorder = SystemColorFlag | COLOR_ACTIVEBORDER;
inline constexpr TColor clInactiveBorder = SystemColorFlag | COLOR_INACTIVEBORDER;
inline constexpr TColor clAppWorkSpace = SystemColorFlag | COLOR_APPWORKSPACE;
inline constexpr TColor clHighlight = SystemColorFlag | COLOR_HIGHLIGHT;
inline constexpr TColor clHighlightText = SystemColorFlag | COLOR_HIGHLIGHTTEXT;
// 0x8000000F: ColorToRGB takes the low byte, 15, and the table gives 0xC0C0C0.
inline constexpr TColor clBtnFace = SystemColorFlag | COLOR_BTNFACE;
inline constexpr TColor clBtnShadow = SystemColorFlag | COLOR_BTNSHADOW;
inline constexpr TColor clGrayText = SystemColorFlag | COLOR_GRAYTEXT;
inline constexpr TColor clBtnText = SystemColorFlag | COLOR_BTNTEXT;
inline constexpr TColor clInactiveCaptionText = SystemColorFlag | COLOR_INACTIVECAPTIONTEXT;
inline constexpr TColor clBtnHighlight = SystemColorFlag | COLOR_BTNHIGHLIGHT;
inline constexpr TColor cl3DDkShadow = SystemColorFlag | COLOR_3DDKSHADOW;
inline constexpr TColor cl3DLight = SystemColorFlag | COLOR_3DLIGHT;
inline constexpr TColor clInfoText = SystemColorFlag | COLOR_INFOTEXT;
inline constexpr TColor clInfoBk = SystemColorFlag | COLOR_INFOBK;

// The fixed classic colour scheme, not the desktop's; an unknown index gives 0.
TColor GetSysColor(int index);
// System colours resolved through GetSysColor; other values unchanged (flags kept), as the class library does.
TColor ColorToRGB(TColor color);
// The 24-bit colour a pixel gets: system colours resolved, the flag byte dropped.
TColor PixelColor(TColor color);

// Each argument keeps only its low 8 bits, so 256 becomes 0, not 255. RGB(255, 128, 0) gives
// 0x0080FF.
inline constexpr TColor RGB(int r, int g, int b)
{
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// Resolve system colours first: GetRValue(clBtnFace) is 15, the index.
inline constexpr int GetRValue(TColor c) { return c & 0xFF; }
inline constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
// The mask is needed because the shift leaves the flag byte above the blue.
inline constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }

} // namespace plat
