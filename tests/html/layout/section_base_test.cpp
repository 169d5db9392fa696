/*
 * Checks what a section does when a subclass adds nothing but its cloning: where it stands before
 * its first layout, what the default layout and paint return, the empty answers of the default
 * queries, how it registers in a document's position list, and what a copy takes over. Each test
 * builds its own document and section, so no state passes between them.
 */
#include "html/doc/document_state.h"
#include "html/layout/section_base.h"

#include <gtest/gtest.h>

using namespace html;

namespace {

// A kind with nothing of its own, like a page break without its paint.
class PlainSection : public TSectionBase
{
public:
    using TSectionBase::TSectionBase;
    PlainSection(TDocState* document, const PlainSection& source) : TSectionBase(document, source) {}
    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override
    {
        // The clone belongs to the document passed in, not to that of its source; the copy test
        // relies on this to bring a section into a second document.
        return std::make_unique<PlainSection>(document, *this);
    }
};

} // namespace

TEST(SectionBase, StandsBeyondAnyDocumentUntilItsFirstLayout)
{
    TDocState doc;
    PlainSection s(&doc);
    EXPECT_EQ(s.PositionY(), TSectionBase::UnplacedY);
    EXPECT_EQ(s.Document, &doc);
    EXPECT_EQ(s.FlowHeight, 0);
    EXPECT_EQ(s.LayoutY, 0);
}

TEST(SectionBase, DefaultLayoutKeepsItsHeightAndCoversNoPositions)
{
    TDocState doc;
    PlainSection s(&doc);
    s.FlowHeight = 25;
    IndentManager m;
    m.Width = 300;
    // The cursor starts at 7, not 0, so that FirstPos taking it over can be told from a field left
    // at its initial value.
    int32_t maxWidth = 0, curs = 7;
    EXPECT_EQ(s.LayOut(nullptr, 5, 40, 0, 0, 200, 500, m, maxWidth, curs), 25);
    EXPECT_EQ(curs, 7);
    EXPECT_EQ(s.FirstPos, 7);
    EXPECT_EQ(maxWidth, 300) << "the available width of the float edges";
    EXPECT_EQ(s.PositionY(), 40);
    EXPECT_EQ(s.DrawnTop, 40);
    EXPECT_EQ(s.LayoutY, 40);
    EXPECT_EQ(s.FlowBottom, 65);
    EXPECT_EQ(s.DrawnHeight, 25);
    EXPECT_EQ(s.DrawnBottom, 65);
    EXPECT_EQ(s.Paint(nullptr, {0, 0, 10, 10}, m, 0, 0, 0), 65) << "paint answers the Y below it";
}

TEST(SectionBase, DefaultQueriesHoldNoAnswer)
{
    TDocState doc;
    PlainSection s(&doc);
    TUrlTarget* url = nullptr;
    TFormControlObj* control = nullptr;
    std::string title;
    TImageObj* image = nullptr;
    TSectionBase* obj = nullptr;
    // Both limits start at 9, so the zeros below prove that WidthRange writes them.
    int32_t a = 0, b = 0, c = 0, min = 9, max = 9;
    bool inText = false;
    char ch = 0;
    EXPECT_EQ(s.LinkAtPoint(nullptr, 0, 0, url, control, title), 0u);
    EXPECT_FALSE(s.ImageAtPoint(0, 0, image, a, b));
    EXPECT_EQ(s.CaretAtPoint(nullptr, 0, 0, a, b, c, inText), -1);
    EXPECT_EQ(s.SearchText(0, "a", false), -1);
    EXPECT_EQ(s.DocToSourcePos(0), -1);
    EXPECT_EQ(s.SourceToDocPos(0, true), -1);
    EXPECT_FALSE(s.CaretToPoint(nullptr, 0, a, b));
    EXPECT_FALSE(s.CharAt(0, ch, obj));
    s.WidthRange(nullptr, min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 0);
    EXPECT_FALSE(s.FinishForCell());
    EXPECT_FALSE(s.DropLastBottomMargin().has_value());
}

TEST(SectionBase, RegistersItsPositionOnlyWhereTheDocumentKeepsAList)
{
    TDocState doc;
    PlainSection s(&doc);
    s.RegisterPosition(); // a print copy has no list
    doc.PositionList = std::make_unique<TPointerList<TSectionBase>>();
    s.RegisterPosition();
    // One entry shows that the first call, made without a list, was dropped and not kept for
    // later.
    ASSERT_EQ(doc.PositionList->size(), 1u);
    EXPECT_EQ((*doc.PositionList)[0], &s);
}

TEST(SectionBase, CopyTakesFlowHeightAndStackKeyOnly)
{
    TDocState doc, printDoc;
    PlainSection s(&doc);
    s.FlowHeight = 25;
    s.StackKey = -10;
    // These three get values other than 0, so that zeros in the copy show they were left behind.
    s.FirstPos = 3;
    s.PosCount = 8;
    s.DrawnBottom = 99;
    auto copy = s.CreateClone(&printDoc);
    EXPECT_EQ(copy->Document, &printDoc);
    EXPECT_EQ(copy->FlowHeight, 25);
    EXPECT_EQ(copy->StackKey, -10);
    EXPECT_EQ(copy->FirstPos, 0);
    EXPECT_EQ(copy->PosCount, 0);
    EXPECT_EQ(copy->DrawnBottom, 0);
    EXPECT_EQ(copy->PosY, 0);
}
