// A section whose layout fails is reported once and dropped; nothing in the document may still point into it.
#include "../support/attribute_lists.h"
#include "html/doc/document_state.h"
#include "html/doc/font_runs.h"
#include "html/doc/id_names.h"
#include "html/layout/cell.h"
#include "html/layout/image_obj.h"
#include "html/layout/image_obj_list.h"
#include "html/layout/panel_obj.h"
#include "html/layout/process_error.h"
#include "platform/core/hooks.h"
#include "probe_section.h"

#include <gtest/gtest.h>

using namespace html;
using testing_support::AttributeList;
using zel_test::ProbeSection;

namespace {

using Doc = zel_test::TestDocument;

// A table with too many columns, holding what a real one leaves in its document's lists: its name, its
// position, a link run under the mouse, an image (named, hovered, animated, waiting for its data) and a panel.
class TooWideTable : public TSectionBase
{
public:
    explicit TooWideTable(Doc& doc) : TSectionBase(&doc)
    {
        doc.IDNameList->AddObject("TABLE1", this);
        doc.PositionList->push_back(this);

        runs.Add(std::make_unique<TFontObj>(nullptr, 0, std::make_unique<TMyFont>()));
        doc.LinkFontList->push_back(runs[0]);
        doc.HoverLink = runs[0];

        auto image = std::make_unique<TImageObj>(doc, *AttributeList({{NameSy, "pic"}, {SrcSy, "pic.gif"}}), 1);
        doc.HoverImage = image.get();
        doc.AnimatedImages->push_back(image.get());
        doc.PendingImages->AddObject("PIC.GIF", image.get());
        objects.Add(std::move(image));

        objects.Add(std::make_unique<TPanelObj>(doc, *AttributeList({}), 2));
    }

    std::unique_ptr<TSectionBase> CreateClone(TDocState*) const override { return nullptr; }

    int32_t LayOut(plat::TCanvas*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, IndentManager&, int32_t&,
                   int32_t& curs) override
    {
        curs += 5; // positions handed out before the failure stay handed out
        throw EProcessError("Table has too many Columns");
    }

    void UnlinkFromDocument() override
    {
        TSectionBase::UnlinkFromDocument();
        runs.UnlinkFromDocument(*Document);
        objects.UnlinkFromDocument();
    }

    TFontList runs;
    TImageObjList objects;
};

// A block that indents its content by 20 on each side, as blocks push their sides.
class IndentingBlock : public TSectionBase
{
public:
    explicit IndentingBlock(Doc& doc) : TSectionBase(&doc), content(&doc) {}

    std::unique_ptr<TSectionBase> CreateClone(TDocState*) const override { return nullptr; }

    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override
    {
        const IndentLimitsScope limits(iMgr, this, x + 20, x + aWidth - 20, y);
        content.IndentMgr = &iMgr;
        content.LayOutChildren(canvas, x + 20, y, xRef, yRef, aWidth - 40, aHeight, maxWidth, curs);
        return content.TotalHeight;
    }

    void UnlinkFromDocument() override
    {
        TSectionBase::UnlinkFromDocument();
        content.UnlinkFromDocument();
    }

    TBlockCell content;
};

} // namespace

TEST(LayoutError, DropsTheFailingSectionAfterOneMessageAndLaysTheRestOutRightBelow)
{
    plat::HookRecorder hooks;
    Doc doc;
    TCell cell(&doc);
    std::string log;
    auto before = std::make_unique<ProbeSection>(&doc, "before", &log);
    before->Height = 30;
    before->Positions = 4;
    ProbeSection* first = before.get();
    cell.AddSection(std::move(before));
    auto block = std::make_unique<IndentingBlock>(doc);
    block->content.AddSection(std::make_unique<TooWideTable>(doc));
    cell.AddSection(std::move(block));
    auto after = std::make_unique<ProbeSection>(&doc, "after", &log);
    after->Height = 10;
    ProbeSection* next = after.get();
    cell.AddSection(std::move(after));

    int32_t maxWidth = 0, curs = 0;
    const int32_t height = cell.LayOut(nullptr, 0, 300, 500, maxWidth, curs);

    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Table has too many Columns");
    EXPECT_EQ(hooks.boxes[0].kind, plat::MsgKind::Error);
    EXPECT_EQ(hooks.boxes[0].buttons, unsigned{plat::mbOK});
    // The block with the table is gone; the next section stands right below the one before.
    ASSERT_EQ(cell.Count(), 2);
    EXPECT_EQ(cell[0], first);
    EXPECT_EQ(cell[1], next);
    EXPECT_EQ(log, "before after");
    EXPECT_EQ(next->LayoutY, first->FlowBottom);
    EXPECT_EQ(height, 40);
    EXPECT_EQ(next->FirstPos, 9);
    // The dropped block's sides were popped and the cell owns the float edges again.
    EXPECT_EQ(next->OwnerAtLayOut, &cell);
    EXPECT_EQ(next->LeftEdgeAtLayOut, 0);
    EXPECT_EQ(next->RightEdgeAtLayOut, 300);

    // Nothing in the document still points into the freed table; each remaining entry is reached, so a stale
    // one is a use after free under the sanitizer build.
    for (int i = 0; i < doc.IDNameList->Count(); ++i)
        EXPECT_NE(doc.IDNameList->Objects(i)->PositionY(), -1) << doc.IDNameList->Strings(i);
    EXPECT_EQ(doc.IDNameList->Count(), 0);
    for (TSectionBase* s : *doc.PositionList)
        EXPECT_NE(s->PositionY(), -1);
    EXPECT_TRUE(doc.PositionList->empty());
    for (TFontObj* run : *doc.LinkFontList)
        EXPECT_GE(run->Pos, 0);
    EXPECT_TRUE(doc.LinkFontList->empty());
    EXPECT_EQ(doc.HoverLink, nullptr);
    EXPECT_EQ(doc.HoverImage, nullptr);
    EXPECT_TRUE(doc.AnimatedImages->empty());
    EXPECT_TRUE(doc.PanelList->empty());
    EXPECT_EQ(doc.PendingImages->Count(), 0);

    // A second layout finds no failing section any more.
    EXPECT_EQ(cell.LayOut(nullptr, 0, 300, 500, maxWidth, curs), 40);
    EXPECT_EQ(hooks.boxes.size(), 1u);
}

TEST(LayoutError, OtherFailuresReachTheCallerWithTheFloatEdgesRestored)
{
    plat::HookRecorder hooks;
    Doc doc;
    TCell cell(&doc);
    auto broken = std::make_unique<ProbeSection>(&doc, "broken", nullptr);
    broken->DuringLayOut = [](ProbeSection&, IndentManager&, int32_t&) { throw plat::EListError("broken"); };
    cell.AddSection(std::move(broken));

    int32_t maxWidth = 0, curs = 0;
    EXPECT_THROW(cell.LayOut(nullptr, 0, 300, 500, maxWidth, curs), plat::EListError);
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(cell.Count(), 1);
    EXPECT_EQ(cell.IndentMgr->LeftEdges->Count(), 0);
    EXPECT_EQ(cell.IndentMgr->RightEdges->Count(), 0);
    EXPECT_EQ(cell.IndentMgr->CurrentOwner, nullptr);
}
