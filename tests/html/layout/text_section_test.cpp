/*
 * Tests how a text section takes in tokens, images, panels, form controls and link or font runs,
 * and what finishing then makes of them. A small bracket notation stands for the special
 * characters, so input and expected text can be compared as plain strings. The shared builder
 * supplies a style stack, a document and a running source index; a test fills a section through
 * it, finishes the section or hands it to a cell, and then reads the fields back. Most
 * expectations exist in parallel, since text, break flags, run starts, object places and source
 * indices must stay in step when characters go. Later tests cover the document's link and id
 * lists, the cell's choice to keep or drop a section, and the copy made for printing.
 */
#include "html/layout/text_section.h"

#include "html/doc/build_state.h"
#include "html/doc/document_state.h"
#include "html/doc/id_names.h"
#include "html/forms/button_control.h"
#include "html/forms/check_controls.h"
#include "html/forms/edit_control.h"
#include "html/forms/form_control.h"
#include "html/forms/form_control_list.h"
#include "html/forms/image_control.h"
#include "html/forms/list_controls.h"
#include "html/forms/text_area_control.h"
#include "html/layout/cell.h"
#include "html/layout/image_obj.h"
#include "html/layout/panel_obj.h"
#include "html/layout/small_sections.h"
#include "html/parser/symbols.h"
#include "html/style/style_props.h"
#include "html/support/token_obj.h"
#include "html/support/url_target.h"
#include "platform/gui/font.h"
#include "platform/gui/recording_canvas.h"

#include "../style/style_fixture.h"
#include "../support/attribute_lists.h"
#include "probe_section.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

using namespace html;

namespace {

using testing_support::AttributeList;

// Texts in tests are written readably: "_" a blank, and [C] [I] [K] [BR] [SH] for a form control's place, an
// object's place, a kept blank, a forced break and a soft hyphen.
struct Notation
{
    // Also the form in which failures are printed, since Written() maps bytes back to it.
    std::string_view Written;
    char Byte;
};
// Bytes() takes the first entry that fits, which is unambiguous because no notation here is the
// start of another. A new entry must keep that, and needs a byte of its own for Written() to be
// its reverse.
const std::vector<Notation> Notations = {{"_", ' '},
                                         {"[C]", sectionchar::FormControl},
                                         {"[I]", sectionchar::Object},
                                         {"[K]", sectionchar::KeptBlank},
                                         {"[BR]", sectionchar::LineBreak},
                                         {"[SH]", sectionchar::SoftHyphen}};

// Reads from the left and consumes a whole notation at a time, so "x_[BR]_y" becomes five bytes:
// x, blank, break, blank, y.
std::string Bytes(std::string_view written)
{
    std::string out;
    while (!written.empty()) {
        bool matched = false;
        for (const Notation& n : Notations)
            if (written.starts_with(n.Written)) {
                out += n.Byte;
                written.remove_prefix(n.Written.size());
                matched = true;
                break;
            }
        // Whatever fits no notation is copied as it stands, one byte at a time, so every pass
        // shortens the input and the loop ends.
        if (!matched) {
            out += written.front();
            written.remove_prefix(1);
        }
    }
    return out;
}

// The reverse of Bytes(), for comparing a section's text. A kept blank that finishing has turned
// into an ordinary blank shows as "_", no longer as "[K]".
std::string Written(std::string_view bytes)
{
    std::string out;
    for (char c : bytes) {
        // The view points at the loop variable, so it must be appended before this pass ends.
        std::string_view shown(&c, 1);
        for (const Notation& n : Notations)
            if (n.Byte == c)
                shown = n.Written;
        out += shown;
    }
    return out;
}

// Styles, a document with every list, and a running source index for the text that sections take.
struct Builder
{
    // Tests declare the Builder before their sections, so the styles and the document outlive the
    // sections that refer to them.
    style_test::StyleDoc style;
    zel_test::TestDocument doc;
    TBuildState build;
    // Starts away from 0 so that a source index can't be mistaken for a text position in an
    // expectation.
    int32_t source = 100;

    // From now on the document is being parsed, with the style stack as the parse's.
    void Parsing()
    {
        // Both pointers lead into this Builder, which therefore has to stay where it is while the
        // document uses them. Tests that skip this call run with no parse state.
        build.PropStack = &style.stack;
        doc.BuildState = &build;
    }

    // The bottom level, whatever has been pushed above it since.
    TProperties& Root() { return style.stack.LevelAt(0); }

    std::unique_ptr<TSection> Section(TAttributeList* attributes = nullptr, const TUrlTarget* url = nullptr,
                                      bool indent = false)
    {
        return Section(Root(), attributes, url, indent);
    }
    // No cell is passed on; tests that need one in the constructor create the section themselves.
    std::unique_ptr<TSection> Section(TProperties& prop, TAttributeList* attributes = nullptr,
                                      const TUrlTarget* url = nullptr, bool indent = false)
    {
        return std::make_unique<TSection>(&doc, attributes, prop, url, nullptr, indent);
    }

    // The written text as one token, each character at the next source index.
    void Put(TSection& section, std::string_view written)
    {
        // One PutToken call for the whole text matters to the capacity tests, because the source
        // indices grow per token and not per character.
        TokenObj token;
        for (char c : Bytes(written))
            token.Append(c, source++);
        section.PutToken(token);
    }

    // Uses up a source index even when the control leaves no character. After "a" at 100, a hidden
    // input takes 101, so the next text starts at 102.
    TFormControlObj* Control(TSection& section, THtmlSymbol sy, std::vector<testing_support::AttrSpec> specs,
                             TCellBasic* cell = nullptr)
    {
        // The attribute list lives only for this call, so a test can't reach it through the
        // control afterwards.
        auto attributes = AttributeList(specs);
        return section.PutFormControl(sy, doc, *attributes, cell, source++, Root());
    }
};

// Start positions joined by commas, such as "0,3"; a run reaches up to the start of the next one.
std::string RunStarts(const TSection& section)
{
    std::string out;
    for (int i = 0; i < section.Fonts->Count(); ++i)
        out += (i ? "," : "") + std::to_string((*section.Fonts)[i]->Pos);
    return out;
}

std::string ObjectPositions(const TSection& section)
{
    std::string out;
    for (int i = 0; i < section.Images->Count(); ++i)
        out += (i ? "," : "") + std::to_string((*section.Images)[i]->TextPos);
    return out;
}

// "position:source index" for each index run.
std::string IndexRuns(const TSection& section)
{
    std::string out;
    // Keeps a section that has no list at all apart from one whose list is empty, which would give
    // "".
    if (!section.IndexRuns)
        return "none";
    // A new run starts where the source index stops rising in step with the position. Within a run
    // the index is SourceIndex plus the distance from DocPos: with "0:11,2:20", position 3 comes
    // from 21.
    for (int i = 0; i < section.IndexRuns->Count(); ++i) {
        const IndexObj* run = section.IndexRun(i);
        out += (i ? "," : "") + std::to_string(run->DocPos) + ":" + std::to_string(run->SourceIndex);
    }
    return out;
}

// What a case of the finishing table puts into its section.
using Steps = std::function<void(Builder&, TSection&)>;

// The text is captured by value because the step runs long after the table entry was built.
Steps Text(std::string written)
{
    return [written](Builder& b, TSection& s) { b.Put(s, written); };
}

// before, an image (ALIGN as given, none when empty), after.
Steps AroundImage(std::string before, std::string align, std::string after)
{
    // The order of the calls fixes the source indices: with "a_" before it the image gets 102 and
    // the text after it starts at 103.
    return [=](Builder& b, TSection& s) {
        b.Put(s, before);
        std::vector<testing_support::AttrSpec> specs = {{SrcSy, "f.gif"}};
        if (!align.empty())
            specs.push_back({AlignSy, align});
        auto attributes = AttributeList(specs);
        s.PutImage(*attributes, nullptr, b.source++);
        b.Put(s, after);
    };
}

// The written pieces, each after the first in a font run of its own tag ("" for no text, so runs pile up).
Steps InRuns(std::vector<std::pair<std::string, std::string>> pieces)
{
    // An empty tag goes on in the current run. Levels pushed here are not popped, so each later
    // tag is nested in the ones before it.
    return [pieces](Builder& b, TSection& s) {
        for (const auto& [tag, written] : pieces) {
            if (!tag.empty())
                s.StartFontRun(b.style.Push(tag));
            b.Put(s, written);
        }
    };
}

// Every case builds a section, finishes it and compares all the parallel records at once, because
// a character dropped from one but not from the others would shift everything behind it.
TEST(TextSection, FinishingCompressesBlanksAndResolvesSpecialCharacters)
{
    enum Kind { Plain, DoubleByte, Preformatted };
    struct Case
    {
        const char* what;
        Kind kind;
        Steps build;
        std::string text;  // written
        // The trailing flag makes this one longer than the finished text: "a_b_" goes with
        // "yyyyy".
        std::string flags; // one per character and the trailing y
        std::string runs;  // font run starts
        std::string objects;
        std::string sources;  // index runs, "position:source index"
        int32_t capacity = 0; // of the source indices as built; 0: not asked
    };
    // The first case in numbers: "_a__b_" takes the indices 100 to 105. The leading blank (100)
    // and the second of the double blank (103) go, leaving a 101, blank 102, b 104 and blank 105.
    // The index therefore jumps at position 2, which gives "0:101,2:104".
    const std::vector<Case> cases = {
        {"leading blank goes, double blank halves, trailing blank stays", Plain, Text("_a__b_"), "a_b_", "yyyyy", "0",
         "", "0:101,2:104"},
        {"a kept blank beside an ordinary one: both stay, the kept one never breaks", Plain, Text("a_[K]b"), "a__b",
         "yynyy", "0", "", "0:100"},
        {"of two blanks the one that may break stays", Plain,
         [](Builder& b, TSection& s) {
             b.Put(s, "a__b");
             // Marks the first blank as unbreakable by hand. Of two equal blanks the first would
             // stay; here the second, from index 102, must survive, hence "1:102" in the expected
             // sources.
             s.BreakFlags[1] = 'n';
         },
         "a_b", "yyyy", "0", "", "0:100,1:102"},
        {"blanks around a forced break go", Plain, Text("x_[BR]_y"), "x[BR]y", "yyyy", "0", "", "0:100,1:102,2:104"},
        {"the blank after a left float goes", Plain, AroundImage("a_", "left", "_b"), "a_[I]b", "yyyyy", "0", "2",
         "0:100,3:104"},
        {"the blank after an inline image stays", Plain, AroundImage("a_", "", "_b"), "a_[I]_b", "yyyyyy", "0", "2",
         "0:100"},
        {"a float at the start loses its blank once the leading blanks are gone", Plain,
         AroundImage("__", "right", "_b"), "[I]b", "yyy", "0", "0", "0:102,1:104"},
        {"a float that ends a text shortened before it keeps its place", Plain, AroundImage("a__", "left", ""), "a_[I]",
         "yyyy", "0", "2", "0:100,2:103"},
        {"soft hyphens vanish from single-byte text", Plain, Text("co[SH]op"), "coop", "yyyyy", "0", "", "0:100,2:103"},
        {"soft hyphens stay in double-byte text", DoubleByte, Text("co[SH]op"), "co[SH]op", "yyyyyy", "0", "", "0:100"},
        {"preformatted text never breaks", Preformatted, Text("a_b"), "a_b", "nnny", "0", "", "0:100"},
        {"text inside NOBR never breaks; its blank gives way to the ordinary one after it", Plain,
         [](Builder& b, TSection& s) {
             // Without a parse state the NoBreak flag below would have no effect.
             b.Parsing();
             b.build.NoBreak = true;
             b.Put(s, "a_");
             // The flag counts at the moment a token is put, not at finishing: "a_" keeps its 'n'
             // flags although the flag is off again when the text is finished.
             b.build.NoBreak = false;
             b.Put(s, "_b");
         },
         "a_b", "nyyy", "0", "", "0:100,1:102"},
        {"a hidden input adds nothing, a text input its place", Plain,
         [](Builder& b, TSection& s) {
             b.Put(s, "a");
             b.Control(s, InputSy, {{TypeSy, "hidden"}});
             b.Put(s, "b");
             b.Control(s, InputSy, {{TypeSy, "text"}});
         },
         "ab[C]", "yyyy", "0", "", "0:100,1:102"},
        {"two font changes with no text between leave one run", Plain, InRuns({{"", "a"}, {"b", ""}, {"i", "b"}}), "ab",
         "yyy", "0,1", "", "0:100"},
        {"a removed blank that makes two runs start together leaves the later run", Plain,
         InRuns({{"", "_"}, {"b", "a"}}), "a", "yy", "0", "", "0:101"},
        {"a removed blank inside a run leaves the runs after it in place", Plain, InRuns({{"", "a__"}, {"b", "b"}}),
         "a_b", "yyyy", "0,2", "", "0:100,2:103"},
        {"a second token that fills the source indices exactly still grows them", Plain,
         InRuns({{"", "abc"}, {"", std::string(500, 'x')}}), "abc" + std::string(500, 'x'), std::string(504, 'y'), "0",
         "", "0:100", 1003},
    };
    for (const Case& c : cases) {
        Builder b;
        TProperties* prop = &b.Root();
        // The character set has to be on the style before the section is created from it. It
        // decides whether the soft hyphen byte is removed or left alone.
        if (c.kind == DoubleByte) {
            prop = &b.style.Push("span");
            prop->ApplyCharSet(plat::SHIFTJIS_CHARSET);
        }
        std::unique_ptr<TSection> s =
            c.kind == Preformatted ? std::make_unique<TPreformatted>(&b.doc, nullptr, *prop, nullptr, nullptr, false)
                                   : b.Section(*prop);
        c.build(b, *s);
        // Must come after all the steps: the trailing flag, the index runs and the removal of
        // blanks are checked as results of this call.
        s->FinishText();
        EXPECT_EQ(Written(s->Text), c.text) << c.what;
        EXPECT_EQ(s->BreakFlags, c.flags) << c.what;
        EXPECT_EQ(RunStarts(*s), c.runs) << c.what;
        EXPECT_EQ(ObjectPositions(*s), c.objects) << c.what;
        EXPECT_EQ(IndexRuns(*s), c.sources) << c.what;
        if (c.capacity) {
            EXPECT_EQ(s->IndexCapacity, c.capacity) << c.what;
        }
        EXPECT_EQ(s->PosCount, static_cast<int32_t>(s->Text.size())) << c.what;
        // TextChars is a bare pointer into Text, so it has to be set again whenever the string's
        // buffer may have moved.
        EXPECT_EQ(s->TextChars, s->Text.data()) << c.what;
        // Finishing trades the index per character for the index runs, so code that needs single
        // source indices has to run before it.
        EXPECT_FALSE(s->HoldsSourceIndices()) << c.what;
    }
}

// The blank's run starts at 0 and the bold one at 1. Once the leading blank is gone both start at
// 0, and the surviving run must be the one whose font applies to "a".
TEST(TextSection, LaterFontGovernsWhenRunsMerge)
{
    Builder b;
    auto s = b.Section();
    b.Put(*s, "_");
    TProperties& bold = b.style.Push("b");
    s->StartFontRun(bold);
    b.Put(*s, "a");
    s->FinishText();
    // Stops the test if the count is off, since the next line relies on there being a first run.
    ASSERT_EQ(s->Fonts->Count(), 1);
    EXPECT_TRUE(s->Fonts->First()->TheFont->Style() & plat::fsBold);
}

// Two tokens with a gap in the source between them, plus a removed blank inside the second, give
// both reasons for a new run.
TEST(TextSection, IndexRunsFollowTheSourceIndices)
{
    Builder b;
    auto s = b.Section();
    b.source = 10;
    b.Put(*s, "_ab"); // 10 11 12; the blank goes
    b.source = 20;
    b.Put(*s, "cd__e"); // 20 21 22 23 24; the second blank goes
    s->FinishText();
    // What remains is a 11, b 12, c 20, d 21, blank 22 and e 24, so new runs begin at position 2
    // (12 to 20) and at position 5 (22 to 24).
    EXPECT_EQ(Written(s->Text), "abcd_e");
    EXPECT_EQ(IndexRuns(*s), "0:11,2:20,5:24");
}

TEST(TextSection, TokensGrowTheSourceIndicesAheadOfNeed)
{
    Builder b;
    auto s = b.Section();
    b.Put(*s, "abc");
    // Three characters plus 500 spare places.
    EXPECT_EQ(s->IndexCapacity, 503);
    // 500 more characters fill the array exactly: it still grows, by 500 beyond the new length.
    b.Put(*s, std::string(500, 'x'));
    EXPECT_EQ(s->IndexCapacity, 1003);
    EXPECT_EQ(s->PosCount, 503);
    // The first and last entries show that growing kept the old indices and that the new ones
    // follow on: 100 + 502 = 602.
    EXPECT_EQ((*s->SourceIndices)[0], 100);
    EXPECT_EQ((*s->SourceIndices)[502], 602);
    // Reserve only grows.
    s->Reserve(10);
    EXPECT_EQ(s->IndexCapacity, 1003);
    // Reserve takes the requested size as it is; the 500 spare places come from putting tokens.
    s->Reserve(2000);
    EXPECT_EQ(s->IndexCapacity, 2000);
    EXPECT_EQ((*s->SourceIndices)[502], 602);
    // An empty token adds nothing.
    TokenObj empty;
    s->PutToken(empty);
    EXPECT_EQ(s->PosCount, 503);
}

// Checks the removal alone, on an unfinished section, so that nothing else changes the text or the
// runs.
TEST(TextSection, RemovingACharacterMovesWhatFollows)
{
    Builder b;
    auto s = b.Section();
    b.Put(*s, "ab");
    auto attributes = AttributeList({{SrcSy, "f.gif"}});
    s->PutImage(*attributes, nullptr, b.source++);
    s->StartFontRun(b.style.Push("b"));
    b.Put(*s, "cd");
    // RemoveChar counts from 1, unlike the positions in runs and objects. Removing number 2 takes
    // out index 101, moves the image from 2 to 1 and the bold run from 3 to 2.
    s->RemoveChar(2); // the b
    EXPECT_EQ(Written(s->Text), "a[I]cd");
    // Four flags for four characters: the trailing one is added by finishing, which has not
    // happened here.
    EXPECT_EQ(s->BreakFlags, "yyyy");
    EXPECT_EQ(ObjectPositions(*s), "1");
    EXPECT_EQ(RunStarts(*s), "0,2");
    EXPECT_EQ((*s->SourceIndices)[1], 102);
    // With four characters left the valid numbers are 1 to 4, so 0 and 9 lie just before and well
    // beyond the text.
    s->RemoveChar(0); // outside the text: nothing
    s->RemoveChar(9);
    EXPECT_EQ(Written(s->Text), "a[I]cd");
}

// The number is given when a section is finished and not when it is created, and a section left
// without text uses none up, so the third section gets 2.
TEST(TextSection, NonEmptySectionsAreNumberedInFinishingOrder)
{
    Builder b;
    auto first = b.Section();
    b.Put(*first, "a");
    auto empty = b.Section();
    b.Put(*empty, "__");
    auto second = b.Section();
    b.Put(*second, "b");
    first->FinishText();
    empty->FinishText();
    second->FinishText();
    EXPECT_EQ(first->SerialNo, 1);
    EXPECT_EQ(empty->SerialNo, 0);
    // A section that ends up empty has no index runs at all, so readers must allow for a null
    // pointer here.
    EXPECT_EQ(empty->IndexRuns, nullptr);
    EXPECT_EQ(empty->BreakFlags, "y");
    EXPECT_EQ(second->SerialNo, 2);
    EXPECT_EQ(b.doc.SectionCount, 2);
}

// ClearKind is 0 for none, 1 for left, 2 for right and 3 for both sides. The attribute is read
// without regard to case, and an unknown value counts as both sides.
TEST(TextSection, CreationReadsClearingFromAttributeAndStyle)
{
    struct Case
    {
        const char* clear; // CLEAR attribute, nullptr for none
        const char* style; // the clear property, nullptr for none
        uint8_t expected;
    };
    // The last two cases set attribute and style against each other: the style wins, even when it
    // says "none" against an attribute of "all".
    const std::vector<Case> cases = {
        {nullptr, nullptr, 0}, {"left", nullptr, 1}, {"RIGHT", nullptr, 2}, {"all", nullptr, 3},
        {"bogus", nullptr, 3}, {"none", nullptr, 0}, {"left", "right", 2},  {"all", "none", 0},
    };
    for (const Case& c : cases) {
        Builder b;
        std::vector<testing_support::AttrSpec> specs;
        if (c.clear)
            specs.push_back({ClearSy, c.clear});
        auto attributes = AttributeList(specs);
        TProperties& p =
            c.style ? b.style.Push("p", {}, {}, {}, {}, b.style.Inline({{"clear", c.style}})) : b.style.Push("p");
        auto s = b.Section(p, attributes.get());
        // The null checks are needed because a null C string must not be streamed into the
        // message.
        EXPECT_EQ(s->ClearKind, c.expected) << (c.clear ? c.clear : "-") << " / " << (c.style ? c.style : "-");
    }
}

// Alignment is 1 for left, 2 for centre, 3 for right and 4 for justified; "start" gives the same 1
// as no style at all.
TEST(TextSection, CreationTakesAlignmentIndentAndLineHeightFromStyle)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> style;
        // Passed on as the constructor's indent argument. Without it text-indent is ignored, as
        // the two "20px" cases show.
        bool firstLineIndent;
        uint8_t alignment;
        // For a percentage FirstIndent holds the number as written, while FirstIndentPercent stops
        // at 90: "95%" gives 95 and 90. A plain line-height multiplies the font size, so 2 gives 2
        // * 16 = 32.
        int32_t indent, indentPercent, lineHeight;
    };
    // The root font is 12 points: 16 pixels.
    const std::vector<Case> cases = {
        {{}, false, 1, 0, 0, 0},
        {{{"text-align", "right"}}, false, 3, 0, 0, 0},
        {{{"text-align", "center"}}, false, 2, 0, 0, 0},
        {{{"text-align", "justify"}}, false, 4, 0, 0, 0},
        {{{"text-align", "start"}}, false, 1, 0, 0, 0},
        {{{"text-indent", "20px"}}, true, 1, 20, 0, 0},
        {{{"text-indent", "20px"}}, false, 1, 0, 0, 0},
        {{{"text-indent", "30%"}}, true, 1, 30, 30, 0},
        {{{"text-indent", "95%"}}, true, 1, 95, 90, 0},
        {{{"line-height", "2"}}, false, 1, 0, 0, 32},
        {{{"line-height", "25px"}}, false, 1, 0, 0, 25},
    };
    for (const Case& c : cases) {
        Builder b;
        std::string what;
        auto inlineStyle = std::make_shared<TProperties>();
        for (const auto& [name, value] : c.style) {
            inlineStyle->SetByName(name, value);
            what += std::string(name) + ":" + value + " ";
        }
        TProperties& p = b.style.Push("p", {}, {}, {}, {}, inlineStyle);
        auto s = b.Section(p, nullptr, nullptr, c.firstLineIndent);
        EXPECT_EQ(s->Alignment, c.alignment) << what;
        EXPECT_EQ(s->FirstIndent, c.indent) << what;
        EXPECT_EQ(s->FirstIndentPercent, c.indentPercent) << what;
        EXPECT_EQ(s->CssLineHeight, c.lineHeight) << what;
        EXPECT_EQ(s->PosCount, 0) << what;
        // A new section is ready to record source indices before it holds a single character.
        EXPECT_TRUE(s->HoldsSourceIndices()) << what;
    }
}

// The name is written "Intro" but found as "intro". The entry points at the section itself, so it
// has to go before the section does.
TEST(TextSection, AnIdNamesTheSectionUntilItIsUnlinked)
{
    Builder b;
    auto attributes = AttributeList({{IdSy, "Intro"}});
    auto s = b.Section(attributes.get());
    int index = -1;
    ASSERT_TRUE(b.doc.IDNameList->Find("intro", index));
    EXPECT_EQ(b.doc.IDNameList->Objects(index), s.get());
    s->Unlink();
    EXPECT_FALSE(b.doc.IDNameList->Find("intro", index));
}

TEST(TextSection, LinkRunsCarryTheirLinkAcrossFontChanges)
{
    Builder b;
    TUrlTarget link;
    link.SetLink("page.html", "main");
    TProperties& a = b.style.Push("a", {}, {}, "link");
    auto s = b.Section(a, nullptr, &link);
    // Creating a section with a link target makes its first run a link run and enters it in the
    // document's list, before there is any text.
    ASSERT_EQ(b.doc.LinkFontList->size(), 1u);
    EXPECT_EQ((*b.doc.LinkFontList)[0], s->Fonts->First());
    EXPECT_EQ(s->Fonts->First()->UrlTarget.Url, "page.html");
    EXPECT_TRUE(s->Fonts->First()->TheFont->Style() & plat::fsUnderline);

    // A font change inside the link continues it in a new run.
    b.Put(*s, "ab");
    // Font changes know nothing of the link; the new run takes the target over from the run before
    // it. Each run of a link has its own entry in the document's list.
    s->StartFontRun(b.style.Push("b"));
    ASSERT_EQ(s->Fonts->Count(), 2);
    TFontObj* bold = s->Fonts->Last();
    EXPECT_EQ(bold->UrlTarget.LinkId, link.LinkId);
    EXPECT_EQ(b.doc.LinkFontList->size(), 2u);
    EXPECT_EQ(bold->TheFont->Style(), plat::fsUnderline | plat::fsBold);

    // The link ends where the next run starts.
    b.Put(*s, "c");
    TUrlTarget none;
    // An end tag with an empty target opens a run at position 3, behind "abc", that belongs to no
    // link.
    s->StartLinkRun(AEndSy, b.doc, none, b.Root());
    TFontObj* after = s->Fonts->Last();
    EXPECT_EQ(after->Pos, 3);
    EXPECT_TRUE(after->UrlTarget.Url.empty());
    // LinkFonts ties a run to the list it is in, so a run outside a link has none. The two runs of
    // the ended link stay listed.
    EXPECT_EQ(after->LinkFonts, nullptr);
    EXPECT_EQ(b.doc.LinkFontList->size(), 2u);

    // A new link at the same place takes over the run and joins the link runs once.
    TUrlTarget next;
    next.SetLink("other.html", "");
    // No text has come since the run at 3 was opened, so that run is reused: the run count stays
    // at 3 and the object behind "after" becomes the link run.
    s->StartLinkRun(HrefSy, b.doc, next, a);
    EXPECT_EQ(s->Fonts->Count(), 3);
    EXPECT_EQ(after->UrlTarget.Url, "other.html");
    EXPECT_EQ(b.doc.LinkFontList->size(), 3u);
    // Restyles the same empty run once more. It is already listed, so a second entry would be a
    // duplicate.
    s->StartFontRun(b.style.Push("i"));
    EXPECT_EQ(b.doc.LinkFontList->size(), 3u);

    // Takes out every run of this section, which keeps the document's list free of pointers to
    // runs that are about to be destroyed.
    s->Unlink();
    EXPECT_TRUE(b.doc.LinkFontList->empty());
}

// A run that holds no characters when its link ends is turned into a run without link, so it must
// also leave the document's list.
TEST(TextSection, ALinkEndedBeforeItsFirstCharacterLeavesTheLinkRuns)
{
    Builder b;
    auto s = b.Section();
    b.Put(*s, "a");
    TUrlTarget link;
    link.SetLink("page.html", "");
    TProperties& a = b.style.Push("a", {}, {}, "link");
    s->StartLinkRun(HrefSy, b.doc, link, a);
    ASSERT_EQ(b.doc.LinkFontList->size(), 1u);
    TUrlTarget none;
    s->StartLinkRun(AEndSy, b.doc, none, b.Root());
    EXPECT_TRUE(b.doc.LinkFontList->empty());
    // The run at 0 and the one at 1, which was first opened for the link and then reused for its
    // end.
    EXPECT_EQ(s->Fonts->Count(), 2);

    // <a href><b>x</b></a>: the run the end of B opened inside the link holds nothing when the link ends.
    s->StartLinkRun(HrefSy, b.doc, link, a);
    s->StartFontRun(b.style.Push("b"));
    b.Put(*s, "x");
    TFontObj* bold = s->Fonts->Last();
    // Stands for the end of B: the text is at position 2, so a new run opens there and, being
    // inside the link, is listed as the second one.
    s->StartFontRun(a);
    ASSERT_EQ(b.doc.LinkFontList->size(), 2u);
    s->StartLinkRun(AEndSy, b.doc, none, b.Root());
    ASSERT_EQ(b.doc.LinkFontList->size(), 1u);
    // The empty run at 2 has left the list, while the run that holds "x" still carries the link.
    EXPECT_EQ(b.doc.LinkFontList->back(), bold);
    EXPECT_TRUE(s->Fonts->Last()->UrlTarget.Url.empty());
}

// Images and panels share one object list and one place character, and differ by the object's
// type. The source indices 55 and 56 are given directly, to tell them from the builder's running
// ones.
TEST(TextSection, ImagesAndPanelsTakeOnePositionEach)
{
    Builder b;
    auto s = b.Section();
    b.Put(*s, "a");
    auto image = AttributeList({{SrcSy, "f.gif"}});
    TImageObj* placed = s->PutImage(*image, nullptr, 55);
    auto panel = AttributeList({{WidthSy, "40"}});
    s->PutPanel(b.doc, *panel, nullptr, 56);
    EXPECT_EQ(Written(s->Text), "a[I][I]");
    ASSERT_EQ(s->Images->Count(), 2);
    EXPECT_EQ(s->Images->First(), placed);
    EXPECT_EQ(ObjectPositions(*s), "1,2");
    EXPECT_NE(dynamic_cast<TPanelObj*>(s->Images->Last()), nullptr);
    EXPECT_EQ((*s->SourceIndices)[1], 55);
    EXPECT_EQ((*s->SourceIndices)[2], 56);
    EXPECT_EQ(s->BreakFlags, "yyy");
}

// Every case has an id and a link, so a dropped section must leave neither an entry in the link
// list nor a name behind. The id alone doesn't save a section: "blanks only" has one too and is
// dropped.
TEST(TextSection, CellDropsAnEmptyParagraphUnlessItClearsOrIsNamed)
{
    struct Case
    {
        const char* what;
        std::function<void(Builder&, TSection&)> setUp;
        bool kept;
        bool preformatted = false;
    };
    // Blanks count as empty because finishing removes them before the cell decides. Preformatted
    // text is kept even without a character.
    const std::vector<Case> cases = {
        {"blanks only", [](Builder& b, TSection& s) { b.Put(s, "__"); }, false},
        {"empty preformatted text", [](Builder&, TSection&) {}, true, true},
        {"text", [](Builder& b, TSection& s) { b.Put(s, "_a"); }, true},
        {"clearing", [](Builder&, TSection& s) { s.ClearKind = 3; }, true},
        {"named anchor", [](Builder&, TSection& s) { s.HasAnchor = true; }, true},
    };
    for (const Case& c : cases) {
        Builder b;
        TCell cell(&b.doc);
        TUrlTarget link;
        link.SetLink("x.html", "");
        auto attributes = AttributeList({{IdSy, "here"}});
        TProperties& a = b.style.Push("a", {}, {}, "link");
        std::unique_ptr<TSection> s =
            c.preformatted ? std::make_unique<TPreformatted>(&b.doc, attributes.get(), a, &link, &cell, false)
                           : b.Section(a, attributes.get(), &link);
        c.setUp(b, *s);
        // The cell takes the section over, so a dropped one is gone after this call; the checks
        // therefore look at the cell and the document only.
        cell.AddSection(std::move(s));
        EXPECT_EQ(cell.Count(), c.kept ? 1 : 0) << c.what;
        EXPECT_EQ(b.doc.LinkFontList->size(), c.kept ? 1u : 0u) << c.what;
        int index = -1;
        EXPECT_EQ(b.doc.IDNameList->Find("here", index), c.kept) << c.what;
    }
}

// Finishing adds a trailing flag and takes a serial number, so running it twice on one section
// would upset both.
TEST(TextSection, CellFinishesASectionOnlyOnce)
{
    Builder b;
    TCell cell(&b.doc);
    auto s = b.Section();
    b.Put(*s, "a");
    // Taken before the move, since the unique_ptr is empty afterwards.
    TSection* added = s.get();
    cell.AddSection(std::move(s));
    EXPECT_EQ(added->SerialNo, 1);
    EXPECT_EQ(added->BreakFlags, "yy");
    // A finished section handed to a cell again (a print copy's cell does this) stays as it is.
    EXPECT_FALSE(added->FinishForCell());
    EXPECT_EQ(added->BreakFlags, "yy");
    EXPECT_EQ(b.doc.SectionCount, 1);
}

// The copy is made from a finished section. What describes the text is copied, while what belongs
// to the screen document or to one layout starts afresh.
TEST(TextSection, PrintCopyHasItsOwnTextRunsAndObjects)
{
    Builder b;
    TProperties& p =
        b.style.Push("p", {}, {}, {}, {}, b.style.Inline({{"text-align", "center"}, {"text-indent", "10%"}}));
    auto s = b.Section(p, nullptr, nullptr, true);
    b.Put(*s, "ab_");
    s->StartFontRun(b.style.Push("b"));
    b.Put(*s, "cd");
    auto image = AttributeList({{SrcSy, "f.gif"}, {AlignSy, "left"}});
    s->PutImage(*image, nullptr, b.source++);
    // Set by hand to tell the two groups apart: the clearing must be carried over, the cached
    // width must not.
    s->ClearKind = 2;
    s->CachedMinWidth = 5;
    s->FinishText();

    // Declared before the clone, so it outlives the section that points to it.
    zel_test::TestDocument printDoc;
    std::unique_ptr<TSectionBase> cloned = s->CreateClone(&printDoc);
    auto* copy = dynamic_cast<TSection*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Document, &printDoc);
    EXPECT_EQ(copy->Text, s->Text);
    EXPECT_NE(copy->Text.data(), s->Text.data());
    EXPECT_EQ(copy->TextChars, copy->Text.data());
    EXPECT_EQ(copy->BreakFlags, s->BreakFlags);
    EXPECT_EQ(copy->PosCount, s->PosCount);
    // The capacity is copied although the indices are not, so it can't tell whether a section
    // holds any; HoldsSourceIndices() answers that.
    EXPECT_EQ(copy->IndexCapacity, s->IndexCapacity);
    EXPECT_EQ(copy->Alignment, 2);
    EXPECT_EQ(copy->ClearKind, 2);
    EXPECT_EQ(copy->FirstIndentPercent, 10);
    EXPECT_EQ(copy->FirstIndent, s->FirstIndent);
    EXPECT_EQ(copy->CssLineHeight, s->CssLineHeight);
    EXPECT_EQ(copy->MultiByte, s->MultiByte);
    // Runs and objects are copies that belong to the copy.
    ASSERT_EQ(copy->Fonts->Count(), 2);
    EXPECT_NE(copy->Fonts->First(), s->Fonts->First());
    // A copied run must point back to its new section; the old pointer would lead into the screen
    // document.
    EXPECT_EQ(copy->Fonts->First()->Section, copy);
    EXPECT_EQ(RunStarts(*copy), "0,3");
    ASSERT_EQ(copy->Images->Count(), 1);
    EXPECT_NE(copy->Images->First(), s->Images->First());
    EXPECT_EQ(ObjectPositions(*copy), "5");
    // Nothing that answers source positions, no serial number, no cached widths, no lines.
    EXPECT_FALSE(copy->HoldsSourceIndices());
    EXPECT_EQ(copy->IndexRuns, nullptr);
    EXPECT_EQ(copy->SerialNo, 0);
    EXPECT_EQ(copy->CachedMinWidth, 0);
    EXPECT_EQ(copy->Lines->Count(), 0);
    // Making the copy does not count as finishing, so the print document has numbered nothing yet.
    EXPECT_EQ(printDoc.SectionCount, 0);
}

// The parse state is looked up when a token is put or a run is started, so each case sets it
// between creating the section and filling it.
TEST(TextSection, ParseStateGovernsBreaksShiftsAndCase)
{
    struct Case
    {
        const char* what;
        bool parsing;
        bool noBreak;
        uint8_t subSup;
        const char* transform; // text-transform of the innermost level, nullptr for none
        std::string text;      // as put, in code page 1252
        std::string expected;
        std::string flags;
        uint8_t shift; // of a font run started after the text
    };
    // The letters in the strings are split because a hex escape goes on as long as hex digits
    // follow: "\xe4b" would be read as one character.
    const std::vector<Case> cases = {
        {"no parse: all off", false, true, 2, nullptr, "ab", "ab", "yy", 0},
        {"NOBR", true, true, 0, nullptr, "ab", "ab", "nn", 0},
        {"SUB", true, false, 1, nullptr, "ab", "ab", "yy", 1},
        {"SUP", true, false, 2, nullptr, "ab", "ab", "yy", 2},
        {"upper case, beyond ASCII too", true, false, 0, "uppercase",
         "a\xe4"
         "b",
         "A\xc4"
         "B",
         "yyy", 0},
        {"lower case", true, false, 0, "lowercase",
         "A\xc4"
         "B",
         "a\xe4"
         "b",
         "yyy", 0},
        {"no transform", true, false, 0, "none", "aB", "aB", "yy", 0},
    };
    for (const Case& c : cases) {
        Builder b;
        b.Parsing();
        // The section itself is created from the root, so the transform can only come from the
        // innermost level of the parse's style stack.
        if (c.transform)
            b.style.Push("span", {}, {}, {}, {}, b.style.Inline({{"text-transform", c.transform}}));
        // Left over on purpose, to see the section's creation reset it to 0.
        b.build.SubSupState = 2;
        auto s = b.Section();
        EXPECT_EQ(b.build.SubSupState, 0) << c.what << ": a new paragraph starts without SUB or SUP";
        // Taken away after the creation, so the first case puts its text with no parse state and
        // its NOBR and SUP settings must have no effect.
        if (!c.parsing)
            b.doc.BuildState = nullptr;
        b.build.NoBreak = c.noBreak;
        // Has to follow the creation, which would have cleared it.
        b.build.SubSupState = c.subSup;
        b.Put(*s, c.text);
        EXPECT_EQ(s->Text, c.expected) << c.what;
        EXPECT_EQ(s->BreakFlags, c.flags) << c.what;
        s->StartFontRun(b.style.Push("b"));
        EXPECT_EQ(s->Fonts->Last()->Shift, c.shift) << c.what;
        TUrlTarget none;
        s->StartLinkRun(AEndSy, b.doc, none, b.Root());
        EXPECT_EQ(s->Fonts->Last()->Shift, c.shift) << c.what << ": link runs too";
    }
}

// For INPUT an unknown type falls back to an edit field. SELECT ignores TYPE and becomes a list
// box for a size of 2 or with MULTIPLE.
TEST(TextSection, FormControlKindFollowsTagAndType)
{
    struct Case
    {
        THtmlSymbol sy;
        std::vector<testing_support::AttrSpec> attributes;
        std::type_index kind;
        std::string text; // what the control puts into the text
    };
    const std::type_index edit = typeid(TEditFormControlObj), button = typeid(TButtonFormControlObj);
    const std::vector<Case> cases = {
        {InputSy, {}, edit, "[C]"},
        {InputSy, {{TypeSy, "text"}}, edit, "[C]"},
        {InputSy, {{TypeSy, "PASSWORD"}}, edit, "[C]"},
        {InputSy, {{TypeSy, "date"}}, edit, "[C]"},
        {InputSy, {{TypeSy, "hidden-ish"}}, edit, "[C]"},
        {InputSy, {{TypeSy, "submit"}}, button, "[C]"},
        {InputSy, {{TypeSy, "Reset"}}, button, "[C]"},
        {InputSy, {{TypeSy, "button"}}, button, "[C]"},
        {InputSy, {{TypeSy, "radio"}, {NameSy, "r"}}, typeid(TRadioButtonFormControlObj), "[C]"},
        {InputSy, {{TypeSy, "checkbox"}}, typeid(TCheckBoxFormControlObj), "[C]"},
        {InputSy, {{TypeSy, "HIDDEN"}}, typeid(THiddenFormControlObj), ""},
        {InputSy, {{TypeSy, "image"}, {SrcSy, "go.gif"}}, typeid(TImageFormControlObj), "[I]"},
        {SelectSy, {}, typeid(TComboFormControlObj), "[C]"},
        {SelectSy, {{SizeSy, "1"}}, typeid(TComboFormControlObj), "[C]"},
        {SelectSy, {{SizeSy, "2"}}, typeid(TListBoxFormControlObj), "[C]"},
        {SelectSy, {{MultipleSy, ""}}, typeid(TListBoxFormControlObj), "[C]"},
        {SelectSy, {{TypeSy, "checkbox"}}, typeid(TComboFormControlObj), "[C]"},
        {TextAreaSy, {}, typeid(TTextAreaFormControlObj), "[C]"},
    };
    for (const Case& c : cases) {
        Builder b;
        TCell cell(&b.doc);
        auto s = b.Section();
        b.Put(*s, "ab");
        TFormControlObj* control = b.Control(*s, c.sy, c.attributes, &cell);
        const std::string what = std::string(c.kind.name()) + " from " + std::to_string(c.sy) +
                                 (c.attributes.empty() ? "" : " " + c.attributes[0].Text);
        ASSERT_NE(control, nullptr) << what;
        // Compares the exact type; a dynamic_cast would also accept a class derived from the
        // expected one.
        EXPECT_EQ(std::type_index(typeid(*control)), c.kind) << what;
        // Holds for hidden and image inputs as well: each control records the position it was met
        // at, even if it adds no character there.
        EXPECT_EQ(control->CharPos, 2) << what;
        EXPECT_EQ(Written(s->Text), "ab" + c.text) << what;
        // Only controls with a place of their own in the text are in the section's list. A hidden
        // input has no place, and an image input is represented by its image.
        const bool listed = c.text == "[C]";
        ASSERT_EQ(s->FormControls->size(), listed ? 1u : 0u) << what;
        if (listed) {
            EXPECT_EQ(s->FormControls->ControlAt(2), control) << what;
            EXPECT_EQ((*s->SourceIndices)[2], 102) << what;
        }
        if (auto* image = dynamic_cast<TImageFormControlObj*>(control)) {
            ASSERT_EQ(s->Images->Count(), 1) << what;
            // The link goes both ways, from the control to its image and back, so the two must be
            // kept in step.
            EXPECT_EQ(image->Image, s->Images->First()) << what;
            EXPECT_EQ(image->Image->FormControl, control) << what;
        }
        if (auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(control)) {
            EXPECT_EQ(radio->Cell, &cell) << what;
        }
    }
}

// The control is put at position 3; one of the two blanks before it goes, so its own CharPos and
// the lookup by position must both move to 2.
TEST(TextSection, RemovedCharactersMoveTheControlsBehindThem)
{
    Builder b;
    auto s = b.Section();
    b.Put(*s, "a__");
    TFormControlObj* control = b.Control(*s, InputSy, {});
    s->FinishText();
    EXPECT_EQ(Written(s->Text), "a_[C]");
    EXPECT_EQ(control->CharPos, 2);
    EXPECT_EQ(s->FormControls->ControlAt(2), control);
}

TEST(TextSection, PrintCopyPrintsItsOwnPicturesOfTheControls)
{
    Builder b;
    auto s = b.Section();
    b.Put(*s, "a");
    TFormControlObj* edit = b.Control(*s, InputSy, {{ValueSy, "hello"}});
    b.Put(*s, "b");
    TFormControlObj* box = b.Control(*s, InputSy, {{TypeSy, "checkbox"}, {CheckedSy, ""}});
    s->FinishText();
    // Measured now because the original control is not to be touched once the forms are dropped
    // below.
    const int32_t editWidth = edit->ControlWidth();

    zel_test::TestDocument printDoc;
    std::unique_ptr<TSectionBase> cloned = s->CreateClone(&printDoc);
    auto& copy = dynamic_cast<TSection&>(*cloned);
    ASSERT_EQ(copy.FormControls->size(), 2u);
    TFormControlObj* printedEdit = (*copy.FormControls)[0];
    TFormControlObj* printedBox = (*copy.FormControls)[1];
    EXPECT_NE(printedEdit, edit);
    EXPECT_NE(printedBox, box);
    EXPECT_EQ(printedEdit->Document, &printDoc);
    // The text is a, edit, b, check box, so the controls stand at 1 and 3, and the copies keep
    // these positions.
    EXPECT_EQ(printedEdit->CharPos, 1);
    EXPECT_EQ(printedBox->CharPos, 3);
    // The copy has no window, so its size and looks must come from what it took over when it was
    // made.
    EXPECT_EQ(printedEdit->WindowControl(), nullptr);
    EXPECT_EQ(copy.FormControls->ControlAt(3), printedBox);

    // The screen document drops its forms and their windows (a reload); the copy still measures and prints.
    b.doc.Forms.reset();
    EXPECT_EQ(printedEdit->ControlWidth(), editWidth);
    plat::TRecordingCanvas canvas;
    printedEdit->PrintPaint(canvas, 10, 20);
    printedBox->PrintPaint(canvas, 50, 20);
    bool printedText = false;
    // Looks through all recorded calls, so the test does not depend on the order of drawing. Only
    // the edit field's text is checked; for the check box it is enough that painting runs through.
    for (const plat::TDrawCall& call : canvas.Calls())
        printedText = printedText || call.Text.find("hello") != std::string::npos;
    EXPECT_TRUE(printedText);
}

} // namespace
