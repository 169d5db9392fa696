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

protected:
    int historyMaxCount_ = 0;
};

} // namespace html
