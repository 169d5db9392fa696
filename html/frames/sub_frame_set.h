#pragma once
// One FRAMESET element: a panel that shares its width or height among its frames and nested sets by the ROWS or
// COLS codes, lets the user drag the lines between them, and can reload itself on a META refresh.
#include "html/frames/frame_base.h"
#include "html/frames/frame_set_sizes.h"
#include "platform/core/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class TTimer;
}

namespace html {

class TAttributeList;
class TViewFrame;

class TSubFrameSet : public TFrameBase
{
public:
    // Owner is the frame (or set) the panel belongs to; masterSet the top set (nullptr for the top set itself).
    TSubFrameSet(plat::TComponent* owner, TFrameSet* masterSet);
    ~TSubFrameSet() override;

    void RebuildFrameList() override;
    void SplitterMouseDown(plat::TComponent* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X,
                           int Y) override;
    void SplitterMouseMove(plat::TComponent* Sender, plat::TShiftState Shift, int X, int Y) override;
    void SplitterMouseUp(plat::TComponent* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X,
                         int Y) override;
    bool HasFixedSize(bool& AtStart, bool& AtEnd) override;
    void LoadContent(RequestResult* Result) override;
    void ReloadContent(int64_t Position) override;
    void UnloadContent() override;
    void ComputeSizes(int ALeft, int ATop, int AWidth, int AHeight) override;

    // The META refresh is due.
    virtual void RefreshTimerFired();
    // Frees every child and forgets the codes, sizes and bases.
    virtual void ClearFrames();
    // At the end of the FRAMESET: children and codes made to agree, BASE and BASE TARGET taken over.
    virtual void FinishFrameSet();

    // A new frame (attributes may be nullptr) at the end of the children, filling the set inside its bevel.
    TViewFrame* AppendFrame(const TAttributeList* attributes, const std::string& path);
    // A new nested set at the end of the children.
    TSubFrameSet* AppendFrameSet();
    void ApplyAttributes(const TAttributeList& attributes);
    void ReadDimensions(std::string_view value);
    // Sets the children's bounds from Sizes, scaled to the client area inside OuterBorder.
    void LayoutFrames();
    bool NearOuterEdge(int X, int Y) const;
    // The drag line at the pointer (screen coordinates), kept between the neighbouring lines, in screen
    // coordinates: two pixels across the set's client area.
    plat::TRect DragLineRect(plat::TPoint screenPointer) const;
    // Shows the drag line at rect; the same rect a second time takes it away again.
    void XorFocusRect(const plat::TRect& rect);
    // X, Y in this set's client coordinates.
    void TrackSplitter(plat::TComponent* Sender, int X, int Y);
    void RegisterFrameNames();
    void UnregisterFrameNames();
    void StartRefreshTimer();
    void FrameSetMetaHandler(plat::TComponent* Sender, const std::string& HttpEq, const std::string& Name,
                             const std::string& Content);

    // The frame that holds this set, nullptr at the top.
    TViewFrame* OwnerFrame() const;

    // The frames and nested sets, in document order; owned as components, freed by ClearFrames.
    std::vector<TFrameBase*> Children;
    // Size codes from ROWS or COLS: >= 0 pixels, -1..-99 star weights, below -99 percentages (+100).
    std::vector<int32_t> Dimensions;
    int DimCount = 0;
    bool Rows = false;
    // Sizes from the last ComputeSizes or drag, and their sum.
    std::vector<int32_t> Sizes;
    int32_t TotalSize = 0;
    // Edges[0] is 0, Edges[i] the end of child i - 1 after the last layout, inside OuterBorder.
    std::vector<int32_t> Edges;
    // FixedLines[i]: the line between child i - 1 and child i cannot be dragged.
    std::vector<bool> FixedLines;
    int SplitIndex = 0;
    plat::TRect LastRect{};
    int OuterBorder = 0;
    int BorderSize = 0;
    uint8_t FrameCharSet = 1;
    std::string Base, BaseTarget;
    int32_t RefreshDelay = 0;
    std::string RefreshURL, RefreshTarget;
    std::unique_ptr<plat::TTimer> RefreshTimer;
    bool Unloaded = false;

protected:
    // The parent control as a frame or set, for the events that pass outwards.
    TFrameBase* ParentFrameBase() const;
    // The line's size codes, sizes, edges and fixed marks sized for count entries.
    void SizeTables(int count);
    // Frees the children, the last first.
    void FreeChildren();
    // The lines on both sides of the one being dragged, in this set's client coordinates across the line.
    void DragRange(int& low, int& high) const;
};

} // namespace html
