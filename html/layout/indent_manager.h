#pragma once
// Float edges of one cell: between which X values content may stand at a given Y. Two stacks of limit records
// (the cell's and each laying-out block's inner sides) and the float records of images, panels and floating
// blocks (their outer sides over the band they cover) give the answer.
#include "html/style/style_props.h"
#include "html/support/free_list.h"

#include <cstdint>

namespace html {

class TFloatingObj;

// One edge record. It applies at Y when EdgeTop <= Y < EdgeBottom.
class IndentRec
{
public:
    int32_t EdgeX = 0; // measured from the manager's left limit
    int32_t EdgeTop = 0;
    int32_t EdgeBottom = 0;
    // The cell or block that pushed a limit record; nullptr for a float record. Compared only, never used.
    const void* Owner = nullptr;
};

class IndentManagerBasic
{
public:
    static constexpr int32_t NoLeftEdge = -99999;
    static constexpr int32_t NoRightEdge = 99999;
    static constexpr int32_t OpenBottom = 9999999;

    IndentManagerBasic();
    virtual ~IndentManagerBasic();
    IndentManagerBasic(const IndentManagerBasic&) = delete;
    IndentManagerBasic& operator=(const IndentManagerBasic&) = delete;

    int32_t Width = 0;      // of the owning cell, set when its layout starts
    int32_t PaintWidth = 0; // what the owning cell's last paint was given; preformatted lines clip to it
    std::unique_ptr<TFreeList<IndentRec>> LeftEdges, RightEdges;
    const void* CurrentOwner = nullptr; // whose limit records apply now
    int32_t LeftLimit = 0, RightLimit = 0;

    // Frees every record; no owner is current.
    void ResetLists();
    void SetEdges(int32_t left, int32_t right);

    int32_t LeftEdgeAt(int32_t y) const;
    int32_t RightEdgeAt(int32_t y) const;
    // The lowest float bottom of both sides; 0 without floats.
    int32_t LowestBottom() const;
    // One below the lowest float bottom of each side; 0 for a side without floats.
    void ClearLevels(int32_t& leftY, int32_t& rightY) const;
    // The nearest float bottom below y; y itself when no float ends below it.
    int32_t NextEdgeChange(int32_t y) const;

    // A limit record of the current owner from y downwards; the index pops it again.
    int PushLeft(int32_t x, int32_t y);
    int PushRight(int32_t x, int32_t y);
    void PopLeft(int index);
    void PopRight(int index);

protected:
    static int Push(TFreeList<IndentRec>& list, int32_t x, int32_t y, int32_t bottom, const void* owner);
};

class IndentManager : public IndentManagerBasic
{
public:
    // A floating image or panel placed at y stacks beside the floats already on its side; sets its FloatX.
    // Objects that do not float are ignored.
    void AddFloatingObject(int32_t y, TFloatingObj* obj);
    // A floating block at y: for the left side x is just right of its margin box, for the right side its full
    // width with margins.
    void AddFloatingBlock(int32_t y, int32_t x, int32_t height, html::AlignKind kind);
};

// Makes owner the current owner while the scope lasts; the previous owner is back when it ends, also by an
// exception.
class CurrentOwnerScope
{
public:
    CurrentOwnerScope(IndentManagerBasic& manager, const void* owner) : manager_(manager), saved_(manager.CurrentOwner)
    {
        manager.CurrentOwner = owner;
    }
    ~CurrentOwnerScope() { manager_.CurrentOwner = saved_; }
    CurrentOwnerScope(const CurrentOwnerScope&) = delete;
    CurrentOwnerScope& operator=(const CurrentOwnerScope&) = delete;

private:
    IndentManagerBasic& manager_;
    const void* saved_;
};

// A cell or block laying out its content: while the scope lasts it is the current owner and its two sides are
// pushed; when the scope ends, also by an exception, they are popped and the previous owner is back. So a
// section dropped after a layout error leaves neither its records nor itself as owner behind.
class IndentLimitsScope
{
public:
    IndentLimitsScope(IndentManagerBasic& manager, const void* owner, int32_t left, int32_t right, int32_t y)
        : manager_(manager), savedOwner_(manager.CurrentOwner)
    {
        manager.CurrentOwner = owner;
        left_ = manager.PushLeft(left, y);
        right_ = manager.PushRight(right, y);
    }
    ~IndentLimitsScope()
    {
        manager_.PopRight(right_);
        manager_.PopLeft(left_);
        manager_.CurrentOwner = savedOwner_;
    }
    IndentLimitsScope(const IndentLimitsScope&) = delete;
    IndentLimitsScope& operator=(const IndentLimitsScope&) = delete;

private:
    IndentManagerBasic& manager_;
    const void* savedOwner_;
    int left_ = 0, right_ = 0;
};

} // namespace html
