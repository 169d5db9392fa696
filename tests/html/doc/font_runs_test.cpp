/*
 * Checks how text runs measure their fonts, switch between link fonts and are found by position in
 * a list. The fixture installs fixed screen metrics, so heights and overhangs can be worked out by
 * hand whatever fonts the machine has. Link runs are built with one colour for each state, and the
 * colour of the current font then tells which variant was chosen. The list tests use the same runs
 * to check lookup, copying and the shift after a character is removed.
 */
#include "html/doc/font_runs.h"

#include "platform/gui/fixed_advances.h"
#include "platform/gui/screen_metrics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace html;

namespace {

// Screen metrics of known values: every font 16 + 4 pixels high with 1 pixel of external leading.
class FontRuns : public testing::Test
{
protected:
    static std::shared_ptr<plat::TFixedAdvanceProvider> Provider()
    {
        // The 7 is the character width, which comes back as MaxCharWidth below.
        plat::TFixedMetrics m(7);
        m.Ascent = 16;
        m.Descent = 4;
        m.ExternalLeading = 1;
        return std::make_shared<plat::TFixedAdvanceProvider>(m);
    }

    static std::unique_ptr<TMyFont> Font(int size, plat::TFontStyles style = 0, TColor color = 0)
    {
        auto font = std::make_unique<TMyFont>();
        font->SetSize(size);
        font->SetStyle(style);
        font->SetColor(color);
        return font;
    }

    // A link run whose four state fonts differ in colour: state n has colour n + 1.
    static std::unique_ptr<TFontObj> LinkRun(int32_t pos, int32_t linkId, int size = 10)
    {
        // The starting colour 0x99 belongs to none of the four states, so it shows that a run's
        // font has not been switched yet.
        auto run = std::make_unique<TFontObj>(nullptr, pos, Font(size, 0, 0x99));
        // Has to come before the loop, which writes into the LinkFonts it provides.
        run->EnsureLinkFonts();
        for (int state = 0; state < 4; ++state) {
            TFontInfo& info = run->LinkFonts->Infos[state];
            info.FontName = "Arial";
            info.FontSize = size;
            info.FontColor = static_cast<TColor>(state + 1);
        }
        // The URL is the same for all link runs, so the link id alone can tell neighbouring links
        // apart.
        run->UrlTarget.Url = "same.htm";
        run->UrlTarget.LinkId = linkId;
        return run;
    }

    // As a member of the fixture it is in place before a test body makes its first run, which is
    // when the run measures its font.
    plat::TScreenProviderScope scope_{Provider()};
};

} // namespace

TEST_F(FontRuns, MetricsComeFromTheScreenAndItalicAddsATenthOfTheHeight)
{
    TFontObj italic(nullptr, 0, Font(12, plat::fsItalic));
    EXPECT_EQ(italic.FontHeight, 20);
    EXPECT_EQ(italic.LineHeight, 21);
    EXPECT_EQ(italic.Descent, 4);
    EXPECT_EQ(italic.MaxCharWidth, 7);
    EXPECT_EQ(italic.Overhang, 2);
    int32_t descent = 0;
    EXPECT_EQ(italic.LineHeightAndDescent(descent), 21);
    EXPECT_EQ(descent, 4);

    TFontObj upright(nullptr, 0, Font(12, plat::fsBold));
    EXPECT_EQ(upright.Overhang, 0);
    // A new font is measured again in the same run, so the overhang goes from 0 to 2.
    upright.TakeFont(Font(12, plat::fsItalic | plat::fsBold));
    EXPECT_EQ(upright.Overhang, 2);
}

TEST_F(FontRuns, LinkStateChoosesTheVariant)
{
    struct Step
    {
        bool Visited; // false: the step marks hover
        bool Value;
        TColor Color;
    };
    // The steps build on each other in one run. Visited counts 1 and hover 2 towards the state,
    // and the colour is one more: visited with hover is state 3 and colour 4, and after visited is
    // taken back state 2 with colour 3 is left.
    const std::vector<Step> steps = {
        {true, true, 2},   // visited
        {false, true, 4},  // visited and hover
        {true, false, 3},  // hover
        {false, false, 1}, // link
        {false, true, 3},  // hover
    };
    auto run = LinkRun(0, 1);
    for (const Step& s : steps) {
        if (s.Visited)
            run->MarkVisited(s.Value);
        else
            run->MarkHover(s.Value);
        EXPECT_EQ(run->TheFont->Color(), s.Color) << (s.Visited ? "visited " : "hover ") << s.Value;
        EXPECT_EQ(run->TheFont->Name(), "Arial");
    }
}

TEST_F(FontRuns, MarkingTheSameStateAgainDoesNothing)
{
    auto run = LinkRun(0, 1);
    run->MarkVisited(true);
    // Colour 0x55 is put in by hand as a marker; choosing the variant again would overwrite it
    // with 2.
    run->TheFont->SetColor(0x55);
    run->MarkVisited(true);
    EXPECT_EQ(run->TheFont->Color(), 0x55u);
    run->MarkHover(false);
    EXPECT_EQ(run->TheFont->Color(), 0x55u);
}

TEST_F(FontRuns, LinkHoverCoversEveryRunOfTheLinkAndStopsAtTheNeighbours)
{
    // One link split into three runs by font changes, between two other links to the same URL.
    std::vector<std::unique_ptr<TFontObj>> runs;
    runs.push_back(LinkRun(0, 20));
    runs.push_back(LinkRun(4, 21, 10));
    runs.push_back(LinkRun(6, 21, 14));
    runs.push_back(LinkRun(9, 21, 8));
    runs.push_back(LinkRun(12, 22));
    // The vector owns the runs and this list just points to them, in the order of their positions,
    // which the walk to the neighbours relies on.
    TPointerList<TFontObj> links;
    for (auto& r : runs)
        links.push_back(r.get());

    // Starts from the middle run of link 21, so the walk has to go both ways and stop at ids 20
    // and 22.
    runs[2]->MarkLinkHover(links, true);
    const std::vector<bool> hover = {false, true, true, true, false};
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i]->Hover, hover[i]) << i;
        // Colour 3 is hover without visited. The neighbours still show 0x99, so their fonts were
        // not touched at all.
        EXPECT_EQ(runs[i]->TheFont->Color(), hover[i] ? 3u : 0x99u) << i;
    }
    EXPECT_EQ(runs[2]->TheFont->Size(), 14); // each run keeps its own size

    // Starts from the last run of the link this time, so the first two are reached by going
    // backwards.
    runs[3]->MarkLinkHover(links, false);
    for (size_t i = 0; i < runs.size(); ++i)
        EXPECT_FALSE(runs[i]->Hover) << i;

    // A run that is not in the list changes only itself.
    auto lone = LinkRun(0, 21);
    // Its link id is 21 as well, yet the listed runs stay as they are: matching ids do not count
    // unless the run itself is in the list.
    lone->MarkLinkHover(links, true);
    EXPECT_TRUE(lone->Hover);
    EXPECT_FALSE(runs[2]->Hover);
}

TEST_F(FontRuns, PrintCopyOfVisitedLinkUsesTheNormalLinkFont)
{
    auto run = LinkRun(7, 30);
    run->Shift = 2;
    run->Title = "tip";
    run->UrlTarget.Target = "main";
    // Together with the hover mark this puts the source in state 3, colour 4. The copy must still
    // come out in colour 1, that of a plain link, as the states belong to the screen.
    run->MarkVisited(true);
    run->MarkHover(true);

    const TFontObj copy(nullptr, *run);
    EXPECT_EQ(copy.TheFont->Color(), 1u);
    EXPECT_EQ(copy.LinkFonts, nullptr);
    EXPECT_FALSE(copy.Visited);
    EXPECT_FALSE(copy.Hover);
    EXPECT_EQ(copy.Title, "");
    EXPECT_EQ(copy.Pos, 7);
    EXPECT_EQ(copy.Shift, 2);
    EXPECT_EQ(copy.UrlTarget.Url, "same.htm");
    EXPECT_EQ(copy.UrlTarget.Target, "main");
    EXPECT_EQ(copy.UrlTarget.LinkId, 30);
    EXPECT_EQ(copy.FontHeight, 20);
}

TEST_F(FontRuns, ListFindsTheRunThatHoldsAPosition)
{
    // A run holds the positions from its own start up to the next run's start: 0 to 4, 5 to 8, and
    // from 9 on without an end.
    TFontList list;
    list.Add(std::make_unique<TFontObj>(nullptr, 0, Font(8)));
    list.Add(std::make_unique<TFontObj>(nullptr, 5, Font(10, plat::fsItalic)));
    list.Add(std::make_unique<TFontObj>(nullptr, 9, Font(12)));
    struct Case
    {
        int32_t Pos;
        int Size;
        int32_t Overhang;
        int32_t CharsToNext; // in a text of 12 characters
    };
    // The last number is the next run's start less the position, so 4 gives 5 - 4 = 1. In the last
    // run the text length stands in for the next start: 11 gives 12 - 11 = 1, and 40 gives 12 - 40
    // = -28, which is not cut to zero.
    const std::vector<Case> cases = {
        {0, 8, 0, 5}, {4, 8, 0, 1}, {5, 10, 2, 4}, {8, 10, 2, 1}, {9, 12, 0, 3}, {11, 12, 0, 1}, {40, 12, 0, -28},
    };
    for (const Case& c : cases) {
        // Starts at a value no run has, so an overhang that is not written would show.
        int32_t overhang = -1;
        TMyFont* font = list.FontAt(c.Pos, overhang);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Size(), c.Size) << c.Pos;
        EXPECT_EQ(overhang, c.Overhang) << c.Pos;
        EXPECT_EQ(list.CharsToNextFont(c.Pos, 12), c.CharsToNext) << c.Pos;
    }
    int index = -1;
    EXPECT_EQ(list.FontObjAt(5, index), list[1]);
    EXPECT_EQ(index, 1);

    const TFontList copy(nullptr, list);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy[2]->Pos, 9);
    EXPECT_EQ(copy[1]->TheFont->Style(), plat::fsItalic);
}

TEST_F(FontRuns, RemovedCharacterShiftsLaterRunsAndTheLaterOfTwoRunsAtOnePlaceWins)
{
    TFontList list;
    list.Add(std::make_unique<TFontObj>(nullptr, 0, Font(8)));
    list.Add(LinkRun(3, 40, 9));
    list.Add(LinkRun(4, 40, 11));
    list.Add(std::make_unique<TFontObj>(nullptr, 8, Font(12)));
    // Kept as a pointer because the run moves from index 2 to index 1 in the call.
    TFontObj* later = list[2];
    TDocState doc;
    doc.LinkFontList = std::make_unique<TPointerList<TFontObj>>(TPointerList<TFontObj>{list[1], list[2]});
    doc.HoverLink = list[1];

    // Starts after 3 go down by one, so 4 becomes 3 and 8 becomes 7. Two runs then start at 3 and
    // the earlier one goes. The document points to it from its link list and its hover link, and
    // both must let go of it or they would be left dangling.
    list.ShiftPositionsAfter(3, doc);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0]->Pos, 0);
    EXPECT_EQ(list[1], later);
    EXPECT_EQ(list[1]->Pos, 3);
    EXPECT_EQ(list[2]->Pos, 7);
    EXPECT_EQ(*doc.LinkFontList, TPointerList<TFontObj>{later});
    EXPECT_EQ(doc.HoverLink, nullptr);

    // A removal behind every run start moves nothing.
    list.ShiftPositionsAfter(20, doc);
    EXPECT_EQ(list[2]->Pos, 7);
}
