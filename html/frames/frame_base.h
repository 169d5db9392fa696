#pragma once
// The common base of a frame and of a frame set: a panel that belongs to one top-level set and that loads,
// reloads and gives up its content, sizes its children and takes part in dragging the lines between frames.
#include "platform/gui/keys.h"
#include "platform/gui/panels.h"

#include <cstdint>

namespace html {

class TFrameSet;
struct RequestResult;

class TFrameBase : public plat::TPanel
{
public:
    explicit TFrameBase(plat::TComponent* owner = nullptr) : plat::TPanel(owner) {}

    // Adds the frames on show below this one to the master set's frame list.
    virtual void RebuildFrameList() = 0;
    virtual void SplitterMouseDown(plat::TComponent* Sender, plat::TMouseButton Button, plat::TShiftState Shift,
                                   int X, int Y) = 0;
    virtual void SplitterMouseMove(plat::TComponent* Sender, plat::TShiftState Shift, int X, int Y) = 0;
    virtual void SplitterMouseUp(plat::TComponent* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X,
                                 int Y) = 0;
    // True when a line beside this frame (or inside the set) cannot be dragged.
    virtual bool HasFixedSize(bool& AtStart, bool& AtEnd) = 0;
    // The first load; Result is a request already answered for this document, or nullptr.
    virtual void LoadContent(RequestResult* Result) = 0;
    // Loads again what UnloadContent gave up; Position -1 means each frame's own saved position.
    virtual void ReloadContent(int64_t Position) = 0;
    // Gives the content up, keeping what is needed to load it again.
    virtual void UnloadContent() = 0;
    virtual void ComputeSizes(int ALeft, int ATop, int AWidth, int AHeight) = 0;

    TFrameSet* MasterSet = nullptr;
};

} // namespace html
