#include "html/layout/indent_manager.h"

#include "html/layout/clamped_sum.h"
#include "html/layout/floating_objects.h"

#include <algorithm>

namespace html {

namespace {

// The lowest bottom of the float records (those without owner) of one side; false without any.
bool LowestFloatBottom(const TFreeList<IndentRec>& list, int32_t& lowest)
{
    bool any = false;
    for (int i = 0; i < list.Count(); ++i) {
        const IndentRec* rec = list[i];
        if (rec->Owner)
            continue;
        lowest = any ? std::max(lowest, rec->EdgeBottom) : rec->EdgeBottom;
        any = true;
    }
    return any;
}

// The nearest float bottom below y on one side; y itself without any.
int32_t NextFloatBottom(const TFreeList<IndentRec>& list, int32_t y)
{
    int32_t next = y;
    for (int i = 0; i < list.Count(); ++i) {
        const IndentRec* rec = list[i];
        if (!rec->Owner && rec->EdgeBottom > y && (next == y || rec->EdgeBottom < next))
            next = rec->EdgeBottom;
    }
    return next;
}

bool Applies(const IndentRec& rec, int32_t y, const void* currentOwner)
{
    return rec.EdgeTop <= y && y < rec.EdgeBottom && (!rec.Owner || rec.Owner == currentOwner);
}

} // namespace

IndentManagerBasic::IndentManagerBasic()
{
    RightEdges = std::make_unique<TFreeList<IndentRec>>();
    LeftEdges = std::make_unique<TFreeList<IndentRec>>();
}

// The members go in reverse order of declaration: the right list first, then the left one.
IndentManagerBasic::~IndentManagerBasic() = default;

void IndentManagerBasic::ResetLists()
{
    LeftEdges->FreeItems();
    RightEdges->FreeItems();
    CurrentOwner = nullptr;
}

void IndentManagerBasic::SetEdges(int32_t left, int32_t right)
{
    LeftLimit = left;
    RightLimit = right;
    CurrentOwner = nullptr;
}

int32_t IndentManagerBasic::LeftEdgeAt(int32_t y) const
{
    // Of the records that apply, the rightmost; records of an enclosing block that is not the owner now are
    // passed over, so only the innermost block's sides and all floats count.
    int32_t best = NoLeftEdge;
    for (int i = 0; i < LeftEdges->Count(); ++i) {
        const IndentRec* rec = (*LeftEdges)[i];
        if (Applies(*rec, y, CurrentOwner) && rec->EdgeX > best)
            best = rec->EdgeX;
    }
    if (best == NoLeftEdge)
        best = 0;
    return ClampedSum(best, LeftLimit);
}

int32_t IndentManagerBasic::RightEdgeAt(int32_t y) const
{
    int32_t best = NoRightEdge;
    for (int i = 0; i < RightEdges->Count(); ++i) {
        const IndentRec* rec = (*RightEdges)[i];
        if (Applies(*rec, y, CurrentOwner) && rec->EdgeX < best)
            best = rec->EdgeX;
    }
    if (best == NoRightEdge)
        return RightLimit;
    return ClampedSum(best, LeftLimit);
}

int32_t IndentManagerBasic::LowestBottom() const
{
    int32_t left = 0, right = 0;
    const bool anyLeft = LowestFloatBottom(*LeftEdges, left);
    const bool anyRight = LowestFloatBottom(*RightEdges, right);
    if (anyLeft && anyRight)
        return std::max(left, right);
    return anyLeft ? left : anyRight ? right : 0;
}

void IndentManagerBasic::ClearLevels(int32_t& leftY, int32_t& rightY) const
{
    // A caller that clears a side moves down to one less than this: the first Y no float of that side covers.
    int32_t lowest = 0;
    leftY = LowestFloatBottom(*LeftEdges, lowest) ? ClampedSum(lowest, 1) : 0;
    rightY = LowestFloatBottom(*RightEdges, lowest) ? ClampedSum(lowest, 1) : 0;
}

int32_t IndentManagerBasic::NextEdgeChange(int32_t y) const
{
    const int32_t left = NextFloatBottom(*LeftEdges, y);
    const int32_t right = NextFloatBottom(*RightEdges, y);
    if (left == y)
        return right;
    if (right == y)
        return left;
    return std::min(left, right);
}

int IndentManagerBasic::Push(TFreeList<IndentRec>& list, int32_t x, int32_t y, int32_t bottom, const void* owner)
{
    auto rec = std::make_unique<IndentRec>();
    rec->EdgeX = x;
    rec->EdgeTop = y;
    rec->EdgeBottom = bottom;
    rec->Owner = owner;
    return list.Add(std::move(rec));
}

int IndentManagerBasic::PushLeft(int32_t x, int32_t y)
{
    return Push(*LeftEdges, x, y, OpenBottom, CurrentOwner);
}

int IndentManagerBasic::PushRight(int32_t x, int32_t y)
{
    return Push(*RightEdges, x, y, OpenBottom, CurrentOwner);
}

void IndentManagerBasic::PopLeft(int index)
{
    LeftEdges->Delete(index);
}

void IndentManagerBasic::PopRight(int index)
{
    RightEdges->Delete(index);
}

void IndentManager::AddFloatingObject(int32_t y, TFloatingObj* obj)
{
    if (!obj || !obj->IsFloat())
        return;
    // Floats are registered only during layout, with the left limit at 0, so both sides' EdgeX count from the
    // cell's left side.
    const int32_t fullWidth = ClampedSum(obj->BoxWidth, obj->LeftSpace, obj->RightSpace);
    const int32_t bottom = ClampedSum(y, obj->BoxHeight, obj->TopSpace, obj->BottomSpace);
    if (obj->AlignKind == TFloatingObj::AlignLeft) {
        const int32_t edge = LeftEdgeAt(y);
        obj->FloatX = ClampedSum(edge, -int64_t{LeftLimit}, obj->LeftSpace);
        Push(*LeftEdges, ClampedSum(edge, -int64_t{LeftLimit}, fullWidth), y, bottom, nullptr);
    } else {
        const int32_t edgeX = ClampedSum(RightEdgeAt(y), -int64_t{fullWidth});
        Push(*RightEdges, edgeX, y, bottom, nullptr);
        obj->FloatX = ClampedSum(edgeX, obj->LeftSpace);
    }
}

void IndentManager::AddFloatingBlock(int32_t y, int32_t x, int32_t height, html::AlignKind kind)
{
    const int32_t bottom = ClampedSum(y, height);
    if (kind == TFloatingObj::AlignLeft)
        Push(*LeftEdges, ClampedSum(x, -int64_t{LeftLimit}), y, bottom, nullptr);
    else if (kind == TFloatingObj::AlignRight)
        Push(*RightEdges, ClampedSum(RightEdgeAt(y), -int64_t{x}), y, bottom, nullptr);
}

} // namespace html
