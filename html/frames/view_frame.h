#pragma once
// One FRAME of a frame set, or the single page of a document that is no frame set: it shows either one page
// viewer or one nested frame set, loads its source through the set's requests and keeps its own history.
#include "html/doc/section_list.h"
#include "html/frames/frame_base.h"
#include "html/frames/frame_history.h"
#include "platform/core/exceptions.h"
#include "platform/core/stringlist.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class TTimer;
}

namespace html {

class TAttributeList;
class TPageViewer;
class TSubFrameSet;

// A load into a frame that cannot read its document at all: "Can't load: " and the name.
class EFrameLoadError : public plat::Exception
{
public:
    using Exception::Exception;
};

// A META refresh's delay in seconds as a timer interval: computed in 64 bits, kept within what a timer takes.
int RefreshIntervalMs(int64_t delaySeconds);

class TViewFrame : public TFrameBase
{
public:
    // Path is the folder of the frame-set document; Attributes the FRAME's, or nullptr for an empty frame.
    TViewFrame(TSubFrameSet* Owner, const std::string& Path, TFrameSet* Master, const TAttributeList* Attributes);
    ~TViewFrame() override;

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
    void Repaint() override;

    // Creates the frame's viewer with every setting the frame viewer hands on.
    void BuildViewer();
    void StartFrameHistory(const std::string& Name, int64_t Position);

    // Loads into the frame and its own history (view_frame_load.cpp).
    // A link, a refresh or a history step: URL (empty: the document on show) and its "#" destination. Bump makes
    // history entries; Reload reads a document already on show again instead of only jumping. A document that
    // cannot be read raises EFrameLoadError and leaves Source and the content as they were.
    void LoadInFrame(const std::string& URL, const std::string& Dest, bool Bump, bool Reload);
    // A new newest entry; the entry being left takes OldPosition, and FormData when it names another document.
    void PushFrameHistory(const std::string& Name, int64_t NewPosition, int64_t OldPosition,
                          std::unique_ptr<TFormData> FormData);
    void SetFrameHistoryPos(int Index);
    // The viewer's META refresh: with foMetaRefresh, URL (or the document on show) is loaded after Delay seconds.
    void ViewerMetaRefresh(plat::TComponent* Sender, int Delay, const std::string& URL);
    void RefreshTimerFired();

    TSubFrameSet* ParentSet = nullptr;
    bool Unloaded = false;
    uint8_t FrameCharSet = 1;
    bool NoScroll = false;
    bool NoResize = false;
    int FrameMarginWidth = 10, FrameMarginHeight = 5;
    std::string WinName;     // NAME as written
    std::string Source;      // the document on show, without destination
    std::string OrigSource;  // SRC as it first set Source
    std::string Destination; // "#" and the anchor, or empty
    // Owned as components; freed through Release while a load or an event of theirs may still run.
    TPageViewer* Viewer = nullptr;
    TSubFrameSet* NestedSet = nullptr;
    int64_t SavedPosition = 0;
    std::unique_ptr<TFormData> SavedFormData;
    // Newest first; each line's object is the nested set shown for that entry, or nullptr.
    plat::TStringList FrameHistory;
    std::vector<std::unique_ptr<frames::PositionObj>> FramePositions;
    int FrameHistoryIndex = 0;
    plat::TTimer* RefreshTimer = nullptr;
    std::string RefreshURL;

protected:
    void WMSize() override;

private:
    // Reads the document R describes into the viewer, by kind; jumps to Destination for a memory document.
    void LoadIntoViewer(const RequestResult& R, const std::string& name, bool jump);
    // The page shown for a document that could not be read: the name as text.
    void ShowErrorPage(const std::string& name);
    void FreeNestedSet();
    void FreeViewer();
    // A new nested set on show, read from R; and the first load of its frames.
    void ParseNestedSet(const RequestResult& R);
    void LoadNestedFrames();
    // Loads into frames (view_frame_load.cpp).
    // The content of a different document, built beside the old one, which goes only once the new one stands.
    void LoadNewContent(const std::string& Name, const std::string& Dest, RequestResult& R, bool frameSet,
                        const std::string& visitName);
    // A different document that is no frame set, read into the viewer on show.
    void LoadIntoSameViewer(const std::string& Name, const std::string& OldSource, const std::string& Dest,
                            const RequestResult& R, bool Bump, const std::string& visitName);
    // The document on show: a jump, a reload, or a nested set's frames back to their first documents.
    void LoadSameDocument(const std::string& Name, const std::string& Dest, bool Bump, bool Reload);
    // Reads a document of any kind into the viewer with Dest, and jumps to Dest where the read does not.
    void ReadIntoViewer(const RequestResult& R, const std::string& name, const std::string& Dest);
    // Asks for name again and reads it into the viewer, falling back to the file inside the start folder.
    void RequestIntoViewer(const std::string& name);
    // A viewer taken out of the frame: it leaves the set's lists and goes once its own work has ended.
    void ReleaseViewer(TPageViewer* viewer);
    // The frame's own bevel, shown while it holds a viewer, none around a nested set.
    void ShowFrameBevel(bool on);
    // The frame takes the frame viewer's own mouse events: an empty frame does no splitter handling.
    void HandMouseToFrameViewer();
};

} // namespace html
