#pragma once
// The frame viewer's common half: the settings and events it hands on to the viewers of its frames, and the
// operations on the viewers of the set on show.
#include "html/frames/frame_viewer_base.h"
#include "html/style/colors.h"
#include "html/view/page_viewer.h"
#include "platform/core/stringlist.h"

#include <cstdint>
#include <string>

namespace html {

enum TFrameOptionEnum : uint32_t {
    foMetaRefresh = 1u << 0,
    foNoBorder = 1u << 1,
    foNoLinkUnderline = 1u << 2,
    foOverLinksActive = 1u << 3,
    foPrintMonochromeBlack = 1u << 4,
    foPrintTableBackground = 1u << 5,
    foShowVScroll = 1u << 6,
};
using TFrameViewerOptions = uint32_t;

class TFVBase : public TFrameViewerBase
{
public:
    explicit TFVBase(plat::TComponent* owner = nullptr);

    // The focus goes to the focused viewer when it can take it, else to the frame viewer itself.
    void SetFocus() override;

    virtual int ViewerTotal() = 0;
    virtual TPageViewer* ViewerByIndex(int Index) = 0;
    // The set's only viewer, else the one that last had the focus (nullptr when none did).
    virtual TPageViewer* FocusedViewer() = 0;
    // One line per viewer with content; the object is the viewer, the text the set's edges it touches ("ltrb").
    virtual plat::TStringList& GetViewerEdgeList() = 0;
    virtual void EraseHistory() = 0;

    // Settings each new viewer copies.
    bool ViewImages = true;
    int ImageCacheCount = 5;
    bool NoSelect = false;
    TColor DefBackground = plat::clBtnFace;
    std::string DefFontName = "Times New Roman";
    std::string DefPreFontName = "Courier New";
    int DefFontSize = 12;
    TColor DefFontColor = plat::clBtnText;
    TColor DefHotSpotColor = 0xFF0000;     // blue
    TColor DefVisitedLinkColor = 0x800080; // purple
    TColor DefOverLinkColor = 0xFF0000;
    int MarginWidth = 10;
    int MarginHeight = 5;
    double PrintMarginLeft = 2.0, PrintMarginRight = 2.0, PrintMarginTop = 2.0, PrintMarginBottom = 2.0;
    int VisitedMaxCount = 50;
    uint8_t CharSet = 1; // DEFAULT_CHARSET

    int HistoryMaxCount() const { return historyMaxCount_; }
    // Ignored when unchanged or negative; the histories are erased and each viewer takes the new value.
    void SetHistoryMaxCount(int value);

    // Events handed on to every new viewer.
    TMetaType OnMeta;
    TParseEvent OnParseBegin;
    plat::TNotifyEvent OnParseEnd;
    TProgressEvent OnProgress;

    // Changing the settings at run time: the frame viewer stores the value and hands it to each viewer of the set
    // on show; sets in the history get it when their viewers are built again.
    virtual bool IsBusy() const = 0;
    // Ignored when unchanged or while busy.
    void SetViewImages(bool value);
    void SetImageCacheCount(int value);
    void SetNoSelect(bool value);
    // The frame viewer's own colour follows.
    void SetDefBackground(TColor value);
    // Ignored when equal without regard to case; each viewer's name is replaced without a new layout.
    void SetDefFontName(const std::string& value);
    void SetDefPreFontName(const std::string& value);
    void SetDefFontSize(int value);
    // Replaced in each viewer without a new layout.
    void SetDefFontColor(TColor value);
    void SetDefHotSpotColor(TColor value);
    void SetDefVisitedLinkColor(TColor value);
    void SetDefOverLinkColor(TColor value);
    void SetMarginWidth(int value);
    void SetMarginHeight(int value);
    void SetPrintMarginLeft(double value);
    void SetPrintMarginRight(double value);
    void SetPrintMarginTop(double value);
    void SetPrintMarginBottom(double value);
    // Also the cursor that frames and sets show away from a movable line.
    void SetCursor(plat::TCursor value);
    void SetCharSet(uint8_t value);

    // Events handed on to each viewer of the set on show at once, and to every new viewer.
    void SetOnMeta(TMetaType handler);
    void SetOnLink(TViewerLinkEvent handler);
    void SetOnScript(TScriptEvent handler);
    void SetOnRightClick(TRightClickEvent handler);
    void SetOnMouseDouble(plat::TMouseEvent handler);
    void SetOnImageClick(TImageClickEvent handler);
    void SetOnImageOver(TImageOverEvent handler);
    void SetOnObjectClick(TObjectClickEvent handler);
    void SetOnObjectFocus(TViewerObjectEvent handler);
    void SetOnObjectBlur(TViewerObjectEvent handler);
    void SetOnObjectChange(TViewerObjectEvent handler);
    void SetOnPanelCreate(TPanelCreateEvent handler);
    void SetOnPanelDestroy(TPanelDestroyEvent handler);
    void SetOnPanelPrint(TPanelPrintEvent handler);
    void SetOnPrintHeader(TPagePrinted handler);
    void SetOnPrintFooter(TPagePrinted handler);
    void SetOnParseBegin(TParseEvent handler);
    void SetOnParseEnd(plat::TNotifyEvent handler);
    // A new viewer gets every mirrored event, and those that reach only new viewers (the include and sound
    // requests, the mouse and the keys).
    virtual void HandEventsTo(TPageViewer& viewer) const;
    TViewerLinkEvent OnLink;
    TScriptEvent OnScript;
    TRightClickEvent OnRightClick;
    plat::TMouseEvent OnMouseDouble;
    TImageClickEvent OnImageClick;
    TImageOverEvent OnImageOver;
    TObjectClickEvent OnObjectClick;
    TViewerObjectEvent OnObjectFocus, OnObjectBlur, OnObjectChange;
    TPanelCreateEvent OnPanelCreate;
    TPanelDestroyEvent OnPanelDestroy;
    TPanelPrintEvent OnPanelPrint;
    TPagePrinted OnPrintHeader, OnPrintFooter;
    TViewerIncludeEvent OnInclude;

protected:
    // Calls f for each viewer of the set on show.
    template <class F> void ForEachViewer(F f)
    {
        for (int i = 0, n = ViewerTotal(); i < n; ++i)
            f(*ViewerByIndex(i));
    }

    int historyMaxCount_ = 0;
};

} // namespace html
