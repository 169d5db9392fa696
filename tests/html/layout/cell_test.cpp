/*
 * Drives a cell through adding, laying out, painting, querying and cloning its sections, with
 * probe sections standing in for real content. A test sets a probe's fields to fix what it
 * answers, calls the cell, then checks the result and what the probe was given. Where routing
 * matters, the probes share one log string, so its text shows which sections the cell reached and
 * in what order. The query tests place sections by hand and need no layout; the layout, paint and
 * clone tests run the cell's own layout first, because painting and copying build on what it
 * leaves behind.
 */
#include "html/doc/document_state.h"
#include "html/layout/cell.h"
#include "html/layout/process_error.h"
#include "html/support/url_target.h"
#include "platform/core/hooks.h"
#include "probe_section.h"

#include <gtest/gtest.h>

#include <functional>

using namespace html;
using zel_test::ProbeSection;

namespace {

using Doc = zel_test::TestDocument;

// The cell takes ownership, so the raw pointer is fetched before the move and stays usable only
// while the cell keeps the section. Pass a null log when the order of calls is not under test.
ProbeSection* AddProbe(TCellBasic& cell, const std::string& name, std::string* log)
{
    auto probe = std::make_unique<ProbeSection>(cell.Document, name, log);
    ProbeSection* p = probe.get();
    cell.AddSection(std::move(probe));
    return p;
}

// Three sections as a layout leaves them: A draws in [0, 20) and holds positions 0..9, B [20, 50) and 10..24,
// C [50, 60) and no positions (a rule).
struct Three
{
    // Declared before the cell, which is built with its address: members are constructed in this
    // order and destroyed in reverse, so the document outlives the cell.
    Doc doc;
    TCell cell{&doc};
    std::string log;
    ProbeSection *a, *b, *c;

    Three()
    {
        a = AddProbe(cell, "A", &log);
        b = AddProbe(cell, "B", &log);
        c = AddProbe(cell, "C", &log);
        Place(*a, 0, 20, 0, 10);
        Place(*b, 20, 50, 10, 15);
        Place(*c, 50, 60, 25, 0);
        // No layout runs here, so the cell's own range has to be set to agree with its sections:
        // 10 + 15 + 0 positions from 0 makes 25.
        cell.FirstPos = 0;
        cell.PosCount = 25;
    }
    // Both ranges are half-open: bottom is the first y below the section, and firstPos + posCount
    // is the first position after it.
    static void Place(ProbeSection& s, int32_t top, int32_t bottom, int32_t firstPos, int32_t posCount)
    {
        s.DrawnTop = top;
        s.DrawnBottom = bottom;
        s.FirstPos = firstPos;
        s.PosCount = posCount;
    }

    // The cell's queries, each reduced to one number.
    int32_t Caret(int32_t y)
    {
        int32_t cx, cy, ch;
        bool inText;
        return cell.CaretAtPoint(nullptr, 0, y, cx, cy, ch, inText);
    }
    int32_t Link(int32_t y)
    {
        TUrlTarget* url = nullptr;
        TFormControlObj* control = nullptr;
        std::string title;
        // The result is a set of hit flags, cast so that it fits the table's single integer
        // column; 0 means nothing was hit.
        return static_cast<int32_t>(cell.LinkAtPoint(nullptr, 0, y, url, control, title));
    }
    // The character when a section answers with itself, else -1.
    int32_t Char(int32_t pos)
    {
        char ch = 0;
        TSectionBase* obj = nullptr;
        return cell.CharAt(pos, ch, obj) && obj ? int32_t{ch} : -1;
    }
    // The cell reads the selection from the document, not from arguments, so it must be stored
    // before the call. The return value is always 0, which leaves the log as the real check in the
    // copy cases.
    int32_t Copy(int32_t selStart, int32_t selEnd)
    {
        doc.SelStart = selStart;
        doc.SelEnd = selEnd;
        cell.CopySelectedText();
        return 0;
    }
};

// A section 20 high that floats a block 80 wide and 75 high at its left, from its top.
ProbeSection* AddSectionWithFloat(TCellBasic& cell)
{
    ProbeSection* s = AddProbe(cell, "A", nullptr);
    s->Height = 20;
    // The float is added while the cell is laying out, starting at the section's own top. It
    // reaches 75 down while the section ends at 20, so 55 of it hang below the section.
    s->DuringLayOut = [](ProbeSection& p, IndentManager& m, int32_t&) { m.AddFloatingBlock(p.LayoutY, 80, 75, 5); };
    return s;
}

} // namespace

// Three ways of routing are pinned down. Point queries pick the one section whose band holds y and
// do not fall through: at y = 30 only B is asked, and its lack of an answer gives -1. Lookups by
// position or text walk the sections until one answers, from the last backwards when AtEnd is set.
// Width, paint and position registration visit every section. CharAt accepts one position past the
// end, so with 25 positions 25 is passed on and 26 is refused.
TEST(Cell, FansQueriesOutByBandOrderAndRange)
{
    struct Case
    {
        const char* what;
        std::function<int32_t(Three&)> ask; // sets the answers and asks the cell
        int32_t result;
        const char* asked; // the sections the query reached, in order
    };
    // Most of the lambdas use the comma operator: the assignments set the probes up from left to
    // right, and the last operand, the query, is the value returned.
    const std::vector<Case> cases = {
        {"caret at a DrawnBottom belongs to the next section",
         [](Three& t) { return t.a->Caret = 3, t.b->Caret = 12, t.Caret(20); }, 12, "B"},
        {"caret where no section answers", [](Three& t) { return t.Caret(30); }, -1, "B"},
        {"caret above every band asks nobody", [](Three& t) { return t.a->Caret = 3, t.Caret(-1); }, -1, ""},
        {"link in the last band", [](Three& t) { return t.c->Hits = HitLink | HitTitle, t.Link(59); },
         HitLink | HitTitle, "C"},
        {"link at the last DrawnBottom asks nobody", [](Three& t) { return t.c->Hits = HitLink, t.Link(60); }, 0, ""},
        {"image in the first band",
         [](Three& t) {
             // y = 19 is the last row of A's band. ix starts at 0 and a miss gives -1, so 7 can
             // only be a value the query wrote.
             t.a->HasImage = true;
             TImageObj* obj = nullptr;
             int32_t ix = 0, iy = 0;
             return t.cell.ImageAtPoint(0, 19, obj, ix, iy) ? ix : -1;
         },
         7, "A"},
        {"search asks every section until one finds",
         [](Three& t) { return t.b->Found = 14, t.c->Found = 30, t.cell.SearchText(0, "x", false); }, 14, "A B"},
        {"document to source: nobody maps", [](Three& t) { return t.cell.DocToSourcePos(5); }, -1, "A B C"},
        {"source to document, first to last",
         [](Three& t) { return t.a->DocPos = 3, t.c->DocPos = 40, t.cell.SourceToDocPos(9, false); }, 3, "A"},
        {"source to document with AtEnd: the later section wins",
         [](Three& t) { return t.a->DocPos = 3, t.c->DocPos = 40, t.cell.SourceToDocPos(9, true); }, 40, "C"},
        {"source to document with AtEnd walks last to first",
         [](Three& t) { return t.a->DocPos = 3, t.cell.SourceToDocPos(9, true); }, 3, "C B A"},
        {"caret to point: the first that answers",
         [](Three& t) {
             // Both B and C could answer here. The missing C in the log proves that the walk ends
             // at the first success.
             t.b->HasCaretPoint = t.c->HasCaretPoint = true;
             int32_t x = 0, y = 0;
             return t.cell.CaretToPoint(nullptr, 12, x, y) ? x : -1;
         },
         3, "A B"},
        {"CharAt at FirstPos + PosCount still asks the sections", [](Three& t) { return t.Char(25); }, -1, "A B C"},
        {"CharAt answers with the section that holds it", [](Three& t) { return t.b->HasChar = true, t.Char(12); }, 'x',
         "A B"},
        {"CharAt one beyond the end is refused by the cell", [](Three& t) { return t.a->HasChar = true, t.Char(26); },
         -1, ""},
        {"CharAt before the cell is refused",
         [](Three& t) { return t.cell.FirstPos = 5, t.a->HasChar = true, t.Char(4); }, -1, ""},
        {"copy: a section ending at SelStart is skipped, one starting at SelEnd stops",
         [](Three& t) { return t.Copy(10, 25); }, 0, "B"},
        {"copy: the walk stops at SelEnd even before later overlapping sections",
         [](Three& t) {
             // The selection is [5, 10). A overlaps it and is copied; B starts at 10, which is
             // SelEnd, and ends the walk. C now holds 5..14 and would be copied too if B were
             // merely skipped.
             Three::Place(*t.c, 50, 60, 5, 10); // positions out of order: only a stop keeps C out
             return t.Copy(5, 10);
         },
         0, "A"},
        {"copy: a selection across two sections", [](Three& t) { return t.Copy(5, 12); }, 0, "A B"},
        {"copy: nothing selected", [](Three& t) { return t.Copy(5, 5); }, 0, ""},
        {"width range: the largest of each",
         [](Three& t) {
             // The two maxima come from different sections: min 30 from B and max 100 from A,
             // packed as 30 * 1000 + 100 = 30100.
             t.a->Min = 5;
             t.a->Max = 100;
             t.b->Min = 30;
             t.b->Max = 50;
             int32_t min = -1, max = -1;
             t.cell.WidthRange(nullptr, min, max);
             return min * 1000 + max;
         },
         30100, "A B C"},
        {"paint: every section, the last one's bottom",
         [](Three& t) {
             // C's bottom is deliberately less than B's, so 44 tells the last section's bottom
             // apart from the largest one, 50.
             t.a->PaintBottom = 20;
             t.b->PaintBottom = 50;
             t.c->PaintBottom = 44;
             return t.cell.Paint(nullptr, {0, 0, 100, 100}, 6000, 0, 0, 0, 0);
         },
         44, "A B C"},
        {"register position: every section in order",
         [](Three& t) {
             t.cell.RegisterPosition();
             return static_cast<int32_t>(t.doc.PositionList->size());
         },
         3, "A B C"},
    };
    // Each case gets a new fixture, since the lambdas change probes, positions and the selection,
    // and the log only ever grows. The query has to run before the log is compared.
    for (const Case& c : cases) {
        Three t;
        EXPECT_EQ(c.ask(t), c.result) << c.what;
        EXPECT_EQ(t.log, c.asked) << c.what;
    }
}

// The target and control start out non-null so that clearing them shows even when nothing is hit.
// A caller that reuses its title string gets the old text back and has to empty it itself.
TEST(Cell, LinkQueryClearsTheTargetAndControlButLeavesTheTitle)
{
    Three t;
    TUrlTarget stale;
    TUrlTarget* url = &stale;
    char someControl = 0; // only its address is used
    auto* control = reinterpret_cast<TFormControlObj*>(&someControl);
    std::string title = "kept";
    EXPECT_EQ(t.cell.LinkAtPoint(nullptr, 0, 5, url, control, title), 0u);
    EXPECT_EQ(url, nullptr);
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(title, "kept");
}

// A null section is accepted and ignored. An empty one is destroyed at once instead of being
// stored, so a caller must not use a pointer to it after AddSection.
TEST(Cell, AddSectionKeepsWhatIsWorthKeepingAndFreesTheRest)
{
    struct Case
    {
        const char* what;
        bool add, drop, named;
        int count;     // sections in the cell afterwards
        bool nameLeft; // the section's name still in the document's name list
    };
    const std::vector<Case> cases = {
        {"nothing to add", false, false, false, 0, false},
        {"a section with content", true, false, true, 1, true},
        {"an empty section", true, true, false, 0, false},
        {"an empty section that registered a name is unlinked", true, true, true, 0, false},
    };
    for (const Case& c : cases) {
        Doc doc, builderDoc;
        TCell cell(&doc);
        TSectionBase* added = nullptr;
        if (c.add) {
            auto s = std::make_unique<ProbeSection>(&builderDoc, "S", nullptr);
            s->Drop = c.drop;
            if (c.named) {
                s->Document = &doc;
                // The name list entry refers to the section itself. If a dropped section stayed
                // listed, the entry would point at a destroyed object, so the cell has to remove
                // it.
                doc.IDNameList->AddObject("TOP", s.get());
            }
            added = s.get();
            cell.AddSection(std::move(s));
        } else
            cell.AddSection(nullptr);
        // An ASSERT, because cell[0] below needs the section to exist; a failure here ends the
        // whole test, including the cases that follow.
        ASSERT_EQ(cell.Count(), c.count) << c.what;
        if (c.count) {
            EXPECT_EQ(cell[0], added) << c.what;
            EXPECT_EQ(cell[0]->Document, &doc) << c.what << ": the cell's document";
        }
        EXPECT_EQ(doc.IDNameList->IndexOf("TOP") >= 0, c.nameLeft) << c.what;
    }
}

// The walk goes from last to first and stops at the first block in the flow, whose answer becomes
// the result. Sections that are not blocks are asked and passed over, while absolutely positioned
// ones are not asked at all: with S1 absolute the log holds only S0. If no block is found the
// result is false.
TEST(Cell, DropLastBottomMarginAsksTheLastFlowingBlock)
{
    struct Part
    {
        std::optional<bool> answer; // no answer: not a block
        bool absolute;
    };
    struct Case
    {
        const char* what;
        std::vector<Part> sections;
        bool result;
        const char* asked;
    };
    const std::vector<Case> cases = {
        {"empty cell", {}, false, ""},
        {"no block at all", {{{}, false}, {{}, false}}, false, "S1 S0"},
        {"last block had the automatic margin", {{false, false}, {true, false}}, true, "S1"},
        {"last block had a margin of its own", {{true, false}, {false, false}}, false, "S1"},
        {"text after the block is passed over", {{true, false}, {{}, false}}, true, "S1 S0"},
        {"absolutely positioned block is passed over", {{true, false}, {false, true}}, true, "S0"},
    };
    for (const Case& c : cases) {
        Doc doc;
        TCell cell(&doc);
        std::string log;
        for (size_t i = 0; i < c.sections.size(); ++i) {
            ProbeSection* p = AddProbe(cell, "S" + std::to_string(i), &log);
            p->MarginDropped = c.sections[i].answer;
            p->Absolute = c.sections[i].absolute;
        }
        EXPECT_EQ(cell.DropLastBottomMargin(), c.result) << c.what;
        EXPECT_EQ(log, c.asked) << c.what;
    }
}

// Layout must still write its outputs for a cell without sections: maxWidth goes from -1 to 0, and
// FirstPos takes the incoming 17 although no position is used. Paint returns the y it was given,
// as the bottom of nothing.
TEST(Cell, EmptyCellLaysOutToNothingAndPaintsAtItsY)
{
    Doc doc;
    TCell cell(&doc);
    int32_t maxWidth = -1, curs = 17;
    EXPECT_EQ(cell.LayOut(nullptr, 40, 300, 500, maxWidth, curs), 0);
    EXPECT_EQ(maxWidth, 0);
    EXPECT_EQ(curs, 17);
    EXPECT_EQ(cell.FirstPos, 17);
    EXPECT_EQ(cell.PosCount, 0);
    EXPECT_EQ(cell.Paint(nullptr, {0, 0, 10, 10}, 6000, 0, 123, 0, 0), 123);
}

TEST(Cell, LaysSectionsOutOneUnderTheOtherAndHandsOutPositions)
{
    Doc doc;
    TCell cell(&doc);
    ProbeSection* a = AddProbe(cell, "A", nullptr);
    ProbeSection* b = AddProbe(cell, "B", nullptr);
    a->Height = 30;
    a->Positions = 4;
    a->Width = 250;
    b->Height = 12;
    b->Positions = 6;
    b->Width = 90;
    // Layout starts at y = 10 with position 100. A takes 30 of height and 4 positions, so B starts
    // at y = 40 and position 104; B's 12 and 6 bring the totals to 42 and 110. maxWidth is the
    // wider of 250 and 90, not their sum.
    int32_t maxWidth = 0, curs = 100;
    EXPECT_EQ(cell.LayOut(nullptr, 10, 300, 500, maxWidth, curs), 42);
    EXPECT_EQ(a->LayoutY, 10);
    EXPECT_EQ(b->LayoutY, 40);
    EXPECT_EQ(b->PositionY(), 40);
    EXPECT_EQ(b->FirstPos, 104);
    EXPECT_EQ(curs, 110);
    EXPECT_EQ(cell.PosCount, 10);
    EXPECT_EQ(maxWidth, 250);
    // Sections start at the cell's left side, against the origins of a cell that is not the body.
    EXPECT_EQ(b->GivenX, 0);
    EXPECT_EQ(b->GivenXRef, 1000);
    EXPECT_EQ(b->GivenYRef, 1000);
    // The cell's own sides apply while its sections lay out, and are gone afterwards.
    EXPECT_EQ(a->OwnerAtLayOut, &cell);
    EXPECT_EQ(a->RightEdgeAtLayOut, 300);
    EXPECT_EQ(cell.IndentMgr->LeftEdges->Count(), 0);
    EXPECT_EQ(cell.IndentMgr->RightEdges->Count(), 0);
    EXPECT_EQ(cell.IndentMgr->CurrentOwner, nullptr);
}

// The returned height is the larger of the sections' 20 and the float's 75, measured from the
// cell's top, so the starting y of 100 does not enter into it.
TEST(Cell, IsTallEnoughForFloatsBelowItsLastSection)
{
    Doc doc;
    TCell cell(&doc);
    ProbeSection* a = AddSectionWithFloat(cell);
    int32_t maxWidth = 0, curs = 0;
    EXPECT_EQ(cell.LayOut(nullptr, 100, 300, 500, maxWidth, curs), 75);
    // Without the hook the second layout adds no float. A result of 75 would mean that records
    // from the first layout had survived.
    a->DuringLayOut = nullptr;
    EXPECT_EQ(cell.LayOut(nullptr, 100, 300, 500, maxWidth, curs), 20) << "float records start afresh";
}

TEST(Cell, PaintsWithTheFloatsOfItsLayoutAtThePaintPosition)
{
    Doc doc;
    TCell cell(&doc);
    ProbeSection* a = AddSectionWithFloat(cell);
    int32_t maxWidth = 0, curs = 0;
    cell.LayOut(nullptr, 0, 300, 500, maxWidth, curs);
    // Painting relies on the preceding layout. Its x of -15 shifts the horizontal limits: the
    // right one from 300 to 285, and the float's right side from 80 to 65.
    cell.Paint(nullptr, {0, 0, 800, 600}, 6000, -15, 9, 0, 0);
    EXPECT_EQ(cell.PaintY, 9);
    EXPECT_EQ(cell.IndentMgr->PaintWidth, 6000);
    EXPECT_EQ(cell.IndentMgr->RightLimit, 285);
    EXPECT_EQ(a->PaintLeftLimit, -15);
    EXPECT_EQ(a->PaintX, -15);
    EXPECT_EQ(cell.IndentMgr->LeftEdgeAt(10), 65) << "the float record of the layout, moved to the paint X";
}

// A block cell works in an indent manager supplied from outside and reports through its fields.
// Heights add up as 10 + 0 + 15 = 25, and the content bottom is the starting y of 50 plus 25.
TEST(Cell, BlockCellGathersContentBottomAndDrawnBand)
{
    Doc doc;
    IndentManager m;
    m.Width = 200;
    TBlockCell cell(&doc);
    cell.IndentMgr = &m;
    ProbeSection* a = AddProbe(cell, "A", nullptr);
    ProbeSection* abs = AddProbe(cell, "P", nullptr);
    ProbeSection* b = AddProbe(cell, "B", nullptr);
    a->Height = 10;
    abs->Height = 0;
    abs->Absolute = true;
    // An absolutely positioned block widens the drawn band to -30..400, so the band can exceed the
    // flow on both sides, but its FlowBottom of 500 must not reach ContentBottom.
    abs->DuringLayOut = [](ProbeSection& s, IndentManager&, int32_t&) {
        s.DrawnTop = -30;
        s.DrawnBottom = 400;
        s.FlowBottom = 500;
    };
    b->Height = 15;
    b->Positions = 3;
    int32_t maxWidth = 0, curs = 7;
    cell.LayOutChildren(nullptr, 12, 50, 0, 0, 200, 500, maxWidth, curs);
    EXPECT_EQ(cell.TotalHeight, 25);
    EXPECT_EQ(cell.ContentBottom, 75) << "the absolutely positioned block does not count";
    EXPECT_EQ(cell.DrawnTop, -30);
    EXPECT_EQ(cell.DrawnBottom, 400);
    EXPECT_EQ(cell.FirstPos, 7);
    EXPECT_EQ(cell.PosCount, 3);
    EXPECT_EQ(maxWidth, 200);
    EXPECT_EQ(b->GivenX, 12);
    EXPECT_EQ(b->GivenXRef, 0) << "a block cell passes its block's origins on";
}

// With no sections the top stays above any ordinary y and the bottom stays 0, even though layout
// starts at y = 50. No y can satisfy top <= y < bottom, so the band holds no point.
TEST(Cell, EmptyBlockCellHasAnInvertedBand)
{
    Doc doc;
    IndentManager m;
    TBlockCell cell(&doc);
    cell.IndentMgr = &m;
    int32_t maxWidth = 0, curs = 0;
    cell.LayOutChildren(nullptr, 0, 50, 0, 0, 200, 500, maxWidth, curs);
    EXPECT_EQ(cell.TotalHeight, 0);
    EXPECT_EQ(cell.DrawnTop, 990000);
    EXPECT_EQ(cell.DrawnBottom, 0);
}

// Layout runs before the copy so that there are results to carry over, such as the flow height of
// 30. The prime on a probe's name marks a cloned section, which shows that the new cell has its
// own sections and does not share the old ones.
TEST(Cell, CloneCopiesTheTagAndEverySectionInOrderForTheNewDocument)
{
    Doc doc, printDoc;
    TCell cell(&doc);
    cell.OwnerTag = "td";
    ProbeSection* a = AddProbe(cell, "A", nullptr);
    AddProbe(cell, "B", nullptr);
    a->Height = 30;
    a->StackKey = 20;
    int32_t maxWidth = 0, curs = 0;
    cell.LayOut(nullptr, 0, 300, 500, maxWidth, curs);

    TCell copy(&printDoc, cell);
    EXPECT_EQ(copy.OwnerTag, "td");
    ASSERT_EQ(copy.Count(), 2);
    auto* a2 = dynamic_cast<ProbeSection*>(copy[0]);
    ASSERT_NE(a2, nullptr);
    EXPECT_EQ(a2->Name, "A'");
    EXPECT_EQ(dynamic_cast<ProbeSection*>(copy[1])->Name, "B'");
    EXPECT_EQ(a2->Document, &printDoc);
    EXPECT_EQ(a2->FlowHeight, 30);
    EXPECT_EQ(a2->StackKey, 20);
    EXPECT_EQ(a2->PosY, 0) << "a copy is placed by its own layout";
    // Separate managers keep a layout of the copy from disturbing the float records that the
    // original still needs for painting.
    EXPECT_NE(copy.IndentMgr, cell.IndentMgr);
}
