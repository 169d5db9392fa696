#pragma once
// The single-document viewer control: owns one document, lays it out for its own width, paints it on a child
// panel and scrolls it with two bars, one of them with a 32-bit range.
#include "html/doc/document_owner.h"
#include "html/style/colors.h"
#include "html/view/parsed_head.h"
#include "platform/core/weak_ref.h"
#include "platform/gui/controls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {
class TCanvas;
class TPanel;
class TScrollBar;
class T32ScrollBar;
class TStream;
class TStrings;
} // namespace plat

namespace html {

class TPaintPanel;
class TSectionList;
class TStringBitmapList;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TPageBorderStyle { pbFocused, pbNone, pbSingle };

enum TViewerOption : uint32_t {
    voOverLinksActive = 1u << 0,
    voNoLinkUnderline = 1u << 1,
    voPrintTableBackground = 1u << 2,
    voPrintMonochromeBlack = 1u << 3,
    voShowVScroll = 1u << 4,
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

// Printing events: a header or footer drawn on Canvas for page NumPage into an area W x H screen pixels wide and
// tall; and how far a print run has come (0 before it starts, then the page being printed).
using TPagePrinted =
    std::function<void(plat::TComponent* Sender, plat::TCanvas& Canvas, int NumPage, int W, int H, bool& StopPrinting)>;
using TPrintProgressEvent = std::function<void(plat::TComponent* Sender, int PageNumber, bool& Stop)>;

class TPageViewer;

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
    void SetViewerOptions(TViewerOptions value) { viewerOptions_ = value; }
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

    // Printing.
    bool printingPages_ = false;
    // The print copy reaches the viewer only through references made from this.
    plat::TWeakAnchor<TPageViewer> weakSelf_{this};
};

} // namespace html
