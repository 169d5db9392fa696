// Our own pictures for the shared bitmaps and the engine's cursors, drawn as rows of colour keys.
#include "html/images/shared_graphics.h"

#include <array>
#include <string_view>

namespace html {

namespace {

using Rows16 = std::array<std::string_view, 16>;

// A framed landscape: sky, sun and a green hill.
constexpr Rows16 NoImageRows = {{
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kwwwwwwwwwwwwk.",
    ".kwbbbbbbbbbbwk.",
    ".kwbbbbbbbyybwk.",
    ".kwbbbbbbyyyywk.",
    ".kwbbbbbbyyyywk.",
    ".kwbbbbbbbyybwk.",
    ".kwbbbGbbbbbbwk.",
    ".kwbbGGGbbbbbwk.",
    ".kwbGGGGGbbGbwk.",
    ".kwGGGGGGGGGGwk.",
    ".kwGGGGGGGGGGwk.",
    ".kwwwwwwwwwwwwk.",
    ".kkkkkkkkkkkkkk.",
    "................",
}};

// A sheet with a folded corner and a red cross; '.' is outside the picture (transparent through the mask).
constexpr Rows16 BrokenImageRows = {{
    "................",
    ".kkkkkkkkkk.....",
    ".kwwwwwwwwkk....",
    ".kwwwwwwwwkwk...",
    ".kwrrwwwrrkkkk..",
    ".kwwrrwrrwwwwk..",
    ".kwwwrrrwwwwwk..",
    ".kwwwrrrwwwwwk..",
    ".kwwrrwrrwwwwk..",
    ".kwrrwwwrrwwwk..",
    ".kwwwwwwwwwwwk..",
    ".kwssssssssswk..",
    ".kwwwwwwwwwwwk..",
    ".kwssssssswwwk..",
    ".kkkkkkkkkkkkk..",
    "................",
}};

// Case matters: 'G' is the green, and a letter without a case of its own gets the light grey of
// '.'. A mistyped key therefore looks like background in the picture yet counts as opaque in the
// mask.
plat::TColor ColorOfKey(char key)
{
    switch (key) {
    case 'k':
        return plat::RGB(0, 0, 0);
    case 'w':
        return plat::RGB(255, 255, 255);
    case 's':
        return plat::RGB(128, 128, 128);
    case 'r':
        return plat::RGB(255, 0, 0);
    case 'b':
        return plat::RGB(166, 202, 240);
    case 'G':
        return plat::RGB(0, 128, 0);
    case 'y':
        return plat::RGB(255, 255, 0);
    default: // '.': the face colour of a placeholder box
        return plat::RGB(192, 192, 192);
    }
}

// Draws the rows pixel by pixel, either in their colours or as a mask where '.' is white
// (transparent) and every other key is black.
std::unique_ptr<plat::TBitmap> FromRows(const Rows16& rows, bool asMask)
{
    auto bitmap = std::make_unique<plat::TBitmap>(16, 16);
    plat::TCanvas& canvas = bitmap->Canvas();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A row shorter than 16 keys is filled up with '.' instead of being read past its end.
            const char key = x < static_cast<int>(rows[y].size()) ? rows[y][x] : '.';
            if (asMask)
                canvas.SetPixel(x, y, key == '.' ? plat::RGB(255, 255, 255) : plat::RGB(0, 0, 0));
            else
                canvas.SetPixel(x, y, ColorOfKey(key));
        }
    if (asMask) {
        // The mask becomes one bit deep only after its pixels are set; the palette puts black at
        // index 0 and white at index 1.
        bitmap->SetPixelFormat(plat::pf1bit);
        bitmap->SetPalette({{0, 0, 0, 0}, {255, 255, 255, 0}});
    }
    return bitmap;
}

// Cursors, 32 x 32, black with a white rim; rows shorter than 32 are padded with blanks.
// clang-format off
const std::vector<std::string> HandRows = {
    "     XX",
    "    XooX",
    "    XooX",
    "    XooX",
    "    XooX",
    "    XooXXX",
    "    XooXooXXX",
    "    XooXooXooXX",
    " XX XooXooXooXoX",
    "XooXXooooooooXoX",
    "XoooXoooooooooX",
    " XooXoooooooooX",
    "  XoXoooooooooX",
    "  XooooooooooX",
    "   XoooooooooX",
    "   XooooooooX",
    "    XoooooooX",
    "    XoooooooX",
    "    XXXXXXXXX",
};

// The stem stands in column 3, under the gap in the first row; the hot spot in MakeIBeamCursor
// relies on that column.
const std::vector<std::string> IBeamRows = {
    "XXX XXX",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "   X",
    "XXX XXX",
};
// clang-format on

plat::TCursorPicture Picture(std::vector<std::string> rows, plat::TPoint hotSpot)
{
    plat::TCursorPicture picture;
    // The hand has 19 rows and so gains 13 blank ones; anything past 32 rows or columns would be
    // cut off. The argument is a copy, so the tables keep their short rows.
    rows.resize(32);
    for (std::string& row : rows)
        row.resize(32, ' ');
    picture.Rows = std::move(rows);
    picture.HotSpot = hotSpot;
    return picture;
}

} // namespace

std::unique_ptr<plat::TBitmap> MakeNoImageBitmap()
{
    return FromRows(NoImageRows, false);
}

std::unique_ptr<plat::TBitmap> MakeBrokenImageBitmap()
{
    return FromRows(BrokenImageRows, false);
}

// Must use the same rows as MakeBrokenImageBitmap, or the mask would cut the picture along the
// wrong edge.
std::unique_ptr<plat::TBitmap> MakeBrokenImageMask()
{
    return FromRows(BrokenImageRows, true);
}

plat::TCursorPicture MakeHandCursor()
{
    // Column 5 of row 0 is the first 'X' of the fingertip, so moving the drawing means moving this
    // point.
    return Picture(HandRows, {5, 0});
}

plat::TCursorPicture MakeIBeamCursor()
{
    // Row 8 lies on the stem, about the middle of the 16 rows.
    return Picture(IBeamRows, {3, 8});
}

} // namespace html
