/*
 * Sets up and drops the state that image code shares: screen depth, palette, placeholder pictures,
 * cursors and a pending stream. InitSharedGraphics settles ScreenDepth first, because the palette
 * is built only at depth 8. ClonePalette and the image loaders read that state, so initialisation
 * has to come before them.
 */
#include "html/images/shared_graphics.h"

#include "platform/gui/screen_metrics.h"

#include <array>

namespace html {

std::unique_ptr<plat::TPalette> BuildSharedPalette(plat::TCanvas& dc)
{
    const std::vector<plat::TPaletteEntry> system = plat::SystemPaletteFor(plat::GetDeviceCaps(dc, plat::BITSPIXEL));
    std::vector<plat::TPaletteEntry> entries(256);
    for (int i = 0; i < 10 && i < static_cast<int>(system.size()); ++i) {
        entries[i] = system[i];
        if (system.size() == 256)
            entries[246 + i] = system[246 + i];
    }
    constexpr std::array<uint8_t, 6> levels = {55, 115, 165, 205, 235, 255};
    // Slots 0 to 9 and 246 to 255 are kept for system colours. The cube without white gives 6 x 6
    // x 6 - 1 = 215 entries and the greys 21 more, so next ends at 246 and just fills the gap.
    int next = 10;
    for (uint8_t b : levels)
        for (uint8_t g : levels)
            for (uint8_t r : levels)
                if (r != 255 || g != 255 || b != 255)
                    entries[next++] = {r, g, b, 0};
    // The cube already holds 165, 205 and 235.
    for (int i = 1; i <= 24; ++i)
        if (i != 7 && i != 15 && i != 21) {
            // Runs from 135 to 250 in steps of 5; i = 7, 15 and 21 would repeat cube levels.
            const auto v = static_cast<uint8_t>(5 * i + 130);
            entries[next++] = {v, v, v, 0};
        }
    return plat::CreatePalette(std::move(entries));
}

std::unique_ptr<plat::TPalette> ClonePalette(const plat::TPalette* palette)
{
    // Above 8 bits no palette applies, so nullptr is a normal answer that callers must test for.
    if (ScreenDepth > 8 || !palette || palette->Entries.empty())
        return nullptr;
    std::vector<plat::TPaletteEntry> entries(palette->Entries.begin(),
                                             palette->Entries.begin() +
                                                 std::min<size_t>(palette->Entries.size(), plat::MaxPaletteEntries));
    return plat::CreatePalette(std::move(entries));
}

void InitSharedGraphics()
{
    auto screen = plat::CreateScreenCanvas();
    InitSharedGraphics(*screen);
}

void InitSharedGraphics(plat::TCanvas& dc)
{
    const int bits = plat::GetDeviceCaps(dc, plat::BITSPIXEL) * plat::GetDeviceCaps(dc, plat::PLANES);
    // Sorts depths into three classes: a monochrome device counts as 4, a 16-bit screen as 24.
    ScreenDepth = bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
    // Dropped first, so that a second call at another depth leaves no old palette.
    SharedPalette.reset();
    if (ScreenDepth == 8)
        SharedPalette = BuildSharedPalette(dc);

    NoImageBitmap = MakeNoImageBitmap();
    BrokenImageBitmap = MakeBrokenImageBitmap();
    BrokenImageMask = MakeBrokenImageMask();

    plat::RegisterCursor(crHandCursor, MakeHandCursor());
    plat::RegisterCursor(crIBeamCursor, MakeIBeamCursor());
    plat::RegisterCursor(crUpDownCursor, plat::CursorArt::PanUpDown);
    plat::RegisterCursor(crUpOnlyCursor, plat::CursorArt::PanUpOnly);
    plat::RegisterCursor(crDownOnlyCursor, plat::CursorArt::PanDownOnly);

    PendingImageStream = std::make_unique<plat::TMemoryStream>();
}

void FreeSharedGraphics()
{
    // ScreenDepth and the registered cursors stay as they are.
    SharedPalette.reset();
    NoImageBitmap.reset();
    BrokenImageBitmap.reset();
    BrokenImageMask.reset();
    PendingImageStream.reset();
}

} // namespace html
