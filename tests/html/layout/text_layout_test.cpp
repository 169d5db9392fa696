/*
 * Lays out paragraphs with fixed metrics, 8 pixels a byte and 21 pixels a line in the root's
 * style, and compares line breaks, heights, widths and float edges with numbers worked out by
 * hand. The makers return closures that fill and finish a section on a fixture; LayOutAt then sets
 * the cell's edges and runs the layout, and Lines turns the line records into a short string to
 * compare. Floats reach the layout through the fixture's indent manager, either placed there
 * beforehand or registered by the layout itself. Sections get FinishText before they are laid out
 * or measured.
 */
#include "html/layout/text_layout.h"

#include "html/doc/document_owner.h"
#include "html/forms/form_control.h"
#include "html/forms/form_control_list.h"
#include "html/layout/image_obj.h"
#include "html/layout/indent_manager.h"
#include "html/layout/text_section.h"
#include "html/parser/symbols.h"
#include "html/style/style_props.h"
#include "html/support/token_obj.h"
#include "platform/gui/controls.h"
#include "platform/gui/recording_canvas.h"
#include "platform/gui/screen_metrics.h"

#include "../support/attribute_lists.h"
#include "paint_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

using testing_support::AttributeList;

// A section that breaks nowhere, as preformatted text.
class PreSection : public TSection
{
public:
    using TSection::TSection;
    bool IsPreformatted() const override { return true; }
};

// Keeps the reported percentages in order, so a test can check both their values and how many
// came.
class ProgressRecorder : public TDocumentOwner
{
public:
    void ReportViewerProgress(int percent) override { Reports.push_back(percent); }
    std::vector<int> Reports;
};

using paint_test::Fixture;

// A paragraph of prop's style; preformatted when pre.
std::unique_ptr<TSection> Section(Fixture& f, TProperties& prop, TAttributeList* attributes = nullptr, bool pre = false)
{
    if (pre)
        return std::make_unique<PreSection>(&f.doc, attributes, prop, nullptr, nullptr, false);
    return std::make_unique<TSection>(&f.doc, attributes, prop, nullptr, nullptr, false);
}

// What one call of LayOut gives back: Flow is its return value, while MaxWidth and Curs are filled
// through its reference parameters. Curs goes in as 0, so afterwards it equals the number of
// positions the section took.
struct Laid
{
    int32_t Flow = 0, MaxWidth = 0, Curs = 0;
};
// The section laid out at y in a cell of width pixels whose float edges stand as the test left them.
Laid LayOutAt(Fixture& f, TSection& section, int32_t width, int32_t y = 0)
{
    // The edges and the width have to agree with the width handed to LayOut below. Floats a test
    // has added to the manager before this call still count in the layout that follows.
    f.imgr.SetEdges(0, width);
    f.imgr.Width = width;
    Laid r;
    r.Flow = section.LayOut(&f.canvas, 0, y, 0, 0, width, 0, f.imgr, r.MaxWidth, r.Curs);
    return r;
}

// The lines as text: "_" a blank, "^" a forced break, "#" an object, "+" a form control, "*" a byte of a double-byte
// character; a clearing line as <its height>. Behind a line's text: @indent, ~blanks/extra pixels of justification and
// gap above/gap below, where they are not 0.
std::string Lines(const TSection& section)
{
    std::string out;
    for (int i = 0; i < section.Lines->Count(); ++i) {
        const LineRec& line = *(*section.Lines)[i];
        if (i)
            out += '|';
        // A clearing line holds no characters, so its height stands in for its text, and the
        // indent, justification and gaps are skipped for it.
        if (line.CharCount == 0) {
            out += '<' + std::to_string(line.TextHeight) + '>';
            continue;
        }
        for (int32_t k = line.TextStart; k < line.TextStart + line.CharCount; ++k) {
            const char c = section.Text[k];
            // The section's own marker characters are tested before the high-byte test, so a
            // marker keeps its own sign whatever its byte value is.
            out += c == ' '                                ? '_'
                   : c == sectionchar::LineBreak           ? '^'
                   : c == sectionchar::Object              ? '#'
                   : c == sectionchar::FormControl         ? '+'
                   : static_cast<unsigned char>(c) >= 0x80 ? '*'
                                                           : c;
        }
        if (line.Indent)
            out += '@' + std::to_string(line.Indent);
        // Both numbers are written as soon as one of them is set. A line "aa bb " stretched by 20
        // pixels over one blank gives "~1/20".
        if (line.BlankCount || line.ExtraPixels)
            out += '~' + std::to_string(line.BlankCount) + '/' + std::to_string(line.ExtraPixels);
        if (line.GapAbove || line.GapBelow)
            out += ' ' + std::to_string(line.GapAbove) + '/' + std::to_string(line.GapBelow);
    }
    return out;
}

// Lines writes one "*" a byte, so one of these characters shows up as "**" and takes 16 pixels.
const std::string Kanji = "\x88\x9F"; // one double-byte character of code page 932
const std::string Br(1, sectionchar::LineBreak);

std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Builds a finished paragraph for a case.
using SectionMaker = std::function<std::unique_ptr<TSection>(Fixture&)>;

// One row of the break table. Flow is the height LayOut returns and Drawn the section's
// DrawnHeight, which is larger when a float hangs below the text: 21 and 51 for a float 30 high
// met in a line of 21.
struct BreakCase
{
    const char* Name;
    SectionMaker Build;
    int32_t Width;
    std::string Lines;
    int32_t Flow, Drawn, MaxWidth;
    // Floats already in the cell: a left float block of this width and height at the top.
    int32_t FloatWidth = 0, FloatHeight = 0;
};

// A paragraph of the root's style holding text.
SectionMaker Plain(std::string text)
{
    // The text is captured by value, because the closure is run long after the argument of the
    // maker is gone.
    return [text](Fixture& f) {
        auto s = Section(f, f.Root());
        f.Put(*s, text);
        s->FinishText();
        return s;
    };
}

// A paragraph of one style holding text.
SectionMaker StyledText(std::pair<const char*, const char*> decl, std::string text)
{
    return [decl, text](Fixture& f) {
        auto s = Section(f, f.Styled({decl}));
        f.Put(*s, text);
        s->FinishText();
        return s;
    };
}

// A paragraph whose first line is indented by the style's text-indent.
SectionMaker Indented(const char* indent, std::string text)
{
    return [indent, text](Fixture& f) {
        auto s =
            std::make_unique<TSection>(&f.doc, nullptr, f.Styled({{"text-indent", indent}}), nullptr, nullptr, true);
        f.Put(*s, text);
        s->FinishText();
        return s;
    };
}

// A paragraph of before, a left float 20 by 30 (26 wide with its spaces) and after.
SectionMaker WithLeftFloat(std::string before, std::string after)
{
    return [before, after](Fixture& f) {
        auto s = Section(f, f.Root());
        f.Put(*s, before);
        f.PutImage(*s, {{AlignSy, "left"}, {WidthSy, "20"}, {HeightSy, "30"}});
        f.Put(*s, after);
        s->FinishText();
        return s;
    };
}

// The paragraph that build makes, with break flag n everywhere, as text inside NOBR has it.
SectionMaker Unbreakable(SectionMaker build)
{
    // The flags are overwritten after the inner maker has called FinishText, so the layout sees
    // these and not the ones found from the text.
    return [build](Fixture& f) {
        auto s = build(f);
        // The fill stops one short of the end and leaves the last flag as it was. It needs at
        // least one flag to be there, as end() - 1 is taken without a test.
        std::fill(s->BreakFlags.begin(), s->BreakFlags.end() - 1, 'n');
        return s;
    };
}

// A paragraph whose CLEAR attribute has the given value. The attribute list lives only until the
// closure returns, so the section must have taken what it needs from it by then.
SectionMaker Clearing(std::string clear, std::string text)
{
    return [clear, text](Fixture& f) {
        auto attributes = AttributeList({{ClearSy, clear}});
        auto s = Section(f, f.Root(), attributes.get());
        f.Put(*s, text);
        s->FinishText();
        return s;
    };
}

// A paragraph in a double-byte character set. The set is applied to the style before the section
// is built from it, so the text's bytes are already paired into characters when they are measured
// and broken.
SectionMaker DoubleByte(std::string text)
{
    return [text](Fixture& f) {
        TProperties& prop = f.Styled({});
        prop.ApplyCharSet(128); // Shift-JIS
        auto s = Section(f, prop);
        f.Put(*s, text);
        s->FinishText();
        return s;
    };
}

// A paragraph of text, a text input of the given size, and more text.
SectionMaker WithControl(std::string before, int width, int height, std::string after = {})
{
    return [=](Fixture& f) {
        auto s = Section(f, f.Root());
        f.Put(*s, before);
        auto attributes = AttributeList({});
        // The control takes one source position like a character, hence the increment, so text put
        // after it goes on with the next one.
        TFormControlObj* control = s->PutFormControl(InputSy, f.doc, *attributes, nullptr, f.source++, f.Root());
        // The layout measures the window control, so its bounds are set before the section is
        // finished and laid out; with 40 by 30 the control asks for 40 pixels of the line and 30
        // of its height.
        control->WindowControl()->SetBounds(0, 0, width, height);
        f.Put(*s, after);
        s->FinishText();
        return s;
    };
}

// Each row builds its paragraph on a new fixture, adds a float block if it names one, and compares
// the line string and four numbers. At 8 pixels a byte a cell of 60 takes seven bytes: "aaa bbb"
// needs 56, the blank behind it may stick out, and "ccc" opens the second line, which makes a flow
// of 2 * 21 = 42.
TEST(TextLayout, BreaksLinesBetweenTheFloatEdges)
{
    // MaxWidth is the cell's width less the float's (100 - 30 = 70), unless something wider stands
    // in the line, such as twelve letters of 8 pixels, 96. A surplus height is shared above and
    // below: 30 - 21 = 9 gives 4/5. A control 30 high beside text leaves a gap of 9 above it;
    // alone in its line it has no text height, so the whole 30 is gap.
    const std::vector<BreakCase> cases = {
        {"one line", Plain("aaa bbb"), 200, "aaa_bbb", 21, 21, 200},
        {"after a blank, which stays on the line", Plain("aaa bbb ccc"), 60, "aaa_bbb_|ccc", 42, 42, 60},
        {"after a hyphen", Plain("aaa-bbbbbb"), 60, "aaa-|bbbbbb", 42, 42, 60},
        {"after a question mark", Plain("aa?bbbbbbb"), 60, "aa?|bbbbbbb", 42, 42, 60},
        {"an over-long word sticks out and widens the section", Plain("aa bbbbbbbbbbbb cc"), 60, "aa_|bbbbbbbbbbbb_|cc",
         63, 63, 96},
        {"a forced break ends the line; a lone one has its font's height", Plain("aaa" + Br + Br + "bbb"), 200,
         "aaa^|^|bbb", 63, 63, 200},
        {"NOBR text keeps its line", Unbreakable(Plain("aaa bbb ccc")), 60, "aaa_bbb_ccc", 21, 21, 88},
        {"preformatted text keeps its line",
         [](Fixture& f) {
             // The text is 11 * 8 = 88 wide, yet the expected MaxWidth stays at the cell's 60,
             // unlike the NOBR row above, where the overflow widens the section to 88.
             auto s = Section(f, f.Root(), nullptr, true);
             f.Put(*s, "aaa bbb ccc");
             s->FinishText();
             return s;
         },
         60, "aaa_bbb_ccc", 21, 21, 60},
        {"beside a full-width float a clearing line comes first", Plain("aaa bbb"), 100, "<50>|aaa_bbb", 71, 71, 0, 100,
         50},
        {"beside a narrower float the text is indented", Plain("aaa"), 100, "aaa@30", 21, 21, 70, 30, 50},
        {"a float at the line start stands beside it", WithLeftFloat("", "aaa"), 200, "#aaa@26", 21, 30, 200},
        {"a float met mid-line goes below the line", WithLeftFloat("aaa ", "bbb"), 200, "aaa_#bbb", 21, 51, 200},
        {"a float placed beside a word too long for the room left is placed once",
         Unbreakable(WithLeftFloat("", "bbbbbbbbbbbbbbbbbbbb")), 60, "#bbbbbbbbbbbbbbbbbbbb@26", 21, 30, 160},
        {"a control taller than the text raises its line", WithControl("aa", 40, 30), 200, "aa+ 9/0", 30, 30, 200},
        {"a control that does not fit starts the next line", WithControl("aaaaa ", 40, 30), 60, "aaaaa_|+ 30/0", 51, 51,
         60},
        {"a control wider than the cell widens the section", WithControl("", 100, 20, "aa"), 60, "+ 20/0|aa", 41, 41,
         100},
        {"the first line is indented", Indented("16px", "aaa bbb"), 60, "aaa_@16|bbb", 42, 42, 60},
        {"the first line is indented by a share of the width", Indented("50%", "aaa bbb"), 60, "aaa_@30|bbb", 42, 42,
         60},
        {"justified lines but the last are stretched", StyledText({"text-align", "justify"}, "aa bb cc dd"), 60,
         "aa_bb_~1/20|cc_dd", 42, 42, 60},
        {"centred lines", StyledText({"text-align", "center"}, "aa bb"), 60, "aa_bb@10", 21, 21, 60},
        {"right-aligned lines", StyledText({"text-align", "right"}, "aa bb"), 60, "aa_bb@20", 21, 21, 60},
        {"the odd pixel of a surplus line height goes below", StyledText({"line-height", "30px"}, "aaa"), 200,
         "aaa 4/5", 30, 30, 200},
        {"double-byte text breaks between characters", DoubleByte(Kanji + Kanji + Kanji + Kanji), 40, "****|****", 42,
         42, 40},
        {"double-byte text breaks before a double-byte character", DoubleByte("aaaa" + Kanji), 40, "aaaa|**", 42, 42,
         40},
        {"double-byte text breaks after a trail byte", DoubleByte(Kanji + "abcd"), 40, "**|abcd", 42, 42, 40},
        {"a long double-byte line is measured to its end", DoubleByte("a" + Repeated(Kanji, 80)), 1200,
         "a" + std::string(148, '*') + "|" + std::string(12, '*'), 42, 42, 1200},
        {"a later wider font is measured, not fitted blindly",
         [](Fixture& f) {
             // After "aaaa " 40 of the 80 pixels are left. Four letters of the first font would
             // take 32 and fit, but those of the second run are wider, so the fitting has to use
             // that run's own widths. The flow is 21 for the first line and 41 for the second.
             auto s = Section(f, f.Root());
             f.Put(*s, "aaaa ");
             s->StartFontRun(f.Styled({{"font-size", "24pt"}}));
             f.Put(*s, "bbbb");
             s->FinishText();
             return s;
         },
         80, "aaaa_|bbbb", 62, 62, 80},
        {"CLEAR=all moves the text below a float", Clearing("all", "aaa"), 100, "<40>|aaa", 61, 61, 70, 30, 40},
        {"CLEAR=all on an empty paragraph is as tall as the float", Clearing("all", ""), 100, "", 40, 40, 0, 30, 40},
        {"CLEAR=all with nothing to clear takes no height", Clearing("all", ""), 100, "", 0, 0, 0},
        {"CLEAR=none clears nothing", Clearing("none", "aaa"), 100, "aaa@30", 21, 21, 70, 30, 40},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new fixture for every row keeps the floats and styles of one row out of the next.
        Fixture f;
        auto section = c.Build(f);
        // A FloatWidth of 0 stands for no float. The block has to be in the manager before the
        // layout, which reads the edges as it goes down the cell.
        if (c.FloatWidth)
            f.imgr.AddFloatingBlock(0, c.FloatWidth, c.FloatHeight, TFloatingObj::AlignLeft);
        const Laid r = LayOutAt(f, *section, c.Width);
        EXPECT_EQ(Lines(*section), c.Lines);
        EXPECT_EQ(r.Flow, c.Flow);
        EXPECT_EQ(section->DrawnHeight, c.Drawn);
        EXPECT_EQ(r.MaxWidth, c.MaxWidth);
        // The cursor started at 0, so it has to come back advanced by exactly the section's
        // positions; the next section would begin there.
        EXPECT_EQ(r.Curs, section->PosCount);
    }
}

// The line runs from 100 to 121, and the float, 30 high, can only start under it, because the
// words before it already stand at the left edge.
TEST(TextLayout, FloatMetMidLineIsRegisteredBelowTheLine)
{
    Fixture f;
    auto s = WithLeftFloat("aaa ", "bbb")(f);
    LayOutAt(f, *s, 200, 100);
    // Beside the line nothing changed; from the line's bottom the float takes 20 + 3 + 3.
    EXPECT_EQ(f.imgr.LeftEdgeAt(120), 0);
    // The float's range includes its top row and leaves out its bottom one: 121 + 30 = 151 is free
    // again.
    EXPECT_EQ(f.imgr.LeftEdgeAt(121), 26);
    EXPECT_EQ(f.imgr.LeftEdgeAt(150), 26);
    EXPECT_EQ(f.imgr.LeftEdgeAt(151), 0);
    // The line's extent takes in the float hanging under it, 21 + 30. The section's drawn bottom
    // follows the extent, while its flow bottom stays at the line's end, so what comes next can
    // stand beside the float.
    EXPECT_EQ((*s->Lines)[0]->ExtentHeight, 51);
    EXPECT_EQ(s->DrawnBottom, 151);
    EXPECT_EQ(s->FlowBottom, 121);
}

// The line is tried beside the block first and then moved down, so the image in it is met more
// than once but must be registered a single time.
TEST(TextLayout, FloatMetMidLineIsRegisteredOnceWhenItsLineMovesBelowAFloat)
{
    Fixture f;
    // The eleven letters need 88 pixels: the block of 30 leaves 70 of the 100 beside it, while the
    // full 100 is free below its 40 rows. The line therefore runs from 40 to 61.
    auto s = Unbreakable(WithLeftFloat("a", "bbbbbbbbbb"))(f); // too long beside the float, not below it
    f.imgr.AddFloatingBlock(0, 30, 40, TFloatingObj::AlignLeft);
    LayOutAt(f, *s, 100);
    EXPECT_EQ(Lines(*s), "<40>|a#bbbbbbbbbb");
    // One edge is the block and one is the image. Registering the image again on the second try
    // would make three, and the count is asserted first because the next line reads entry 1.
    ASSERT_EQ(f.imgr.LeftEdges->Count(), 2);
    // The image's edge starts at the bottom of the line in its final place, 40 + 21, and not at
    // 21, where the line would have ended at first.
    EXPECT_EQ((*f.imgr.LeftEdges)[1]->EdgeTop, 61);
}

// The widths are asked for twice with the font's metrics changed in between, so the second answer
// tells whether the text was measured again.
TEST(TextLayout, WidthRangeIsAnsweredFromItsCacheWithoutImages)
{
    struct Case
    {
        // The longest word has 5 letters and the whole text 12 bytes, giving 40 and 96. The image
        // adds its 24 to the maximum: 96 + 24 = 120 at first, and 12 * 10 + 24 = 144 once the
        // bytes are wider.
        const char* Name;
        bool WithImage;
        int32_t Min, Max;           // at 8 pixels a byte
        int32_t MinLater, MaxLater; // asked again once every byte is 10 wide
    };
    const std::vector<Case> cases = {
        {"text only: the cache answers", false, 40, 96, 40, 96},
        {"an inline image: measured afresh", true, 40, 120, 50, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        auto s = Section(f, f.Root());
        f.Put(*s, "aaa bbbbb cc");
        if (c.WithImage)
            f.PutImage(*s, {{WidthSy, "24"}, {HeightSy, "24"}});
        s->FinishText();
        int32_t min = 0, max = 0;
        s->WidthRange(&f.canvas, min, max);
        EXPECT_EQ(min, c.Min);
        EXPECT_EQ(max, c.Max);
        // No layout or text change comes between the two questions, so a cached range stays valid
        // as far as the section can tell.
        f.provider->SetCustomizer([](const plat::TFont&, plat::TFixedMetrics& m) {
            std::fill(std::begin(m.Widths), std::end(m.Widths), 10);
        });
        s->WidthRange(&f.canvas, min, max);
        EXPECT_EQ(min, c.MinLater);
        EXPECT_EQ(max, c.MaxLater);
    }
}

// The minimum is the widest piece that cannot be broken and the maximum the widest line when only
// forced breaks end one. In "aaaa", break, "bb cc" these are 4 * 8 = 32 and 5 * 8 = 40.
TEST(TextLayout, WidthRangeTakesWordsAndLinesBetweenForcedBreaks)
{
    struct Case
    {
        std::string Text;
        int32_t Min, Max;
    };
    const std::vector<Case> cases = {
        {"well-known", 40, 80},          // the hyphen parts the words and counts for neither
        {"aaaa" + Br + "bb cc", 32, 40}, // the widest stretch between forced breaks
        {"a? bbb-cccc", 32, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Fixture f;
        auto s = Section(f, f.Root());
        f.Put(*s, c.Text);
        s->FinishText();
        int32_t min = 0, max = 0;
        s->WidthRange(&f.canvas, min, max);
        EXPECT_EQ(min, c.Min);
        EXPECT_EQ(max, c.Max);
    }
}

// A fixed indent is added to the first word and to the whole line: 24 + 20 = 44 exceeds the second
// word's 40, and 72 + 20 = 92. With a share of 50% the widths are doubled instead, since the text
// gets only half of the line: 24 becomes 48 and 72 becomes 144.
TEST(TextLayout, WidthRangeCountsTheFirstLineIndent)
{
    struct Case
    {
        const char* Indent;
        int32_t Min, Max; // of "aaa bbbbb": words of 24 and 40, the whole 72
    };
    const std::vector<Case> cases = {
        {"20px", 44, 92}, {"50%", 48, 144}, // the first line has half the width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Indent);
        Fixture f;
        auto s = Indented(c.Indent, "aaa bbbbb")(f);
        int32_t min = 0, max = 0;
        s->WidthRange(&f.canvas, min, max);
        EXPECT_EQ(min, c.Min);
        EXPECT_EQ(max, c.Max);
    }
}

// The float counts with its spaces, 50 + 3 + 3 = 56.
TEST(TextLayout, WidthRangeLetsFloatsBreakAndAddsTheirWidth)
{
    Fixture f;
    auto s = Section(f, f.Root());
    f.Put(*s, "aaa");
    f.PutImage(*s, {{AlignSy, "right"}, {WidthSy, "50"}, {HeightSy, "20"}});
    f.Put(*s, "bb");
    s->FinishText();
    std::fill(s->BreakFlags.begin(), s->BreakFlags.end() - 1, 'n'); // text that may not break
    int32_t min = 0, max = 0;
    s->WidthRange(&f.canvas, min, max);
    // WidthRange itself turns the flag at the float back to y, so the line may break there even in
    // text that is otherwise kept together. The y at the end is the entry the fill left out.
    EXPECT_EQ(s->BreakFlags, "nnnynny");
    EXPECT_EQ(max, 5 * 8 + 56);
    EXPECT_EQ(min, 56); // the float, wider than the words beside it
}

// A byte's class depends on the unbroken row of lead-set bytes right before it: an even number of
// them forms whole pairs and an odd number leaves one waiting for its trail byte. At offset 3 of
// four equal bytes three stand before, so the byte is a trail byte; an offset at the end of the
// text gives SingleByte.
TEST(TextLayout, ByteClassCountsLeadBytesBeforeTheOffset)
{
    const TLeadByteSet sjis = LeadByteSetFor(128);
    struct Case
    {
        std::string Text;
        int32_t Offset;
        int Class;
    };
    const std::vector<Case> cases = {
        {"a" + Kanji, 0, SingleByte},       {"a" + Kanji, 1, LeadByte},
        {"a" + Kanji, 2, TrailByte},        {"a" + Kanji, 3, SingleByte}, // the end of the text
        {"\x88\x88\x88\x88", 2, LeadByte}, // two lead-set bytes before: a pair ends there
        {"\x88\x88\x88\x88", 3, TrailByte},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Offset);
        EXPECT_EQ(ByteClass(c.Text, c.Offset, sjis), c.Class);
    }
}

TEST(TextLayout, CharClassStartsCountingAtTheFontRun)
{
    Fixture f;
    TProperties& prop = f.Styled({});
    prop.ApplyCharSet(128);
    auto s = Section(f, prop);
    // A lone lead byte closes the first run. If the count reached back over the run's start, it
    // would find one lead byte before offset 1 and call that one a trail byte.
    f.Put(*s, "\x88");
    s->StartFontRun(prop); // a new run: the byte before it does not pair with the one after
    f.Put(*s, Kanji);
    s->FinishText();
    EXPECT_EQ(s->CharClass(0), LeadByte);
    EXPECT_EQ(s->CharClass(1), LeadByte);
    EXPECT_EQ(s->CharClass(2), TrailByte);
}

// Both the pass number and the print flag decide whether a layout reports its progress.
TEST(TextLayout, ReportsProgressOncePerPassAndGivesTheFirstBaseline)
{
    Fixture f;
    ProgressRecorder viewer;
    f.doc.Viewer = &viewer;
    auto s = Plain("aaa")(f);
    f.doc.SectionCount = 100;
    f.doc.ProgressBase = 75;
    f.doc.LayoutPass = 1;
    int32_t baseline = 0;
    f.doc.BaselineRequest = &baseline;
    s->SerialNo = 50;

    LayOutAt(f, *s, 200, 10);
    LayOutAt(f, *s, 200, 10);
    // The section's share of the remaining 25 percent is cut to a whole number: 25 * 50 / 100 =
    // 12, so 87 is reported. The second layout in the same pass adds nothing.
    EXPECT_EQ(viewer.Reports, std::vector<int>{75 + 25 * 50 / 100});
    // The baseline lies the descent of 4 above the bottom of the first line, which starts at the
    // layout's y of 10.
    EXPECT_EQ(baseline, 10 + 21 - 4);

    // The pass number is new here, but a print copy stays silent, so the count remains 1.
    f.doc.LayoutPass = 2;
    f.doc.IsPrintCopy = true;
    LayOutAt(f, *s, 200, 10);
    EXPECT_EQ(viewer.Reports.size(), 1u);
}

TEST(TextLayout, ControlsStandAtTheirLinesYAndCountInRunWidths)
{
    Fixture f;
    auto s = WithControl("aaaaa ", 40, 30, "b")(f);
    // "aaaaa " takes 48 of the 60 pixels, so the control of 40 moves to the second line, whose top
    // is one text line of 21 below the start at 5.
    LayOutAt(f, *s, 60, 5);
    EXPECT_EQ(Lines(*s), "aaaaa_|+b 9/0");
    EXPECT_EQ((*s->FormControls)[0]->TopY, 5 + 21);
    // The three positions from 5 are the blank, the control and "b", so the control counts with
    // its own width and not as a character of the font.
    EXPECT_EQ(s->RunWidth(f.canvas, 5, false, 3), 8 + 40 + 8);
}

// The runs have two fonts, and only the last one is slanted, so its overhang is added once to the
// whole width.
TEST(TextLayout, RunWidthLeavesOutTrailingBreaksAndCountsOverhang)
{
    Fixture f;
    auto s = Section(f, f.Root());
    f.Put(*s, "aa ");
    s->StartFontRun(f.Styled({{"font-style", "italic"}}));
    f.Put(*s, "bb " + Br);
    s->FinishText(); // the blank before the break goes
    ASSERT_EQ(s->Text, "aa bb" + Br);
    // The italic font, 20 high, overhangs by 2.
    EXPECT_EQ(s->RunWidth(f.canvas, 0, false, 6), 6 * 8 + 2);
    // With the flag set the forced break at the end is left out, which takes 8 pixels off; without
    // it the break is measured like a character. The overhang is counted either way.
    EXPECT_EQ(s->RunWidth(f.canvas, 0, true, 6), 5 * 8 + 2);
    // Here the overhang is taken off the sum of the advances, so the result is 46 where RunWidth
    // gives 50 for the same six bytes.
    EXPECT_EQ(s->RunWidthLessOverhang(f.canvas, 0, 6), 6 * 8 - 2);
}

} // namespace
