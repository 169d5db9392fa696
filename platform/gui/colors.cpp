#include "platform/gui/colors.h"

namespace plat {

TColor GetSysColor(int index)
{
    // The classic Windows scheme, so the look does not follow the desktop theme.
    static constexpr TColor table[] = {
        0xC0C0C0, // scroll bar
        0x808000, // background
        0x800000, // active caption
        0x808080, // inactive caption
        0xC0C0C0, // menu
        0xFFFFFF, // window
        0x000000, // window frame
        0x000000, // menu text
        0x000000, // window text
        0xFFFFFF, // caption text
        0xC0C0C0, // active border
        0xC0C0C0, // inactive border
        0x808080, // application work space
        0x800000, // highlight
        0xFFFFFF, // highlight text
        0xC0C0C0, // button face
        0x808080, // button shadow
        0x808080, // grey text
        0x000000, // button text
        0xC0C0C0, // inactive caption text
        0xFFFFFF, // button highlight
        0x000000, // 3-D dark shadow
        0xC0C0C0, // 3-D light
        0x000000, // info text
        0xE1FFFF, // info background
        0xB5B5B5, // (unused)
        0xFF0000, // hot light
        0xD08410, // gradient active caption
        0xB5B5B5, // gradient inactive caption
        0x800000, // menu highlight
        0xC0C0C0, // menu bar
    };
    if (index < 0 || index >= static_cast<int>(sizeof table / sizeof table[0]))
        return 0;
    return table[index];
}

TColor ColorToRGB(TColor color)
{
    if (color & SystemColorFlag)
        return GetSysColor(static_cast<int>(color & 0xFF));
    return color;
}

TColor PixelColor(TColor color)
{
    return ColorToRGB(color) & 0xFFFFFF;
}

} // namespace plat
