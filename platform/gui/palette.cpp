/*
 * Builds and reads colour tables and finds the closest colour in one. CreatePalette enforces the
 * size limits and takes over the table, which GetPaletteEntries then copies out in clipped ranges.
 * SystemPaletteFor and NearestPaletteIndex work on plain vectors instead, so a table can be
 * searched without a palette object.
 */
#include "platform/gui/palette.h"

#include <algorithm>
#include <array>

namespace plat {

namespace {

// The dark half of the 16 standard colours, which both system palettes start with.
constexpr std::array<TPaletteEntry, 8> DarkColors = {{
    {0, 0, 0, 0},
    {128, 0, 0, 0},
    {0, 128, 0, 0},
    {128, 128, 0, 0},
    {0, 0, 128, 0},
    {128, 0, 128, 0},
    {0, 128, 128, 0},
    {192, 192, 192, 0},
}};

constexpr std::array<TPaletteEntry, 8> BrightColors = {{
    {128, 128, 128, 0},
    {255, 0, 0, 0},
    {0, 255, 0, 0},
    {255, 255, 0, 0},
    {0, 0, 255, 0},
    {255, 0, 255, 0},
    {0, 255, 255, 0},
    {255, 255, 255, 0},
}};

} // namespace

std::unique_ptr<TPalette> CreatePalette(std::vector<TPaletteEntry> entries)
{
    if (entries.empty() || entries.size() > MaxPaletteEntries)
        return nullptr;
    auto palette = std::make_unique<TPalette>();
    palette->Entries = std::move(entries);
    return palette;
}

int GetPaletteEntries(const TPalette& palette, int start, int count, TPaletteEntry* out)
{
    const int size = static_cast<int>(palette.Entries.size());
    if (start < 0 || start >= size || count <= 0)
        return 0;
    // Comparing against size - start avoids the overflow that start + count could hit: of 256
    // entries, start 250 and count 10 give 6.
    const int n = std::min(count, size - start);
    std::copy_n(palette.Entries.begin() + start, n, out);
    return n;
}

std::vector<TPaletteEntry> SystemPaletteFor(int bitsPerPixel)
{
    std::vector<TPaletteEntry> entries;
    // The sixteen colours sit together here, so bright red is entry 9; in the 256-entry table
    // below it is entry 249.
    if (bitsPerPixel <= 4) {
        entries.assign(DarkColors.begin(), DarkColors.end());
        entries.insert(entries.end(), BrightColors.begin(), BrightColors.end());
        return entries;
    }
    entries.assign(256, TPaletteEntry{});
    std::copy(DarkColors.begin(), DarkColors.end(), entries.begin());
    entries[8] = {192, 220, 192, 0};
    entries[9] = {166, 202, 240, 0};
    entries[246] = {255, 251, 240, 0};
    entries[247] = {160, 160, 164, 0};
    std::copy(BrightColors.begin(), BrightColors.end(), entries.begin() + 248);
    return entries;
}

int NearestPaletteIndex(const std::vector<TPaletteEntry>& entries, TColor color)
{
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    int best = 0;
    // Larger than any real distance, which is at most 3 * 255 * 255 = 195075, so the first entry
    // always replaces it. An empty table leaves the result 0, which is then no valid index.
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int dr = entries[i].peRed - r, dg = entries[i].peGreen - g, db = entries[i].peBlue - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

} // namespace plat
