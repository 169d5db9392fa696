// A FRAMESET element: its children, their sizes from ROWS or COLS, the lines between them that the user drags,
// and its META refresh.
#include "html/frames/sub_frame_set.h"

#include "html/frames/frame_set.h"
#include "html/frames/frame_viewer.h"
#include "html/frames/splitter_line.h"
#include "html/frames/view_frame.h"
#include "html/parser/charsets.h"
#include "html/support/attributes.h"
#include "html/support/text_routines.h"
#include "platform/core/files.h"
#include "platform/core/strings.h"
#include "platform/gui/timer.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace html {

namespace {

bool ShowsSplitCursor(plat::TComponent* sender)
{
    auto* control = dynamic_cast<plat::TWinControl*>(sender);
    return control && (control->Cursor() == plat::crVSplit || control->Cursor() == plat::crHSplit);
}

// The part of area that a child takes: size long from offset on, across the whole of area.
plat::TRect StripOf(bool rows, const plat::TRect& area, int offset, int size)
{
    if (rows)
        return {area.Left, area.Top + offset, area.Right, area.Top + offset + size};
    return {area.Left + offset, area.Top, area.Left + offset + size, area.Bottom};
}

void ShowCursor(plat::TComponent* sender, plat::TCursor cursor)
{
    if (auto* control = dynamic_cast<plat::TWinControl*>(sender))
        control->SetCursor(cursor);
}

} // namespace

TSubFrameSet::TSubFrameSet(plat::TComponent* owner, TFrameSet* masterSet) : TFrameBase(owner)
{
    // MasterSet may still be nullptr after this constructor; it has to be set before AppendFrame
    // or FinishFrameSet runs, since both use it unchecked.
    MasterSet = masterSet;
    if (auto* frame = dynamic_cast<TViewFrame*>(owner))
        FrameCharSet = frame->FrameCharSet;
    else if (auto* set = dynamic_cast<TSubFrameSet*>(owner))
        FrameCharSet = set->FrameCharSet;
    SetBevelOuter(plat::bvNone);
    SetBevelInner(plat::bvNone);
    OuterBorder = 0;
    if (masterSet)
        BorderSize = masterSet->BorderSize;
    // A resize only rescales the last computed sizes; the codes are not read again, so proportions
    // the user dragged survive it.
    OnResize = [this](plat::TComponent*) { LayoutFrames(); };
    OnMouseDown = [this](plat::TComponent* s, plat::TMouseButton b, plat::TShiftState sh, int x, int y) {
        SplitterMouseDown(s, b, sh, x, y);
    };
    OnMouseMove = [this](plat::TComponent* s, plat::TShiftState sh, int x, int y) { SplitterMouseMove(s, sh, x, y); };
    OnMouseUp = [this](plat::TComponent* s, plat::TMouseButton b, plat::TShiftState sh, int x, int y) {
        SplitterMouseUp(s, b, sh, x, y);
    };
    SetParentColor(true);
}

TSubFrameSet::~TSubFrameSet()
{
    // A drag of this set's line ends with the set.
    if (MasterSet && MasterSet->DraggingSet == this) {
        MasterSet->DraggingSet = nullptr;
        plat::ReleasePointerClamp();
    }
    FreeChildren();
}

TFrameBase* TSubFrameSet::ParentFrameBase() const
{
    return dynamic_cast<TFrameBase*>(Parent());
}

TViewFrame* TSubFrameSet::OwnerFrame() const
{
    // A FRAMESET written straight inside another is owned by that set, not by a frame, so it gets
    // nullptr here too, and RefreshTimerFired then loads nothing.
    return dynamic_cast<TViewFrame*>(Owner());
}

void TSubFrameSet::FreeChildren()
{
    // A child leaves the list before it is deleted, so nothing that runs during its destructor
    // finds it in Children. Only frames lower FrameTotal here; a nested set counts its own frames
    // off when its destructor calls this method.
    while (!Children.empty()) {
        TFrameBase* child = Children.back();
        Children.pop_back();
        if (MasterSet && dynamic_cast<TViewFrame*>(child))
            --MasterSet->FrameTotal;
        delete child;
    }
}

void TSubFrameSet::SizeTables(int count)
{
    const auto n = static_cast<size_t>(std::max(0, count));
    Dimensions.resize(n, -1);
    Sizes.resize(n, 0);
    Edges.resize(n + 1, 0);
    FixedLines.resize(n + 1, false);
}

// ---- Building

TViewFrame* TSubFrameSet::AppendFrame(const TAttributeList* attributes, const std::string& path)
{
    // The frame's constructor already reads this set's BorderSize and FrameCharSet, so the border
    // attributes and a charset META affect only frames appended after them.
    auto* frame = new TViewFrame(this, plat::ExtractFilePath(path), MasterSet, attributes);
    Children.push_back(frame);
    frame->SetBounds(OuterBorder, OuterBorder, Width() - 2 * OuterBorder, Height() - 2 * OuterBorder);
    frame->SetParent(this);
    // A set document that names itself in its frames would nest again in every frame; past the quota the
    // frames stay empty.
    if (!MasterSet->FrameQuotaLeft()) {
        frame->Source.clear();
        frame->OrigSource.clear();
    }
    ++MasterSet->FrameTotal;
    return frame;
}

TSubFrameSet* TSubFrameSet::AppendFrameSet()
{
    auto* set = new TSubFrameSet(this, MasterSet);
    Children.push_back(set);
    set->SetBounds(OuterBorder, OuterBorder, Width() - 2 * OuterBorder, Height() - 2 * OuterBorder);
    set->SetParent(this);
    return set;
}

void TSubFrameSet::ApplyAttributes(const TAttributeList& attributes)
{
    TAttribute* a = nullptr;
    if (attributes.FindSymbol(RowsSy, a)) {
        Rows = true;
        ReadDimensions(a->TextValue);
    }
    // ROWS with two or more codes wins: one set is never a grid.
    if (attributes.FindSymbol(ColsSy, a) && DimCount <= 1) {
        Rows = false;
        DimCount = 0;
        ReadDimensions(a->TextValue);
    }

    // Only the top set decides on borders.
    if (MasterSet != this || (MasterSet->FrameViewer->FrameOptions & foNoBorder))
        return;
    if (attributes.FindSymbol(BorderSy, a) || attributes.FindSymbol(FrameBorderSy, a)) {
        // A border below 2 is made up by a bevel round the whole set: 0 gives OuterBorder 2, 1
        // gives 1, and 2 or more gives none. A negative number counts as 0. BORDER is looked up
        // first, so FRAMEBORDER matters only without it.
        const int v = std::max(0, a->NumValue);
        BorderSize = v;
        OuterBorder = std::max(2 - v, 0);
        if (OuterBorder > 0) {
            SetBevelOuter(plat::bvLowered);
            SetBevelWidth(OuterBorder);
        }
    } else
        BorderSize = 2;
}

void TSubFrameSet::ReadDimensions(std::string_view value)
{
    Dimensions = ReadSizeCodes(value);
    DimCount = static_cast<int>(Dimensions.size());
}

void TSubFrameSet::FinishFrameSet()
{
    // Codes and children agree: extra children are single stars, extra codes get empty frames.
    const int children = static_cast<int>(Children.size());
    if (DimCount < children) {
        // Two codes and three children give a third code of -1; three codes and one child give two
        // more frames with no source, which stay blank. The tables are sized only after that, when
        // DimCount has its final value.
        Dimensions.resize(static_cast<size_t>(children), -1);
        DimCount = children;
    } else
        while (static_cast<int>(Children.size()) < DimCount)
            AppendFrame(nullptr, {});
    SizeTables(DimCount);

    const TParsedHead& head = MasterSet->FrameViewer->FrameSetHead;
    Base = head.Base;
    BaseTarget = head.BaseTarget;
}

void TSubFrameSet::ClearFrames()
{
    FreeChildren();
    DimCount = 0;
    Rows = false;
    Dimensions.clear();
    Sizes.clear();
    TotalSize = 0;
    // Edges and FixedLines keep one entry, since they are one longer than the list of children
    // even when it is empty.
    Edges.assign(1, 0);
    FixedLines.assign(1, false);
    SplitIndex = 0;
    Base.clear();
    BaseTarget.clear();
}

// ---- Sizes and layout

void TSubFrameSet::ComputeSizes(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Codes become pixels against the height or width given, then the strips go down to the
    // children, whose nested sets work out their own sizes. No control moves here; LayoutFrames
    // does that from Sizes.
    const std::vector<int32_t> codes(Dimensions.begin(), Dimensions.begin() + std::min<size_t>(DimCount, Dimensions.size()));
    Sizes = SharesOfCodes(codes, Rows ? AHeight : AWidth);
    TotalSize = std::accumulate(Sizes.begin(), Sizes.end(), 0);

    int before = 0;
    const size_t n = std::min(Children.size(), Sizes.size());
    for (size_t i = 0; i < n; ++i) {
        const plat::TRect strip = StripOf(Rows, {ALeft, ATop, ALeft + AWidth, ATop + AHeight}, before, Sizes[i]);
        Children[i]->ComputeSizes(strip.Left, strip.Top, strip.Width(), strip.Height());
        before += Sizes[i];
    }
}

void TSubFrameSet::LayoutFrames()
{
    if (Children.empty())
        return;
    const int width = std::max(0, ClientWidth() - 2 * OuterBorder);
    const int height = std::max(0, ClientHeight() - 2 * OuterBorder);
    const plat::TRect inner{OuterBorder, OuterBorder, OuterBorder + width, OuterBorder + height};
    // If the scaled sizes come back as 50 and 150, Edges becomes 0, 50, 200, and DragRange and
    // TrackSplitter work from these. Sizes itself stays as it was, so repeated resizing builds up
    // no rounding loss.
    const std::vector<int32_t> sizes = ScaleSizes(Sizes, TotalSize, Rows ? height : width);
    if (Edges.size() < sizes.size() + 1)
        Edges.resize(sizes.size() + 1, 0);

    // The children fill the set in the proportions of the last computed sizes.
    int sum = 0;
    const size_t n = std::min(Children.size(), sizes.size());
    for (size_t i = 0; i < n; ++i) {
        const plat::TRect strip = StripOf(Rows, inner, sum, sizes[i]);
        Children[i]->SetBounds(strip.Left, strip.Top, strip.Width(), strip.Height());
        sum += sizes[i];
        Edges[i + 1] = sum;
    }
}

bool TSubFrameSet::HasFixedSize(bool& AtStart, bool& AtEnd)
{
    AtStart = AtEnd = false;
    bool result = false;
    if (FixedLines.size() < Children.size() + 1)
        FixedLines.resize(Children.size() + 1, false);
    for (size_t i = 0; i < Children.size(); ++i) {
        bool start = false, end = false;
        if (!Children[i]->HasFixedSize(start, end))
            continue;
        result = true;
        FixedLines[i] = FixedLines[i + 1] = true;
        if (start && i == 0)
            AtStart = true;
        if (end && i + 1 == Children.size())
            AtEnd = true;
    }
    return result;
}

// ---- Splitter lines

bool TSubFrameSet::NearOuterEdge(int X, int Y) const
{
    // A set 400 wide counts X from 397 to 403 as near its right edge; 396 is 4 away and is left to
    // the set's own lines.
    return std::abs(X) <= 3 || std::abs(X - Width()) <= 3 || std::abs(Y) <= 3 || std::abs(Y - Height()) <= 3;
}

void TSubFrameSet::DragRange(int& low, int& high) const
{
    // With OuterBorder 2, Edges 0, 100, 300 and SplitIndex 1, low is 2 + 0 + 1 = 3 and high is 2 +
    // 300 - 1 = 301. When the neighbours leave no room, high is raised to low, because std::clamp
    // in the callers needs low <= high.
    const auto at = [this](int i) { return i >= 0 && i < static_cast<int>(Edges.size()) ? Edges[static_cast<size_t>(i)] : 0; };
    low = OuterBorder + at(SplitIndex - 1) + 1;
    high = OuterBorder + at(SplitIndex + 1) - 1;
    if (high < low)
        high = low;
}

plat::TRect TSubFrameSet::DragLineRect(plat::TPoint screenPointer) const
{
    // The pointer is clamped in client coordinates, where DragRange works, and moved back to the
    // screen: with rows, origin 50, pointer 400 and high 301 give 301 + 50 = 351, a line from 350
    // to 352.
    const plat::TPoint origin = ClientToScreen({0, 0});
    int low = 0, high = 0;
    DragRange(low, high);
    if (Rows) {
        const int y = std::clamp(screenPointer.Y - origin.Y, low, high) + origin.Y;
        return {origin.X, y - 1, origin.X + ClientWidth(), y + 1};
    }
    const int x = std::clamp(screenPointer.X - origin.X, low, high) + origin.X;
    return {x - 1, origin.Y, x + 1, origin.Y + ClientHeight()};
}

void TSubFrameSet::XorFocusRect(const plat::TRect& rect)
{
    TFrameSet& master = *MasterSet;
    const plat::TPoint topLeft = master.ScreenToClient({rect.Left, rect.Top});
    master.DragLine().Toggle({topLeft.X, topLeft.Y, topLeft.X + rect.Width(), topLeft.Y + rect.Height()});
}

void TSubFrameSet::TrackSplitter(plat::TComponent* Sender, int X, int Y)
{
    // While a line is dragged, the line follows the pointer.
    if (TSubFrameSet* dragging = MasterSet->DraggingSet) {
        // LastRect is the rectangle on show, and passing it again hides the line, so it may change
        // only between the two calls. X and Y belong to the set that got the event, which may not
        // be the dragging one, hence the way over screen coordinates.
        dragging->XorFocusRect(dragging->LastRect);
        dragging->LastRect = dragging->DragLineRect(ClientToScreen({X, Y}));
        dragging->XorFocusRect(dragging->LastRect);
        return;
    }

    // The nearest inner line; of two as near, the one the pointer is past. Lines stand inside the outer bevel.
    const int p = (Rows ? Y : X) - OuterBorder;
    int best = 9999;
    for (int i = 1; i < DimCount && i < static_cast<int>(Edges.size()); ++i) {
        const int d = p - Edges[static_cast<size_t>(i)];
        if (std::abs(d) < std::abs(best)) {
            best = d;
            SplitIndex = i;
        } else if (std::abs(d) == std::abs(best) && d >= 0)
            SplitIndex = i;
    }

    // With fewer than two codes the loop finds nothing, best stays 9999 and the normal cursor is
    // shown. The cursor set on Sender is also the state that SplitterMouseDown tests before it
    // starts a drag.
    const bool fixed = SplitIndex >= 0 && SplitIndex < static_cast<int>(FixedLines.size()) &&
                       FixedLines[static_cast<size_t>(SplitIndex)];
    if (std::abs(best) <= 4 && !fixed)
        ShowCursor(Sender, Rows ? plat::crVSplit : plat::crHSplit);
    else
        ShowCursor(Sender, MasterSet->FrameViewer->Cursor());
}

void TSubFrameSet::SplitterMouseMove(plat::TComponent* Sender, plat::TShiftState Shift, int X, int Y)
{
    // Near its own edge a nested set hands the pointer to the enclosing set's lines.
    if (NearOuterEdge(X, Y))
        if (TFrameBase* parent = ParentFrameBase()) {
            // Adding Left and Top turns the point into the parent's client coordinates. A parent
            // frame hands it on to its own set, unless the frame has NoResize.
            parent->SplitterMouseMove(Sender, Shift, X + Left(), Y + Top());
            return;
        }
    TrackSplitter(Sender, X, Y);
}

void TSubFrameSet::SplitterMouseDown(plat::TComponent* Sender, plat::TMouseButton Button, plat::TShiftState Shift,
                                     int X, int Y)
{
    if (Button != plat::mbLeft)
        return;
    // Near its edge a nested set hands the press to the enclosing set; the top set keeps it, since its lines meet
    // its own bevel there.
    if (NearOuterEdge(X, Y))
        if (TFrameBase* parent = ParentFrameBase()) {
            parent->SplitterMouseDown(Sender, Button, Shift, X + Left(), Y + Top());
            return;
        }
    // The split cursor says that the last move chose a line that can be dragged.
    if (!ShowsSplitCursor(Sender) || SplitIndex < 1 || SplitIndex >= DimCount)
        return;
    // From here on TrackSplitter steers this line, whichever set of the tree calls it.
    MasterSet->DraggingSet = this;

    // The pointer stays between the neighbouring lines, across the whole set.
    int low = 0, high = 0;
    DragRange(low, high);
    const plat::TPoint origin = ClientToScreen({0, 0});
    if (Rows)
        plat::ClampPointer({origin.X, origin.Y + low, origin.X + ClientWidth(), origin.Y + high + 1});
    else
        plat::ClampPointer({origin.X + low, origin.Y, origin.X + high + 1, origin.Y + ClientHeight()});
    LastRect = DragLineRect(ClientToScreen({X, Y}));
    XorFocusRect(LastRect);
}

void TSubFrameSet::SplitterMouseUp(plat::TComponent* Sender, plat::TMouseButton Button, plat::TShiftState Shift,
                                   int X, int Y)
{
    if (Button != plat::mbLeft)
        return;
    // The press may have been handed outwards, so the release climbs through the parents until it
    // reaches the set that holds the drag. Without one it ends at the top with no effect.
    if (MasterSet->DraggingSet != this) {
        if (TFrameBase* parent = ParentFrameBase())
            parent->SplitterMouseUp(Sender, Button, Shift, X + Left(), Y + Top());
        return;
    }
    MasterSet->DraggingSet = nullptr;
    XorFocusRect(LastRect);
    plat::ReleasePointerClamp();

    // The line drops where it was drawn, between its neighbours; the sizes follow the edges.
    int low = 0, high = 0;
    DragRange(low, high);
    Edges[static_cast<size_t>(SplitIndex)] = std::clamp(Rows ? Y : X, low, high) - OuterBorder;
    // Sizes go back to the scale of TotalSize, not of screen pixels: Edges 0, 50, 200 and
    // TotalSize 400 give 100 and 300. An empty whole gives zeros, which avoids a division by zero.
    // Dimensions stay as they were, so the next ComputeSizes replaces the dragged sizes.
    const int32_t whole = Edges[static_cast<size_t>(DimCount)];
    for (int i = 0; i < DimCount; ++i) {
        const auto k = static_cast<size_t>(i);
        Sizes[k] = whole == 0 ? 0 : std::max(0, plat::MulDiv(Edges[k + 1] - Edges[k], TotalSize, whole));
    }
    LayoutFrames();
    Invalidate();
}

// ---- Frame names

namespace {

// Goes down both through sets that frames hold and sets nested straight in sets, an outer frame
// before those inside it. Sets kept only in a frame's history are not reached.
template <typename Visit>
void ForEachFrame(const TSubFrameSet& set, const Visit& visit)
{
    for (TFrameBase* child : set.Children) {
        if (auto* frame = dynamic_cast<TViewFrame*>(child)) {
            visit(*frame);
            if (frame->NestedSet)
                ForEachFrame(*frame->NestedSet, visit);
        } else if (auto* nested = dynamic_cast<TSubFrameSet*>(child))
            ForEachFrame(*nested, visit);
    }
}

} // namespace

void TSubFrameSet::RegisterFrameNames()
{
    plat::TStringList& names = MasterSet->FrameNames;
    ForEachFrame(*this, [&names](TViewFrame& frame) {
        if (frame.WinName.empty())
            return;
        // The last frame of a name wins.
        const std::string key = plat::UpperCase(frame.WinName);
        int index = 0;
        if (names.Find(key, index))
            names.PutObject(index, &frame);
        else
            names.AddObject(key, &frame);
    });
}

void TSubFrameSet::UnregisterFrameNames()
{
    plat::TStringList& names = MasterSet->FrameNames;
    ForEachFrame(*this, [&names](TViewFrame& frame) {
        int index = 0;
        if (!frame.WinName.empty() && names.Find(plat::UpperCase(frame.WinName), index))
            names.Delete(index);
    });
}

void TSubFrameSet::RebuildFrameList()
{
    for (TFrameBase* child : Children)
        child->RebuildFrameList();
}

// ---- Content

void TSubFrameSet::LoadContent(RequestResult*)
{
    for (TFrameBase* child : Children)
        child->LoadContent(nullptr);
}

void TSubFrameSet::ReloadContent(int64_t Position)
{
    for (TFrameBase* child : Children)
        child->ReloadContent(Position);
    if (RefreshDelay > 0 && RefreshTimer)
        RefreshTimer->SetEnabled(true);
    Unloaded = false;
}

void TSubFrameSet::UnloadContent()
{
    // A tick that still comes after this finds Unloaded set and loads nothing.
    if (RefreshTimer)
        RefreshTimer->SetEnabled(false);
    for (TFrameBase* child : Children)
        child->UnloadContent();
    TFrameViewer& fv = *MasterSet->FrameViewer;
    if (fv.OnSoundRequest)
        fv.OnSoundRequest(MasterSet, "", 0, true);
    Unloaded = true;
}

// ---- META and refresh

void TSubFrameSet::FrameSetMetaHandler(plat::TComponent* Sender, const std::string& HttpEq, const std::string& Name,
                                       const std::string& Content)
{
    uint8_t charset = 0;
    if (plat::SameText(HttpEq, "content-type") && LookUpCharsetName(Content, charset))
        FrameCharSet = charset;

    TFrameViewer& fv = *MasterSet->FrameViewer;
    if (fv.OnMeta)
        fv.OnMeta(Sender, HttpEq, Name, Content);

    if (!(fv.FrameOptions & foMetaRefresh) || !plat::SameText(HttpEq, "refresh"))
        return;
    // "5; URL=next.htm" gives delay 5 and RefreshURL next.htm. "30" has no semicolon, so the whole
    // text is the number, and the owner frame's own source is taken. Text that is no number gives
    // -1 and is ignored.
    const size_t semicolon = Content.find(';');
    const int delay = plat::StrToIntDef(Content.substr(0, semicolon), -1);
    if (delay < 0)
        return;
    const size_t url = plat::LowerCase(Content).find("url=");
    if (url != std::string::npos)
        RefreshURL = Content.substr(url + 4);
    else if (TViewFrame* frame = OwnerFrame())
        RefreshURL = frame->Source;
    else
        RefreshURL.clear();
    // 0 means no refresh to the code that tests RefreshDelay > 0, so an immediate refresh is
    // stored as 1.
    RefreshDelay = delay == 0 ? 1 : delay;
}

void TSubFrameSet::StartRefreshTimer()
{
    RefreshTarget = UrlToLocalPath(RefreshURL);
    if (!plat::FileExists(RefreshTarget))
        return;
    if (!RefreshTimer) {
        RefreshTimer = std::make_unique<plat::TTimer>();
        RefreshTimer->OnTimer = [this](plat::TComponent*) { RefreshTimerFired(); };
    }
    RefreshTimer->SetInterval(RefreshIntervalMs(RefreshDelay));
    RefreshTimer->SetEnabled(true);
}

void TSubFrameSet::RefreshTimerFired()
{
    TFrameViewer& fv = *MasterSet->FrameViewer;
    // Another load or history move is under way: the refresh waits for the next tick.
    if (fv.FrameWorkRefused())
        return;
    // One refresh per load: the timer stops here, and ReloadContent or StartRefreshTimer arms it
    // again. Stopping comes after the busy check, since a refused tick must leave the timer
    // running.
    if (RefreshTimer)
        RefreshTimer->SetEnabled(false);
    TViewFrame* frame = OwnerFrame();
    if (Unloaded || !frame)
        return;
    // The strings that LoadInFrame is given are locals, so they stay valid even if the load frees
    // this set and RefreshTarget with it.
    std::string name, dest;
    SplitAtHash(RefreshTarget, name, dest);
    TFrameViewer::TFrameLoadScope busy(fv);
    frame->LoadInFrame(name, dest, true, true);
}

} // namespace html
