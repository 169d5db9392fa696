#include "html/layout/section_base.h"

#include "html/doc/document_state.h"

#include <algorithm>

namespace html {

// A copy is laid out afresh before it is used: only the flow height and stacking key come along, and its
// position is 0 rather than unplaced.
TSectionBase::TSectionBase(TDocState* document, const TSectionBase& source)
    : Document(document), FlowHeight(source.FlowHeight), StackKey(source.StackKey), PosY(0)
{
}

int32_t TSectionBase::LayOut(plat::TCanvas*, int32_t, int32_t y, int32_t, int32_t, int32_t, int32_t,
                             IndentManager& iMgr, int32_t& maxWidth, int32_t& curs)
{
    // A kind without layout of its own keeps its height and covers no positions.
    FirstPos = curs;
    DrawnHeight = FlowHeight;
    maxWidth = iMgr.Width;
    PosY = DrawnTop = LayoutY = y;
    FlowBottom = y + FlowHeight;
    DrawnBottom = y + DrawnHeight;
    return FlowHeight;
}

int32_t TSectionBase::Paint(plat::TCanvas*, const plat::TRect&, IndentManager&, int32_t, int32_t, int32_t)
{
    return LayoutY + FlowHeight;
}

LinkHits TSectionBase::LinkAtPoint(plat::TCanvas*, int32_t, int32_t, TUrlTarget*&, TFormControlObj*&, std::string&)
{
    return 0;
}

bool TSectionBase::ImageAtPoint(int32_t, int32_t, TImageObj*&, int32_t&, int32_t&)
{
    return false;
}

int32_t TSectionBase::CaretAtPoint(plat::TCanvas*, int32_t, int32_t, int32_t&, int32_t&, int32_t&, bool&)
{
    return -1;
}

int32_t TSectionBase::SearchText(int32_t, std::string_view, bool)
{
    return -1;
}

int32_t TSectionBase::DocToSourcePos(int32_t)
{
    return -1;
}

int32_t TSectionBase::SourceToDocPos(int32_t, bool)
{
    return -1;
}

bool TSectionBase::CaretToPoint(plat::TCanvas*, int32_t, int32_t&, int32_t&)
{
    return false;
}

bool TSectionBase::CharAt(int32_t, char&, TSectionBase*&)
{
    return false;
}

void TSectionBase::WidthRange(plat::TCanvas*, int32_t& min, int32_t& max)
{
    min = 0;
    max = 0;
}

void TSectionBase::RegisterPosition()
{
    // A print copy has no position list.
    if (Document && Document->PositionList)
        Document->PositionList->push_back(this);
}

void TSectionBase::UnlinkFromDocument()
{
    if (!Document)
        return;
    if (Document->IDNameList)
        Document->IDNameList->RemoveObject(this);
    if (Document->PositionList)
        std::erase(*Document->PositionList, this);
}

} // namespace html
