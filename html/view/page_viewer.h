#pragma once
// The single-document viewer control: owns one document, lays it out for its own width, paints it on a child
// panel and scrolls it with two bars, one of them with a 32-bit range.
#include "html/doc/document_owner.h"
#include "html/doc/form_data.h"
#include "html/layout/section_base.h"
#include "html/style/colors.h"
#include "html/view/parsed_head.h"
#include "platform/core/weak_ref.h"
#include "platform/gui/controls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TCanvas;
class TPanel;
class TScrollBar;
class T32ScrollBar;
class TMemoryStream;
class TStream;
class TStringList;
class TStrings;
class TTimer;
} // namespace plat

namespace html {

class TFontObj;
class TFormControlObj;
class TPaintPanel;
class TSectionList;
class TStringBitmapList;
class TViewFrame;
class TImageObj;
class TUrlTarget;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TPageBorderStyle { pbFocused, pbNone, pbSingle };

enum TViewerOption : uint32_t {
    voOverLinksActive = 1u << 0,
    voNoLinkUnderline = 1u << 1,
    voPrintTableBackground = 1u << 2,
    voPrintMonochromeBlack = 1u << 3,
    voShowVScroll = 1u << 4,
    voShowDummyCaret = 1u << 5,
};
using TViewerOptions = uint32_t;

// Stage 0 starting, 1 running, 2 ending.
using TProgressEvent = std::function<void(plat::TComponent* Sender, int Stage, int PercentDone)>;
using TProcessingEvent = std::function<void(plat::TComponent* Sender, bool ProcessingOn)>;
using TMetaType = std::function<void(plat::TComponent* Sender, const std::string& HttpEq, const std::string& Name,
                                     const std::string& Content)>;
using TMetaRefreshType = std::function<void(plat::TComponent* Sender, int Delay, const std::string& URL)>;

using TParseEvent = std::function<void(plat::TComponent* Sender, std::string& Source)>;
using TSoundRequestEvent =
    std::function<void(plat::TComponent* Sender, const std::string& SRC, int Loop, bool Terminate)>;

// History, visited links, positions, properties and events.
// Handled comes in false; true tells the viewer that the host took care of the click.
using THotSpotClickEvent = std::function<void(plat::TComponent* Sender, const std::string& SRC, bool& Handled)>;
// An include directive of the page: the handler gets its parameters ("name=value" lines) and may leave text in
// Buffer, which is read in place of the directive.
using TViewerIncludeEvent = std::function<void(plat::TComponent* Sender, const std::string& Command,
                                               std::unique_ptr<plat::TStringList> Params, std::string& Buffer)>;
using TViewerLinkEvent = std::function<void(plat::TComponent* Sender, const std::string& Rel, const std::string& Rev,
                                            const std::string& Href)>;
// A linked resource (a style sheet) asked of the host; a Stream left nil means there is nothing to read. The
// stream stays the host's.
using TGetStreamEvent =
    std::function<void(plat::TComponent* Sender, const std::string& SRC, plat::TMemoryStream*& Stream)>;

// One history entry: where the view stood when the document was left, its kind, and its form values.
struct PositionObj
{
    int64_t TopPos = 0;  // as ReadingPos gives it
    uint8_t DocKind = 0; // 0 HTML, 1 plain text, 2 image
    std::unique_ptr<TFormData> SavedFormData;
};

// Printing events: a header or footer drawn on Canvas for page NumPage into an area W x H screen pixels wide and
// tall; and how far a print run has come (0 before it starts, then the page being printed).
using TPagePrinted =
    std::function<void(plat::TComponent* Sender, plat::TCanvas& Canvas, int NumPage, int W, int H, bool& StopPrinting)>;
using TPrintProgressEvent = std::function<void(plat::TComponent* Sender, int PageNumber, bool& Stop)>;

class TPageViewer;

// Mouse and keys: what a right click found, made for one OnRightClick and freed after it.
class TRightClickParameters
{
public:
    std::string HitURL;            // the link under the mouse; empty when none
    std::string HitTarget;         // that link's target
    TImageObj* HitImage = nullptr; // the image under the mouse
    int HitImageX = 0, HitImageY = 0; // the point inside that image
    std::string HitWord;           // the word under the mouse; empty when none
};

using THotSpotEvent = std::function<void(plat::TComponent* Sender, const std::string& SRC)>;
using TImageClickEvent = std::function<void(plat::TComponent* Sender, TImageObj* Obj, plat::TMouseButton Button,
                                            plat::TShiftState Shift, int X, int Y)>;
using TImageOverEvent =
    std::function<void(plat::TComponent* Sender, TImageObj* Obj, plat::TShiftState Shift, int X, int Y)>;
using TRightClickEvent = std::function<void(plat::TComponent* Sender, TRightClickParameters& Parameters)>;

// The parse, seen from the viewer: fills viewer's document from text. The tree builder unless replaced; an
// empty one leaves the document empty.
using TDocumentParser = std::function<TParsedHead(TPageViewer& viewer, const std::string& text, TParseKind kind)>;
TDocumentParser SetDocumentParser(TDocumentParser parser);

class TPageViewer : public plat::TWinControl, public TDocumentOwner
{
public:
    explicit TPageViewer(plat::TComponent* owner = nullptr);
    ~TPageViewer() override;

    // The document; its image cache belongs to the viewer while OwnsImageCache.
    TSectionList& Document() { return *sectionList_; }
    TPaintPanel& PaintPanel() { return *paintPanel_; }
    plat::T32ScrollBar& VScrollBar() { return *vScrollBar_; }
    plat::TScrollBar& HScrollBar() { return *hScrollBar_; }
    plat::TPanel& BorderPanel() { return *borderPanel_; }

    // Loading. Each does nothing while Busy; a file loader also nothing for an empty name. A file name may be
    // followed by "#" and a destination.
    void LoadHtmlFile(const std::string& name);
    void LoadPlainTextFile(const std::string& name);
    void LoadPictureFile(const std::string& name);
    void LoadStringList(const plat::TStrings& strings);
    void LoadCharBuffer(const char* buffer, int length);
    // The whole stream from position 0, wherever it stands; its position is not restored.
    void LoadSourceStream(plat::TStream& stream);
    // Lays out what the last parse built and takes over its title and bases.
    void AdoptParsedDocument();

    // Layout.
    void LayoutDocument();
    void LayoutKeepingPosition();
    // Empties the document and the viewer's state; the shown file's name and the document text stay.
    virtual void ClearDocument();
    void PrepareNewDocument();
    void SetOuterBase(const std::string& base);
    void ShareImageCache(TStringBitmapList* cache);
    void MetaCallback(plat::TComponent* Sender, const std::string& HttpEq, const std::string& Name,
                      const std::string& Content);
    void ProgressStarted();
    void ReportViewerProgress(int percent) override;
    void ProgressFinished();
    void SetBusy(bool value);

    // Scrolling.
    void ArrangeScrollBars();
    void MoveTopTo(int32_t y);
    int32_t VertPos() const;
    void SetVertPos(int32_t y);
    int32_t HorzPos() const;
    void SetHorzPos(int32_t x);
    // The vertical position as the index of the block at the top (+ 1, in the high 32 bits) and the offset into
    // it, so that the top of the view stays on its block when a relayout moves the blocks. A plain position (high
    // half 0) is read and written as it stands.
    int64_t ReadingPos() const;
    void SetReadingPos(int64_t value);

    // Painting.
    virtual void PaintDocument(plat::TComponent* Sender);
    void PaintWindow();
    void Repaint() override;
    void SectionBackgroundChanged(TSectionList* document);
    void RefreshBorderFrame();

    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    TPageBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TPageBorderStyle value);
    TViewerOptions ViewerOptions() const { return viewerOptions_; }
    void SetViewerOptions(TViewerOptions value);
    int ImageCacheCount() const { return imageCacheCount_; }
    void SetImageCacheCount(int value);

    bool InLayout = false;
    bool Busy = false;
    std::string TitleText, BasePath, OuterBase, DefaultTarget, ShownFile, DocumentText;
    uint8_t DocKind = 0; // 0 HTML, 1 plain text, 2 image
    std::string RefreshURL;
    int32_t RefreshDelay = 0;
    std::string DefFontName = "Times New Roman", DefPreFontName = "Courier New";
    TColor DefFontColor = plat::clBtnText, DefHotSpotColor = 0xFF0000, DefVisitedLinkColor = 0x800080,
           DefOverLinkColor = 0xFF0000, DefBackground = plat::clBtnFace;
    int32_t DefFontSize = 12;
    int32_t VisitedMaxCount = 50;
    bool NoSelect = false;
    int32_t CaretIndex = 0;
    int32_t SelAnchor = -1;
    int ScrollBarWidth = 0;
    int32_t DocWidth = 0, DocHeight = 0;
    double PrintMarginLeft = 2.0, PrintMarginRight = 2.0, PrintMarginTop = 2.0, PrintMarginBottom = 2.0;
    uint8_t CharSet = 1;
    int32_t MarginHeight = 5, MarginWidth = 10;
    bool OwnsImageCache = false;

    TParseEvent OnParseBegin;
    plat::TNotifyEvent OnParseEnd;
    TSoundRequestEvent OnSoundRequest;
    TMetaType OnMeta;
    TMetaRefreshType OnMetaRefresh;
    TProgressEvent OnProgress;
    TProcessingEvent OnProcessing;

    // History, visited links, positions, properties and events.
    // The link under the mouse, set by the mouse handling.
    std::string HoverURL;
    // The frame that owns the viewer; nullptr for a viewer of its own, which alone keeps visited links.
    TViewFrame* FrameOwner = nullptr;
    std::string ServerRoot;
    // Index of the entry of the document on show; 0 is the newest.
    int HistoryIndex = 0;

    // Follows HoverURL inside the viewer: a named position, another HTML file or a picture.
    virtual void FollowHotSpot();
    // The host's answer to a click on HoverURL; false when nobody listens.
    virtual bool AskHotSpotClick();
    std::string LinkToFileName(const std::string& url) override;
    // Scrolls to the named position; false when the name is empty or not in the document.
    bool JumpToAnchor(const std::string& name);

    // Called once the new document is on show; the entry of the old one takes over formData.
    void PushHistory(const std::string& oldName, const std::string& oldTitle, int64_t oldPos,
                     std::unique_ptr<TFormData> formData, uint8_t oldKind);
    void EmptyHistory();
    int HistoryMaxCount() const { return historyMaxCount_; }
    void SetHistoryMaxCount(int value);
    // URLs, titles and positions of the history, newest first.
    const plat::TStringList& History() const { return history_; }
    const plat::TStringList& TitleHistory() const { return titleHistory_; }
    const TFreeList<PositionObj>& PositionHistory() const { return positionHistory_; }

    void RecordVisit(const std::string& url);
    // Shows every link of the document whose URL was visited in its visited colour.
    void FlagVisitedLinks();
    void SetVisitedMaxCount(int value);
    // Full URLs, newest first.
    const plat::TStringList& Visited() const { return visited_; }

    // The document's submission: kept and delivered by message 1124, once the click or key that caused it has
    // been handled. A second one before the message arrives replaces the first.
    void QueueFormSubmit(TSender Sender, const std::string& Action, const std::string& Target,
                         const std::string& EncType, const std::string& Method, plat::TStringList* Results);
    void DeliverFormSubmit();
    // The document's answer to a form control taking the focus: brings it into view.
    void ScrollControlIntoView(void* obj);
    // The document's lists; nullptr while the document has none.
    const std::vector<TFormControlObj*>* FormControls() const;
    const std::vector<TFontObj*>* DocumentLinks() const;
    // The values of the document's forms; nullptr without forms. Restoring nullptr does nothing.
    std::unique_ptr<TFormData> SaveFormState();
    void RestoreFormState(const TFormData* data);

    bool ViewImages() const;
    void SetViewImages(bool value);
    void SetDefBackground(TColor value);
    void SetDefPreFontName(const std::string& value);
    void SetDefFontSize(int32_t value);
    void SetDefHotSpotColor(TColor value);
    void SetDefVisitedLinkColor(TColor value);
    void SetDefOverLinkColor(TColor value);
    void SetNoSelect(bool value);
    void SetServerRoot(const std::string& value);

    THotSpotClickEvent OnHotSpotClick;
    plat::TNotifyEvent OnHistoryChange;
    // Given to the tree builder at each parse.
    TViewerIncludeEvent OnInclude;
    TViewerLinkEvent OnLink;
    TGetStreamEvent OnViewerStreamRequest;
    bool RequestStream(const std::string& src, plat::TStream*& stream) override;
    TSender Sender() override { return static_cast<plat::TComponent*>(this); }

    // Events that the document raises itself: each setter copies the handler into the document.
    const TGetBitmapEvent& OnBitmapRequest() const { return onBitmapRequest_; }
    void SetOnBitmapRequest(TGetBitmapEvent handler);
    const TGetImageEvent& OnImageRequest() const { return onImageRequest_; }
    void SetOnImageRequest(TGetImageEvent handler);
    const TScriptEvent& OnScript() const { return onScript_; }
    void SetOnScript(TScriptEvent handler);
    const TFormSubmitEvent& OnFormSubmit() const { return onFormSubmit_; }
    void SetOnFormSubmit(TFormSubmitEvent handler);
    const TObjectClickEvent& OnObjectClick() const { return onObjectClick_; }
    void SetOnObjectClick(TObjectClickEvent handler);
    const TViewerObjectEvent& OnObjectFocus() const { return onObjectFocus_; }
    void SetOnObjectFocus(TViewerObjectEvent handler);
    const TViewerObjectEvent& OnObjectBlur() const { return onObjectBlur_; }
    void SetOnObjectBlur(TViewerObjectEvent handler);
    const TViewerObjectEvent& OnObjectChange() const { return onObjectChange_; }
    void SetOnObjectChange(TViewerObjectEvent handler);
    const TPanelCreateEvent& OnPanelCreate() const { return onPanelCreate_; }
    void SetOnPanelCreate(TPanelCreateEvent handler);
    const TPanelDestroyEvent& OnPanelDestroy() const { return onPanelDestroy_; }
    void SetOnPanelDestroy(TPanelDestroyEvent handler);
    const TPanelPrintEvent& OnPanelPrint() const { return onPanelPrint_; }
    void SetOnPanelPrint(TPanelPrintEvent handler);
    // Mouse and keys. X and Y are paint-panel coordinates; the document's are X and Y + its YOff.
    static constexpr int AutoScrollMessage = plat::WM_USER + 102;
    static constexpr int FormSubmitMessage = plat::WM_USER + 100;
    // The paint panel's mouse events; the viewer's own OnMouseDown, OnMouseMove and OnMouseUp come first.
    virtual void PanelMouseDown(plat::TComponent* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X,
                                int Y);
    virtual void PanelMouseMove(plat::TComponent* Sender, plat::TShiftState Shift, int X, int Y);
    virtual void PanelMouseUp(plat::TComponent* Sender, plat::TMouseButton Button, plat::TShiftState Shift, int X,
                              int Y);
    virtual void ExtendSelection(int X, int Y);
    // A left double click on the paint panel.
    void PanelDblClick(plat::TShiftState Shift, int X, int Y);
    // What lies under the point: HitLink with the link, a new object the caller owns; HitFormControl with an image
    // input, which has stored the point; HitTitle with the title.
    LinkHits HitTestLink(int X, int Y, std::unique_ptr<TUrlTarget>& link, TFormControlObj*& formControl,
                         std::string& title);
    // The word under the point: WordEnd one past its last character, BeforeStart one before its first.
    bool WordUnderPoint(int X, int Y, std::string& Word, int32_t& WordEnd, int32_t& BeforeStart);
    void HotSpotTimerTick(plat::TComponent* Sender);
    // Starts the steps of auto-scrolling, or of panning, on a 100 ms timer that stops once the drag or the pan
    // no longer asks for it.
    void WMAutoScroll();
    // Asked by dialogs: the viewer wants the arrow keys (DLGC_WANTARROWS).
    int WantArrowKeys() const { return 1; }
    void CopySelectedText();
    // Negative when the caret stands at the selection's end.
    int32_t SelectionLength() const;
    // Negative values are ignored.
    void SetCaretIndex(int32_t value);
    plat::TTimer& HotSpotTimer() { return *hotSpotTimer_; }
    void ViewerKeyDown(int& key, plat::TShiftState shift) override { KeyDown(key, shift); }

    std::string HoverTarget, HoverTitle; // of the link under the mouse (HoverURL); empty when none
    bool MouseIsDown = false, LeftSelecting = false, Panning = false, AutoScrolling = false;
    bool LinkFollowed = false; // the last left release followed a link
    int32_t PanAnchorY = 0;

    THotSpotEvent OnHotSpotCovered;
    TImageOverEvent OnImageOver;
    TImageClickEvent OnImageClick;
    TRightClickEvent OnRightClick;
    plat::TMouseEvent OnMouseDouble;

    // Printing.
    // Prints the pages FromPage..ToPage (1-based) of a copy of the document laid out for the printer's page, with
    // the print margins; nothing while Busy, for an empty document or while this viewer prints already. EPrinter
    // when the margins leave no room or the job fails; a job without a page in the range is cancelled.
    void PrintPages(int FromPage, int ToPage);
    int32_t PrintPageNumber = 0; // the page being printed; afterwards the last page processed
    TPagePrinted OnPrintHeader, OnPrintFooter;
    TPrintProgressEvent OnPrintProgress;

protected:
    void WMSize() override;
    void DoEnter() override;
    void DoExit() override;
    // The vertical bar's own notification: moves the view by the bar's code and scrolls the picture along.
    void CNVScroll(int code);
    void HorzBarScroll(plat::TComponent* Sender, int ScrollCode, int& ScrollPos);

    // Mouse and keys.
    void KeyDown(int& Key, plat::TShiftState Shift) override;
    bool MouseWheel(plat::TShiftState Shift, int WheelDelta, int X, int Y) override;
    void HandleMessage(plat::TMessage& message) override;

private:
    void ApplyDefaults();
    void LoadDiskDocument(const std::string& name, uint8_t kind);
    void LoadFile(const std::string& name, uint8_t kind);
    // Memory loads: fill gets the text; soundFirst tells whether the sound stop comes before it.
    void LoadFromMemory(const std::function<void()>& fill, bool soundFirst);
    void Parse(TParseKind kind);
    void StopSound();

    // Busy for a load or relayout; at its end, also on failure, progress ends and Busy is cleared.
    struct TBusyScope
    {
        TPageViewer& v;
        explicit TBusyScope(TPageViewer& viewer) : v(viewer) { v.SetBusy(true); }
        ~TBusyScope()
        {
            v.ProgressFinished();
            v.SetBusy(false);
        }
    };

    // Sets a flag for a block and clears it at the end, also on failure.
    struct TFlagScope
    {
        bool& flag;
        explicit TFlagScope(bool& f) : flag(f) { flag = true; }
        ~TFlagScope() { flag = false; }
    };

    TParsedHead parsed_;
    int HorzMaxPos() const;

    plat::TPanel* borderPanel_ = nullptr;
    TPaintPanel* paintPanel_ = nullptr;
    plat::T32ScrollBar* vScrollBar_ = nullptr;
    plat::TScrollBar* hScrollBar_ = nullptr;
    std::unique_ptr<TStringBitmapList> ownedCache_; // made by PrepareNewDocument; the document's while OwnsImageCache
    std::unique_ptr<TSectionList> sectionList_;
    std::unique_ptr<plat::TCanvas> measureCanvas_; // the panel's canvas for layout: measures as the screen does
    TScrollStyle scrollBars_ = ssBoth;
    TPageBorderStyle borderStyle_ = pbFocused;
    TViewerOptions viewerOptions_ = voPrintTableBackground | voPrintMonochromeBlack;
    int imageCacheCount_ = 5;

    // History, visited links, positions, properties and events.
    void CopyOptionsToDocument();
    // A link run's URL in the form the visited list holds.
    std::string FullLinkURL(const std::string& link);

    struct TPendingSubmit
    {
        std::string Action, Target, EncType, Method;
        plat::TStringList Results;
    };
    int historyMaxCount_ = 0;
    plat::TStringList history_, titleHistory_;
    TFreeList<PositionObj> positionHistory_;
    plat::TStringList visited_;
    // The submission waiting for its messages; freed once the last of them is delivered.
    std::unique_ptr<TPendingSubmit> pendingSubmit_;
    int submitsPosted_ = 0;
    TGetBitmapEvent onBitmapRequest_;
    TGetImageEvent onImageRequest_;
    TScriptEvent onScript_;
    TFormSubmitEvent onFormSubmit_;
    TObjectClickEvent onObjectClick_;
    TViewerObjectEvent onObjectFocus_, onObjectBlur_, onObjectChange_;
    TPanelCreateEvent onPanelCreate_;
    TPanelDestroyEvent onPanelDestroy_;
    TPanelPrintEvent onPanelPrint_;

    // Mouse and keys.
    void SetUpMouseAndKeys();
    void EndPanning();
    void AutoScrollStep();
    // The view's top at y, kept within the document; the new top.
    int32_t PutTop(int64_t y);
    // The keys' move: through PutTop, a move of one small change scrolling the picture along.
    void KeyScrollTo(int64_t y);
    std::unique_ptr<plat::TTimer> hotSpotTimer_;
    std::unique_ptr<plat::TTimer> autoScrollTimer_;
    int wheelRest_ = 0; // wheel turns short of a notch

    // Printing.
    bool printingPages_ = false;
    // The print copy reaches the viewer only through references made from this.
    plat::TWeakAnchor<TPageViewer> weakSelf_{this};
};

} // namespace html
