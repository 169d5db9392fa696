#pragma once
// Scroll bars with the class library's model: the bar reports what the user did as a scroll code and moves only
// to the position its handler leaves.
#include "platform/gui/controls.h"

namespace plat {

enum TScrollBarKind { sbHorizontal, sbVertical };

enum TScrollCode : int {
    scLineUp = 0,
    scLineDown = 1,
    scPageUp = 2,
    scPageDown = 3,
    scPosition = 4,
    scTrack = 5,
    scTop = 6,
    scBottom = 7,
    scEndScroll = 8,
};

using TScrollEvent = std::function<void(TComponent* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TWinControl
{
public:
    explicit TScrollBar(TComponent* owner = nullptr);

    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind kind);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int v) { SetParams(position_, v, max_); }
    void SetMax(int v) { SetParams(position_, min_, v); }
    // Clamped to Min .. Max; raises OnChange when it changes.
    void SetPosition(int v) { SetParams(v, min_, max_); }
    void SetParams(int position, int min, int max);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int v) { smallChange_ = v; }
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int v) { largeChange_ = v; }
    // The thumb's share of the range: the largest position shown is Max - PageSize + 1.
    int PageSize() const { return page_; }
    void SetPageSize(int page);

    // The style's thickness of a bar: the width of a vertical one, the height of a horizontal one. A new bar is
    // 0 x 0 until placed, so this is what a control that shows bars measures with.
    static int SystemThickness();

    TScrollEvent OnScroll;
    TNotifyEvent OnChange;

protected:
    // What the user did: the code, and for scTrack and scPosition the thumb's position. The base computes the new
    // position from the code (lines by SmallChange, pages by LargeChange, Min, Max or the thumb), clamps it to
    // Min .. Max, lets OnScroll change it and takes it.
    virtual void Scroll(TScrollCode code, int trackPos);
    // Shows lo .. hi (the largest position) with the page and the position on the Qt bar.
    void ShowRange(int64_t lo, int64_t hi, int page, int position);

private:
    void Sync();
    void Connect();

    TScrollBarKind kind_ = sbHorizontal;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
    int page_ = 0;
    bool range32_ = false;

    friend class T32ScrollBar;
};

// The viewer's vertical bar: four 32-bit values set together, the system touched only when one changes. The
// largest position is Max32 - Page32 + 1; with nothing to scroll the bar is disabled.
class T32ScrollBar : public TScrollBar
{
public:
    explicit T32ScrollBar(TComponent* owner = nullptr);

    int Pos32() const { return pos32_; }
    int Min32() const { return min32_; }
    int Max32() const { return max32_; }
    int Page32() const { return page32_; }
    // Nothing when all four equal the stored values.
    void ApplyRange(int pos, int page, int min, int max);
    void PutPosition(int pos) { ApplyRange(pos, page32_, min32_, max32_); }
    void PutMax(int max) { ApplyRange(pos32_, page32_, min32_, max); }
    // The thumb's position during a notification (the track position while it is dragged).
    int TrackPos() const { return trackPos_; }
    // Number of times the bar itself was changed; lets tests see that unchanged values cost nothing.
    int RangeUpdates() const { return rangeUpdates_; }

    // The bar's own notification; the base of CNVScroll raises it. Position, page and range stay as they are until
    // the handler applies new ones.
    std::function<void(T32ScrollBar* Sender, TScrollCode Code)> OnNotify;

protected:
    void Scroll(TScrollCode code, int trackPos) override;
    virtual void CNVScroll(TScrollCode code);

private:
    int pos32_ = 0;
    int min32_ = 0;
    int max32_ = 0;
    int page32_ = 0;
    int trackPos_ = 0;
    int rangeUpdates_ = 0;
};

} // namespace plat
