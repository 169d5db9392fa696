/*
 * Checks how a font turns points into pixels and character sets into code pages, and how face
 * names lead to the faces that stand in for them. The TFont tests set one property and read the
 * others derived from it, or copy a whole font and compare. The face tests call free functions
 * that map a name, say whether it is installed and list the installed names; they depend on the
 * faces available when the tests run.
 */
#include "platform/core/codepage.h"
#include "platform/gui/font.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace plat;

TEST(Font, PointsConvertToPixelsAtNinetySixDpi)
{
    struct Case
    {
        int points, pixels;
    };
    // At 96 dots per inch a point is 96/72 pixels, rounded to the nearest: 8 points give 10.67 and
    // so 11, 10 points give 13.33 and so 13.
    const std::vector<Case> cases = {{8, 11}, {10, 13}, {12, 16}, {9, 12}, {14, 19}, {24, 32}, {36, 48}};
    for (const auto& c : cases) {
        EXPECT_EQ(PointsToPixels(c.points), c.pixels) << c.points;
        TFont font;
        font.SetSize(c.points);
        EXPECT_EQ(font.Height(), -c.pixels) << c.points;
        // The way back rounds as well: 11 pixels are 8.25 points and read as 8 again.
        EXPECT_EQ(font.Size(), c.points) << c.points;
    }
}

TEST(Font, StartsWithTheClassLibraryDefaults)
{
    TFont font;
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(font.Style(), 0);
    EXPECT_EQ(font.Color(), clWindowText);
    EXPECT_EQ(font.Charset(), ANSI_CHARSET); // DEFAULT_CHARSET reads as realised ANSI
    EXPECT_EQ(font.Pitch(), fpDefault);
}

TEST(Font, ReportsTheRequestedCharsetOnlyWhenItsPageDecodes)
{
    struct Case
    {
        int requested, realised, page;
    };
    // The last two rows are the fallback: a symbol or unknown character set is realised as 0 with
    // page 1252.
    const std::vector<Case> cases = {
        {DEFAULT_CHARSET, 0, 1252},
        {ANSI_CHARSET, 0, 1252},
        {SHIFTJIS_CHARSET, 128, 932},
        {HANGEUL_CHARSET, 129, 949},
        {GB2312_CHARSET, 134, 936},
        {CHINESEBIG5_CHARSET, 136, 950},
        {JOHAB_CHARSET, 130, 1361},
        {RUSSIAN_CHARSET, 204, 1251},
        {VIETNAMESE_CHARSET, 163, 1258},
        {SYMBOL_CHARSET, 0, 1252},
        {99, 0, 1252},
    };
    for (const auto& c : cases) {
        TFont font;
        font.SetCharset(c.requested);
        EXPECT_EQ(font.Charset(), c.realised) << c.requested;
        // The request survives the fallback: after SetCharset(99) this still gives 99 while
        // Charset gives 0.
        EXPECT_EQ(font.RequestedCharset(), c.requested);
        EXPECT_EQ(font.CodePage(), c.page) << c.requested;
    }
}

TEST(Font, AssignCopiesEveryFieldAndCountsAsAChange)
{
    TFont source;
    source.SetName("Arial");
    source.SetSize(12);
    source.SetStyle(fsBold | fsUnderline);
    source.SetColor(clRed);
    source.SetCharset(SHIFTJIS_CHARSET);
    source.SetPitch(fpFixed);

    TFont dest;
    // The version is compared only for being different; how far it moves is left open.
    const uint64_t before = dest.Version();
    dest.Assign(source);
    EXPECT_NE(dest.Version(), before);
    EXPECT_EQ(dest.Name(), "Arial");
    EXPECT_EQ(dest.Height(), -16);
    EXPECT_EQ(dest.Style(), fsBold | fsUnderline);
    EXPECT_EQ(dest.Color(), clRed);
    EXPECT_EQ(dest.Charset(), SHIFTJIS_CHARSET);
    EXPECT_EQ(dest.Pitch(), fpFixed);
    EXPECT_TRUE(dest.SameFace(source));

    dest.SetColor(clBlue);
    EXPECT_TRUE(dest.SameFace(source)); // the colour does not change the glyphs
    // Replaces the whole style, so bold and underline go as italic comes.
    dest.SetStyle(fsItalic);
    EXPECT_FALSE(dest.SameFace(source));
}

TEST(Font, PositiveHeightReadsAsNegativeSize)
{
    TFont font;
    font.SetHeight(16);
    // Size takes the opposite sign of the height: 16 pixels x 72/96 = 12 points, read as -12.
    EXPECT_EQ(font.Size(), -12);
}

TEST(FontFaces, WindowsFacesResolveToTheTableAndCountAsInstalled)
{
    struct Case
    {
        const char* name;
        const char* face;
    };
    // Some names appear twice in different case, since the lookup must not depend on it.
    const std::vector<Case> cases = {
        {"Times New Roman", "Liberation Serif"}, {"Arial", "Liberation Sans"}, {"Courier New", "Liberation Mono"},
        {"MS Sans Serif", "Liberation Sans"},    {"arial", "Liberation Sans"}, {"COURIER NEW", "Liberation Mono"},
        {"Verdana", "DejaVu Sans"},              {"tahoma", "DejaVu Sans"},    {"Georgia", "DejaVu Serif"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapFaceName(c.name), c.face) << c.name;
        EXPECT_TRUE(IsFontInstalled(c.name)) << c.name;
        EXPECT_TRUE(IsFontInstalled(c.face)) << c.face; // the faces themselves come from the project's font list
    }
    // An unknown name comes back unchanged, so the mapping alone does not tell whether a face is
    // installed.
    EXPECT_EQ(MapFaceName("Foo"), "Foo");
}

TEST(FontFaces, UnknownFacesAreNotInstalled)
{
    // "Times" and "Arial Black" are close to known names on purpose: a name must match as a whole,
    // not by its beginning.
    for (const char* name : {"Foo", "", "Lucida Handwriting", "Arial Black", "Times"})
        EXPECT_FALSE(IsFontInstalled(name)) << name;
    EXPECT_TRUE(IsFontInstalled("dejavu sans"));
}

TEST(FontFaces, AListOfUninstalledFacesYieldsNoFace)
{
    // What the engine's family resolution does with the installed test: the first installed name wins, and a list
    // of uninstalled names leaves the face empty.
    auto firstInstalled = [](const std::vector<std::string>& names) {
        auto it = std::find_if(names.begin(), names.end(), [](const std::string& n) { return IsFontInstalled(n); });
        return it == names.end() ? std::string() : *it;
    };
    EXPECT_EQ(firstInstalled({"Foo", "Bar", "Baz"}), "");
    EXPECT_EQ(firstInstalled({"Foo", "Arial"}), "Arial");
}

TEST(FontFaces, InstalledNamesHoldTheTableAndTheMachinesFaces)
{
    // The list holds both the names that are mapped, such as Arial, and the faces they lead to,
    // such as Liberation Sans's sister Liberation Serif.
    const std::vector<std::string> names = InstalledFontNames();
    auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    EXPECT_TRUE(has("Arial"));
    EXPECT_TRUE(has("Times New Roman"));
    EXPECT_TRUE(has("Liberation Serif"));
    EXPECT_TRUE(has("DejaVu Sans"));
    EXPECT_FALSE(has("Foo"));
}
