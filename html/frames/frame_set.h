#pragma once
// The top-level set of a document: a frame set that also holds what the whole document shares (frame names,
// viewers, frames on show, the active viewer), the title and name, and the dispatch of every request.
#include "html/frames/sub_frame_set.h"
#include "platform/core/stringlist.h"

#include <string>
#include <vector>

namespace html {

class TFrameViewer;
class TPageViewer;
class TSplitterLine;

// A frame-set document that names itself in its frames nests again at every level; the frames beyond this many
// in one top-level set stay empty.
inline constexpr int MaxFramesPerSet = 256;

class TFrameSet : public TSubFrameSet
{
public:
    explicit TFrameSet(TFrameViewer* frameViewer);
    ~TFrameSet() override;

    void RebuildFrameList() override;
    void SplitterMouseMove(plat::TComponent* Sender, plat::TShiftState Shift, int X, int Y) override;
    void RefreshTimerFired() override;
    void ClearFrames() override;
    void FinishFrameSet() override;
    // Repaints every frame on show.
    void Repaint() override;

    // The top set's resize event: a new client size computes the sizes from the codes again.
    void ResizeFrames();
    void ViewerEntered(plat::TComponent* Sender);
    TPageViewer* FindFocusedViewer() const;
    void DropForwardFrameHistory();

    // Request dispatch and the top-level load (frame_set_load.cpp).
    bool HasRequestEvents() const;
    bool RequestDocument(const std::string& SRC, RequestResult& R);
    void LoadDocument(const std::string& Name, const std::string& Dest);

    // Frames with a load of their own: a frame appended beyond MaxFramesPerSet stays empty.
    bool FrameQuotaLeft() const { return FrameTotal < MaxFramesPerSet; }

    TFrameViewer* FrameViewer = nullptr;
    std::string Title;
    std::string CurrentFile;
    // Upper-case NAME -> TViewFrame, one line per name, sorted.
    plat::TStringList FrameNames;
    std::vector<TPageViewer*> Viewers;
    std::vector<TViewFrame*> Frames;
    TPageViewer* ActiveViewer = nullptr;
    TSubFrameSet* DraggingSet = nullptr;
    int LastWidth = 0, LastHeight = 0;
    int NestLevel = 0;
    // Frames of this top set that exist now (kept by AppendFrame and the sets that free them).
    int FrameTotal = 0;

    // The line shown while a border is dragged; above every frame of the document.
    TSplitterLine& DragLine();

private:
    TSplitterLine* dragLine_ = nullptr; // owned as a component
};

} // namespace html
