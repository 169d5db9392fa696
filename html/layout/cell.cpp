/*
 * Stacks sections one under the other and passes paint, hit-test, search and position requests on
 * to them; in lookups the first section with an answer ends the search. Layout comes first: it
 * gives the sections their places and sets FirstPos and PosCount, which CharAt and the copying of
 * a selection rely on. The float edges come through IndentMgr, which a TCell points at a manager
 * of its own, cleared at each layout and moved to the paint position at each paint, while a
 * TBlockCell needs one lent before its sections are laid out or painted.
 */
#include "html/layout/cell.h"

#include "html/doc/document_state.h"
#include "html/layout/process_error.h"
#include "platform/core/hooks.h"

#include <algorithm>

namespace html {

namespace {

// The class library's caption of an error message box.
constexpr const char* ErrorCaption = "Fehler";

bool BandHolds(const TSectionBase& section, int32_t y)
{
    // The bottom edge is left out, so a y where two sections meet belongs to the lower one: with
    // bands 0 to 20 and 20 to 40, y 20 is in the second.
    return section.DrawnTop <= y && y < section.DrawnBottom;
}

} // namespace

TCellBasic::TCellBasic(TDocState* document, const TCellBasic& source) : Document(document), OwnerTag(source.OwnerTag)
{
    // The clones go through AddSection, so they are finished and possibly dropped like parsed
    // ones. Layout values stay at their defaults, and the copy has to be laid out before it is
    // painted.
    for (int i = 0; i < source.Count(); ++i)
        AddSection(source[i]->CreateClone(document));
}

void TCellBasic::AddSection(std::unique_ptr<TSectionBase> section)
{
    if (!section)
        return;
    // An empty paragraph survives only when it must still clear floats or serve as a link destination.
    if (section->FinishForCell()) {
        // Must come before the section is freed on return, or the document's lists could keep
        // pointers to it.
        section->UnlinkFromDocument();
        return;
    }
    TSectionBase* added = section.get();
    Add(std::move(section));
    added->SetDocument(Document);
}

bool TCellBasic::DropLastBottomMargin()
{
    // Text, tables, rules and absolutely positioned blocks are passed over; the last flowing block answers.
    for (int i = Count() - 1; i >= 0; --i) {
        TSectionBase* section = Items(i);
        if (section->IsAbsolutelyPositioned())
            continue;
        // An empty optional means the section has no say and the search goes on upwards; a plain
        // false ends it.
        if (const std::optional<bool> dropped = section->DropLastBottomMargin())
            return *dropped;
    }
    return false;
}

IndentManager& TCellBasic::Manager() const
{
    if (!IndentMgr)
        throw plat::Exception("cell laid out without float edges");
    return *IndentMgr;
}

bool TCellBasic::LayOutSection(int index, plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef,
                               int32_t aWidth, int32_t aHeight, int32_t& height, int32_t& maxWidth, int32_t& curs)
{
    TSectionBase* section = Items(index);
    try {
        height = section->LayOut(canvas, x, y, xRef, yRef, aWidth, aHeight, Manager(), maxWidth, curs);
        return true;
    } catch (const EProcessError& e) {
        // Out of the cell and out of the document's lists before the box is up: a paint or hover while it is
        // shown must not reach the section. Positions it handed out are not taken back.
        Owned<TSectionBase> dropped = Extract(index);
        dropped->UnlinkFromDocument();
        plat::MessageBox(e.Message(), ErrorCaption, plat::MsgKind::Error, plat::mbOK);
        return false;
    }
}

int32_t TCellBasic::LayOut(plat::TCanvas* canvas, int32_t y, int32_t aWidth, int32_t aHeight, int32_t& maxWidth,
                           int32_t& curs)
{
    LayoutY = y;
    FirstPos = curs;
    maxWidth = 0;
    int32_t h = 0;
    // By index: a dropped section shrinks the list and the next one moves into its place.
    for (int i = 0; i < Count();) {
        int32_t sectionHeight = 0, w = 0;
        // A dropped section adds no height, so the next one starts where it would have: from y
        // 100, a height of 30, a failure and a height of 20 put the third section at 130 and
        // return 50.
        if (!LayOutSection(i, canvas, 0, y + h, 1000, 1000, aWidth, aHeight, sectionHeight, w, curs))
            continue;
        h += sectionHeight;
        maxWidth = std::max(maxWidth, w);
        ++i;
    }
    PosCount = curs - FirstPos;
    return h;
}

void TCellBasic::WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max)
{
    min = 0;
    max = 0;
    for (int i = 0; i < Count(); ++i) {
        int32_t sectionMin = 0, sectionMax = 0;
        Items(i)->WidthRange(canvas, sectionMin, sectionMax);
        // The sections share one column, so the widest demand wins on both counts: 40 to 200 and
        // 90 to 120 give 90 to 200.
        min = std::max(min, sectionMin);
        max = std::max(max, sectionMax);
    }
}

int32_t TCellBasic::Paint(plat::TCanvas* canvas, const plat::TRect& aRect, int32_t, int32_t x, int32_t y, int32_t xRef,
                          int32_t yRef)
{
    int32_t result = y;
    if (Empty())
        return result;
    IndentManager& manager = Manager();
    for (int i = 0; i < Count(); ++i)
        result = Items(i)->Paint(canvas, aRect, manager, x, xRef, yRef);
    return result;
}

LinkHits TCellBasic::LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                                 TFormControlObj*& formControl, std::string& title)
{
    // The title is left to the caller.
    urlTarget = nullptr;
    formControl = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TSectionBase* section = Items(i);
        if (!BandHolds(*section, y))
            continue;
        // A section whose band holds y may still have no hit, and the search then goes on, since
        // bands can overlap.
        if (const LinkHits hits = section->LinkAtPoint(canvas, x, y, urlTarget, formControl, title))
            return hits;
    }
    return 0;
}

bool TCellBasic::ImageAtPoint(int32_t x, int32_t y, TImageObj*& obj, int32_t& ix, int32_t& iy)
{
    obj = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TSectionBase* section = Items(i);
        if (BandHolds(*section, y) && section->ImageAtPoint(x, y, obj, ix, iy))
            return true;
    }
    return false;
}

int32_t TCellBasic::CaretAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t& caretX, int32_t& caretY,
                                 int32_t& caretHeight, bool& inText)
{
    for (int i = 0; i < Count(); ++i) {
        TSectionBase* section = Items(i);
        if (!BandHolds(*section, y))
            continue;
        const int32_t pos = section->CaretAtPoint(canvas, x, y, caretX, caretY, caretHeight, inText);
        if (pos >= 0)
            return pos;
    }
    return -1;
}

int32_t TCellBasic::SearchText(int32_t pos, std::string_view subStr, bool matchCase)
{
    for (int i = 0; i < Count(); ++i) {
        const int32_t found = Items(i)->SearchText(pos, subStr, matchCase);
        if (found >= 0)
            return found;
    }
    return -1;
}

int32_t TCellBasic::DocToSourcePos(int32_t pos)
{
    for (int i = 0; i < Count(); ++i) {
        const int32_t index = Items(i)->DocToSourcePos(pos);
        if (index >= 0)
            return index;
    }
    return -1;
}

int32_t TCellBasic::SourceToDocPos(int32_t sourceIndex, bool atEnd)
{
    const int n = Count();
    for (int k = 0; k < n; ++k) {
        const int32_t pos = Items(atEnd ? n - 1 - k : k)->SourceToDocPos(sourceIndex, atEnd);
        if (pos >= 0)
            return pos;
    }
    return -1;
}

bool TCellBasic::CaretToPoint(plat::TCanvas* canvas, int32_t pos, int32_t& x, int32_t& y)
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->CaretToPoint(canvas, pos, x, y))
            return true;
    return false;
}

// Both ends count: FirstPos 10 and PosCount 5 let 10 to 15 through. The sum is taken in 64 bits so
// that it cannot overflow.
bool TCellBasic::CharAt(int32_t pos, char& ch, TSectionBase*& obj)
{
    // The position just past the cell's end still goes to the sections.
    if (pos < FirstPos || int64_t{pos} > int64_t{FirstPos} + PosCount)
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->CharAt(pos, ch, obj))
            return true;
    return false;
}

void TCellBasic::CopySelectedText()
{
    if (!Document || Document->SelStart >= Document->SelEnd)
        return;
    for (int i = 0; i < Count(); ++i) {
        TSectionBase* section = Items(i);
        if (int64_t{section->FirstPos} + section->PosCount <= Document->SelStart)
            continue;
        // Stopping here relies on positions rising with the list order, as layout hands them out
        // from one running curs. For a selection from 10 to 20, a section covering 0 to 10 is
        // skipped above and one that starts at 20 ends the loop.
        if (section->FirstPos >= Document->SelEnd)
            break;
        section->CopySelectedText();
    }
}

void TCellBasic::RegisterPosition()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->RegisterPosition();
}

void TCellBasic::UnlinkFromDocument()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->UnlinkFromDocument();
}

TCell::TCell(TDocState* document) : TCellBasic(document), ownManager_(std::make_unique<IndentManager>())
{
    IndentMgr = ownManager_.get();
}

TCell::TCell(TDocState* document, const TCell& source)
    : TCellBasic(document, source), ownManager_(std::make_unique<IndentManager>())
{
    // The base has already cloned the sections by now, with IndentMgr still null, so adding a
    // section must not ask for Manager().
    IndentMgr = ownManager_.get();
}

int32_t TCell::LayOut(plat::TCanvas* canvas, int32_t y, int32_t aWidth, int32_t aHeight, int32_t& maxWidth,
                      int32_t& curs)
{
    IndentManager& m = *ownManager_;
    // Float records left from an earlier layout would narrow the lines of this one. Width is kept
    // for Paint, which rebuilds the right edge from it.
    m.ResetLists();
    m.SetEdges(0, aWidth);
    m.Width = aWidth;
    int32_t h = 0;
    {
        const IndentLimitsScope limits(m, this, 0, aWidth, y);
        h = TCellBasic::LayOut(canvas, y, aWidth, aHeight, maxWidth, curs);
    }
    // A cell is always tall enough for the floats that reach below its last section.
    const int32_t floats = m.LowestBottom() - LayoutY;
    // LowestBottom is a document position, hence LayoutY comes off: from y 100, sections 40 high
    // and a float down to 190 give 90.
    return std::max(h, floats);
}

int32_t TCell::Paint(plat::TCanvas* canvas, const plat::TRect& aRect, int32_t paintWidth, int32_t x, int32_t y,
                     int32_t xRef, int32_t yRef)
{
    // The float records of the last layout apply at the paint position.
    IndentManager& m = *ownManager_;
    // Laid out between 0 and 300 and painted at x 50, the cell gets the edges 50 and 350.
    m.SetEdges(x, x + m.Width);
    m.PaintWidth = paintWidth;
    PaintY = y;
    return TCellBasic::Paint(canvas, aRect, paintWidth, x, y, xRef, yRef);
}

void TBlockCell::LayOutChildren(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                                int32_t aHeight, int32_t& maxWidth, int32_t& curs)
{
    LayoutY = y;
    FirstPos = curs;
    maxWidth = 0;
    int32_t h = 0;
    ContentBottom = 0;
    // Starts high so that the first child's top replaces it; an empty cell keeps 990000 with a
    // bottom of 0, a band that holds no y.
    DrawnTop = 990000;
    DrawnBottom = 0;
    IndentManager& manager = Manager();
    for (int i = 0; i < Count(); ++i) {
        TSectionBase* section = Items(i);
        int32_t w = 0;
        h += section->LayOut(canvas, x, y + h, xRef, yRef, aWidth, aHeight, manager, w, curs);
        maxWidth = std::max(maxWidth, w);
        // Absolutely positioned blocks count for the drawn band but not for the content bottom.
        if (!section->IsAbsolutelyPositioned())
            ContentBottom = std::max(ContentBottom, section->FlowBottom);
        DrawnTop = std::min(DrawnTop, section->DrawnTop);
        DrawnBottom = std::max(DrawnBottom, section->DrawnBottom);
    }
    PosCount = curs - FirstPos;
    // TotalHeight adds up the heights the children returned, while ContentBottom is a document
    // position, the lowest FlowBottom among those not absolutely positioned.
    TotalHeight = h;
}

} // namespace html
