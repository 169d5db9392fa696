#pragma once
// The frame viewer: shows one top-level document, which may be a frame set, obtains every document through the
// application's request events, and keeps the top-level history of whole frame sets.
#include "html/frames/frame_requests.h"
#include "html/frames/fv_base.h"
#include "platform/core/exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TMemoryStream;
}

namespace html {

class TAttributeList;
class TFrameSet;
class TStringBitmapList;
class TSubFrameSet;
class TViewFrame;

// A selection too long for the clipboard's buffer.
class EBufferTooSmall : public plat::Exception
{
public:
    using Exception::Exception;
};

class TFrameViewer : public TFVBase
{
public:
    explicit TFrameViewer(plat::TComponent* owner = nullptr);
    ~TFrameViewer() override;

    // The public load entry: nothing unless a request event is assigned, and nothing while another top-level
    // load or history move runs.
    void LoadRequested(const std::string& URL);
    // The load behind LoadRequested, a refresh and a link to the top; an exception of the new set's load leaves
    // the old set on show and goes on to the caller.
    void LoadTopLevel(const std::string& URL);
    void ReloadAll();
    void EraseHistory() override;

    int HistoryPos() const { return historyPos_; }
    void SetHistoryPos(int Index);
    const plat::TStringList& History() const { return History_; }
    const plat::TStringList& TitleHistory() const { return TitleHistory_; }

    bool IsBusy() const override { return LoadBusy || ViewersBusy; }
    // Repaints the set on show, which repaints every frame.
    void Repaint() override;

    // A name as a file name, for the fall-back of request mode and for file mode; in request mode only names
    // inside the start folder come out (an absolute, drive, share or ".." name gives "").
    virtual std::string ResolveURL(const std::string& URL);

    int ViewerTotal() override;
    TPageViewer* ViewerByIndex(int Index) override;
    TPageViewer* FocusedViewer() override;
    plat::TStringList& GetViewerEdgeList() override;

    // The parser's callbacks while it reads a frame-set document.
    void ParserAddFrame(plat::TComponent* FrameSet, TAttributeList* Attributes, const std::string& Path) override;
    plat::TComponent* ParserAddFrameSet(plat::TComponent* FrameSet) override;
    void ParserFrameSetAttributes(plat::TComponent* FrameSet, TAttributeList* Attributes) override;
    void ParserEndFrameSet(plat::TComponent* FrameSet) override;

    // Handlers every viewer of the frame viewer gets.
    void ViewerProcessing(plat::TComponent* Sender, bool ProcessingOn);
    // A viewer's request for a linked style sheet, answered through the request events; Stream stays nil when
    // nothing is delivered. Attached only in request mode (else the viewer reads the file itself).
    void ViewerStreamRequest(plat::TComponent* Sender, const std::string& SRC, plat::TMemoryStream*& Stream);
    // A viewer that goes forgets its busy report.
    void ViewerDestroyed(TPageViewer* Viewer);

    // The entry being left, described three ways: by the set that leaves the screen, by the set that stays, or by
    // the document a single-viewer set replaced in place.
    void PushHistoryNewSet(TFrameSet* OldSet, int64_t Pos);
    void PushHistorySameSet(int64_t Pos);
    void PushHistoryFromFrame(const std::string& OldName, const std::string& OldTitle, int64_t OldPos);
    // Frees Set unless a history entry still holds it; a set on show or in use goes once its work has ended.
    void FreeSetIfUnreferenced(TFrameSet* Set);

    TFrameSet* CurFrameSet() const { return CurFrameSet_; }
    TStringBitmapList* ImageCache() const { return imageCache_.get(); }
    bool HasRequestEvents() const
    {
        return OnStringsRequest || OnStreamRequest || OnBufferRequest || OnFileRequest;
    }
    // The file a name falls back to when no request delivers it. In request mode only a relative name that stays
    // inside the start folder (the current folder when the viewer was made) gives one; any other gives "".
    std::string FallbackFileName(const std::string& name) const;
    // Puts URL first in Visited.
    void RememberVisit(const std::string& URL);

    // Loads into frames, and stepping through the frames' and the top-level history (frame_steps.cpp).
    // Back and forward undo and redo the navigation inside frames, in the order it happened, before they move
    // through the top-level history. Neither does anything while a load or a history move runs.
    void StepBack();
    void StepForward();
    bool BackButtonEnabled() const;
    bool FwdButtonEnabled() const;
    // A load into a frame, a refresh or a frame's history step waits while any load or history move runs.
    bool FrameWorkRefused() const { return IsBusy() || topLevelDepth_ > 0; }
    // Such work counts as busy while it runs, as a top-level load does (OnProcessing once on, once off).
    class TFrameLoadScope
    {
    public:
        explicit TFrameLoadScope(TFrameViewer& fv) : fv_(fv) { fv_.BeginLoad(); }
        ~TFrameLoadScope() { fv_.EndLoad(); }
        TFrameLoadScope(const TFrameLoadScope&) = delete;
        TFrameLoadScope& operator=(const TFrameLoadScope&) = delete;

    private:
        TFrameViewer& fv_;
    };

    // Link targets and visited links.
    // Every viewer's OnHotSpotClick: chooses where the link goes (its own frame, a named frame, the parent, the
    // whole window, or the application for any other target) and loads it there. A click while busy is swallowed.
    void ViewerHotSpotClick(plat::TComponent* Sender, const std::string& SRC, bool& Handled);
    // Every viewer's OnHotSpotCovered: the link under the mouse with its target, SRC empty once it is left.
    void ViewerHotSpotCovered(plat::TComponent* Sender, const std::string& SRC);
    // Raises OnHotSpotTargetClick with the pending link; true when the application took it.
    bool FireHotSpotTargetClick();
    // The target of the focused viewer's link under the mouse, else its BASE TARGET, else its set's.
    std::string GetEffectiveTarget();
    // The same for the viewer given (a click takes its target from the viewer that reported it).
    std::string EffectiveTargetOf(TPageViewer* viewer) const;
    // Shows every link of the set on show whose name is in Visited in its visited colour.
    void MarkVisitedLinks();
    // The message that reloads the set on show for a click from one of its own frames.
    static constexpr int ClickReloadMessage = plat::WM_USER + 110;
    // The viewer of the frame of that NAME (without regard to case); nullptr when there is none.
    TPageViewer* GetViewerByFrameName(const std::string& Name);

    // Settings of the frame viewer alone, and the operations on the focused viewer.
    // Raised to 0 when negative; 0 empties Visited and unmarks every link on show, a positive value trims it.
    void SetVisitedMaxCount(int value);
    // Sets or clears the five viewer options in each viewer; foNoBorder switches the set's outer bevel.
    void SetFrameOptions(TFrameViewerOptions value);
    void SetOnBitmapRequest(TGetBitmapEvent handler);
    void SetOnImageRequest(TGetImageEvent handler);
    void SetOnFormSubmit(TFormSubmitEvent handler);
    void SetOnProgress(TProgressEvent handler);
    void HandEventsTo(TPageViewer& viewer) const override;
    TGetBitmapEvent OnBitmapRequest;
    TGetImageEvent OnImageRequest;
    TFormSubmitEvent OnFormSubmit;
    // The selection of the focused viewer to the clipboard; more than 31999 characters raise EBufferTooSmall.
    void CopySelectedText();
    // Prints pages FromPage to ToPage of the focused viewer; nothing without one.
    void PrintPages(int FromPage, int ToPage);

    TFrameViewerOptions FrameOptions = foPrintMonochromeBlack | foPrintTableBackground;
    const std::string& ServerRoot() const { return serverRoot_; }
    // Stored without blanks round it and without one trailing "\"; new viewers get it.
    void SetServerRoot(const std::string& value);

    TStringsRequestEvent OnStringsRequest;
    TStreamRequestEvent OnStreamRequest;
    TBufferRequestEvent OnBufferRequest;
    TFileRequestEvent OnFileRequest;
    THotSpotTargetClickEvent OnHotSpotTargetClick;
    THotSpotTargetEvent OnHotSpotTargetCovered;
    TWindowRequestEvent OnBlankWindowRequest;
    TProcessingEvent OnProcessing;
    plat::TNotifyEvent OnHistoryChange;
    TSoundRequestEvent OnSoundRequest;

    plat::TStringList Visited;
    bool LoadBusy = false;
    bool ViewersBusy = false;
    std::string PendingTarget, PendingURL;

protected:
    void HandleMessage(plat::TMessage& message) override;

private:
    // A reload of the set on show asked by a click in it: done once the click has returned, since it frees every
    // frame of the set, the clicked viewer among them. The name to load and the one to remember.
    std::string clickReloadURL_, clickReloadVisit_;
    // The load of a followed link into frame, or at top level without one; visit, when not empty, is remembered.
    void FollowLink(TViewFrame* frame, const std::string& Name, const std::string& Dest, const std::string& visit);
    struct TTopLevelScope;
    void BeginLoad();
    void EndLoad();
    // Raises OnProcessing when the busy state as a whole changes.
    void UpdateBusy(bool A, bool B);
    // Rewrites history entry index to describe the document being left.
    void DescribeEntry(int index, const std::string& name, TFrameSet* set, const std::string& title, int64_t pos);
    // Drops the entries newer than the one at HistoryPos, puts the set on show first and keeps HistoryMaxCount.
    void PushHistory();
    void DeleteHistoryEntry(int index);
    // The reading position of a set's single viewer, 0 when it has none or more than one.
    static int64_t SingleViewerPos(TFrameSet& set);
    std::string GetEffectiveBase();

    TFrameSet* CurFrameSet_ = nullptr; // owned as a component, as are the sets in the history
    plat::TStringList History_;        // newest first; each object is the entry's TFrameSet
    plat::TStringList TitleHistory_;
    std::vector<int64_t> PosHistory;
    int historyPos_ = 0;
    std::unique_ptr<plat::TMemoryStream> StyleStream;
    std::unique_ptr<TStringBitmapList> imageCache_;
    std::vector<TPageViewer*> BusyViewers;
    plat::TStringList EdgeList;
    std::string startFolder_;
    std::string serverRoot_;
    // A top-level load or a history move is under way: another one does nothing, an erase waits.
    int topLevelDepth_ = 0;
    bool erasePending_ = false;
    int loadDepth_ = 0;
    bool destroying_ = false;
};

} // namespace html
