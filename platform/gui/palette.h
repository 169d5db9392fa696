#pragma once
// Logical palettes as values. The screens we draw on have 24 bits per pixel, so selecting and realising a palette
// changes no pixel; palettes matter only as colour tables of bitmaps and for mapping pictures to fewer colours.
#include "platform/gui/colors.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

struct TPaletteEntry
{
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

inline TColor ColorOf(const TPaletteEntry& e)
{
    return RGB(e.peRed, e.peGreen, e.peBlue);
}
inline TPaletteEntry EntryOf(TColor color)
{
    return {static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>((color >> 8) & 0xFF),
            static_cast<uint8_t>((color >> 16) & 0xFF), 0};
}

// A palette handle's object: at most 256 entries.
struct TPalette
{
    std::vector<TPaletteEntry> Entries;
};

inline constexpr int MaxPaletteEntries = 256;

// CreatePalette: nullptr for an empty or oversized table.
std::unique_ptr<TPalette> CreatePalette(std::vector<TPaletteEntry> entries);
// Copies entries start .. start + count - 1 into out (which must hold count); returns how many were copied.
int GetPaletteEntries(const TPalette& palette, int start, int count, TPaletteEntry* out);

// The system palette of a palette device: the 20 static colours at 0..9 and 246..255, black between them. A device
// of 4 bits or fewer has just the 16 standard colours.
std::vector<TPaletteEntry> SystemPaletteFor(int bitsPerPixel);

// The index of the entry nearest to color (squared distance over red, green and blue; the first of equals).
int NearestPaletteIndex(const std::vector<TPaletteEntry>& entries, TColor color);

} // namespace plat
