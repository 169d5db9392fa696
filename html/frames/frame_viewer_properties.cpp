// The settings and events the frame viewer hands on to the viewers of its frames when they change, and the
// operations on the focused viewer: copying its selection and printing it.
#include "html/doc/font_runs.h"
#include "html/frames/frame_set.h"
#include "html/frames/frame_viewer.h"
#include "html/support/visited_list.h"
#include "platform/core/codepage.h"
#include "platform/core/strings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace html {

namespace {

// The longest selection the clipboard's buffer takes.
constexpr int32_t MaxCopiedText = 31999;

// The viewer options that follow the frame viewer's options.
struct TOptionPair
{
    TFrameOptionEnum frame;
    TViewerOption viewer;
};
// SetFrameOptions walks this table for each viewer. foMetaRefresh and foNoBorder have no entry, so
// they never reach a viewer through it; a further mirrored option needs only a line here.
constexpr TOptionPair MirroredOptions[] = {
    {foNoLinkUnderline, voNoLinkUnderline},
    {foOverLinksActive, voOverLinksActive},
    {foPrintMonochromeBlack, voPrintMonochromeBlack},
    {foPrintTableBackground, voPrintTableBackground},
    {foShowVScroll, voShowVScroll},
};

} // namespace

// ---- Settings of every frame viewer

void TFVBase::SetViewImages(bool value)
{
    // A change asked for while busy is dropped, not queued: ViewImages keeps its old value, and
    // the caller has to set it again once IsBusy gives false.
    if (value == ViewImages || IsBusy())
        return;
    ViewImages = value;
    // ForEachViewer reads the number of viewers once, before its loop, so nothing called from here
    // may add or remove viewers of the set on show.
    ForEachViewer([&](TPageViewer& v) { v.SetViewImages(value); });
}

void TFVBase::SetImageCacheCount(int value)
{
    if (value == ImageCacheCount || IsBusy())
        return;
    ImageCacheCount = value;
    ForEachViewer([&](TPageViewer& v) { v.SetImageCacheCount(value); });
}

void TFVBase::SetNoSelect(bool value)
{
    // There is no test for an unchanged value, so setting the same value again hands it to each
    // viewer once more.
    NoSelect = value;
    ForEachViewer([&](TPageViewer& v) { v.SetNoSelect(value); });
}

void TFVBase::SetDefBackground(TColor value)
{
    // The stored value changes after the viewers. If a viewer throws, DefBackground and the
    // control's own colour stay as they were, while the viewers earlier in the loop already have
    // the new colour.
    ForEachViewer([&](TPageViewer& v) { v.SetDefBackground(value); });
    DefBackground = value;
    SetColor(value);
}

void TFVBase::SetDefFontName(const std::string& value)
{
    // A name that differs only in case counts as equal: with "Arial" stored, "ARIAL" returns here
    // and the stored spelling stays "Arial".
    if (plat::AnsiSameText(value, DefFontName))
        return;
    DefFontName = value;
    ForEachViewer([&](TPageViewer& v) { v.DefFontName = value; });
}

void TFVBase::SetDefPreFontName(const std::string& value)
{
    if (plat::AnsiSameText(value, DefPreFontName))
        return;
    DefPreFontName = value;
    // This goes through the viewer's setter, whereas DefFontName is written straight into the
    // viewer's field.
    ForEachViewer([&](TPageViewer& v) { v.SetDefPreFontName(value); });
}

void TFVBase::SetDefFontSize(int value)
{
    ForEachViewer([&](TPageViewer& v) { v.SetDefFontSize(value); });
    DefFontSize = value;
}

void TFVBase::SetDefFontColor(TColor value)
{
    ForEachViewer([&](TPageViewer& v) { v.DefFontColor = value; });
    DefFontColor = value;
}

void TFVBase::SetDefHotSpotColor(TColor value)
{
    ForEachViewer([&](TPageViewer& v) { v.SetDefHotSpotColor(value); });
    DefHotSpotColor = value;
}

void TFVBase::SetDefVisitedLinkColor(TColor value)
{
    ForEachViewer([&](TPageViewer& v) { v.SetDefVisitedLinkColor(value); });
    DefVisitedLinkColor = value;
}

void TFVBase::SetDefOverLinkColor(TColor value)
{
    ForEachViewer([&](TPageViewer& v) { v.SetDefOverLinkColor(value); });
    DefOverLinkColor = value;
}

void TFVBase::SetMarginWidth(int value)
{
    MarginWidth = value;
    ForEachViewer([&](TPageViewer& v) { v.MarginWidth = value; });
}

void TFVBase::SetMarginHeight(int value)
{
    MarginHeight = value;
    ForEachViewer([&](TPageViewer& v) { v.MarginHeight = value; });
}

void TFVBase::SetPrintMarginLeft(double value)
{
    // The print margins are plain fields in the viewers, so handing them on runs no viewer setter;
    // the value is passed on without a range check.
    PrintMarginLeft = value;
    ForEachViewer([&](TPageViewer& v) { v.PrintMarginLeft = value; });
}

void TFVBase::SetPrintMarginRight(double value)
{
    PrintMarginRight = value;
    ForEachViewer([&](TPageViewer& v) { v.PrintMarginRight = value; });
}

void TFVBase::SetPrintMarginTop(double value)
{
    PrintMarginTop = value;
    ForEachViewer([&](TPageViewer& v) { v.PrintMarginTop = value; });
}

void TFVBase::SetPrintMarginBottom(double value)
{
    PrintMarginBottom = value;
    ForEachViewer([&](TPageViewer& v) { v.PrintMarginBottom = value; });
}

void TFVBase::SetCursor(plat::TCursor value)
{
    ForEachViewer([&](TPageViewer& v) { v.SetCursor(value); });
    // The qualified name is needed: this method hides the inherited SetCursor, and a plain call
    // would come back here without end.
    TFrameViewerBase::SetCursor(value);
}

void TFVBase::SetCharSet(uint8_t value)
{
    ForEachViewer([&](TPageViewer& v) { v.CharSet = value; });
    CharSet = value;
}

// ---- Events handed on

void TFVBase::SetOnMeta(TMetaType handler)
{
    // The handler is moved into the member first, so the lambda has to copy from OnMeta; handler
    // itself no longer holds a usable value. The other event setters follow the same order.
    // Assigning the member directly, without the setter, leaves the existing viewers with their
    // old handler.
    OnMeta = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.OnMeta = OnMeta; });
}

void TFVBase::SetOnLink(TViewerLinkEvent handler)
{
    // This is the OnLink declared in TFVBase, which hides the event of the same name in
    // TFrameViewerBase; the inherited one keeps its value.
    OnLink = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.OnLink = OnLink; });
}

void TFVBase::SetOnScript(TScriptEvent handler)
{
    OnScript = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.SetOnScript(OnScript); });
}

void TFVBase::SetOnRightClick(TRightClickEvent handler)
{
    OnRightClick = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.OnRightClick = OnRightClick; });
}

void TFVBase::SetOnMouseDouble(plat::TMouseEvent handler)
{
    OnMouseDouble = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.OnMouseDouble = OnMouseDouble; });
}

void TFVBase::SetOnImageClick(TImageClickEvent handler)
{
    OnImageClick = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.OnImageClick = OnImageClick; });
}

void TFVBase::SetOnImageOver(TImageOverEvent handler)
{
    OnImageOver = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.OnImageOver = OnImageOver; });
}

void TFVBase::SetOnObjectClick(TObjectClickEvent handler)
{
    // An empty handler is handed on like any other, which detaches the event in the viewers too.
    OnObjectClick = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.SetOnObjectClick(OnObjectClick); });
}

void TFVBase::SetOnObjectFocus(TViewerObjectEvent handler)
{
    OnObjectFocus = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.SetOnObjectFocus(OnObjectFocus); });
}

void TFVBase::SetOnObjectBlur(TViewerObjectEvent handler)
{
    OnObjectBlur = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.SetOnObjectBlur(OnObjectBlur); });
}

void TFVBase::SetOnObjectChange(TViewerObjectEvent handler)
{
    OnObjectChange = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.SetOnObjectChange(OnObjectChange); });
}

void TFVBase::SetOnPanelCreate(TPanelCreateEvent handler)
{
    OnPanelCreate = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.SetOnPanelCreate(OnPanelCreate); });
}

void TFVBase::SetOnPanelDestroy(TPanelDestroyEvent handler)
{
    OnPanelDestroy = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.SetOnPanelDestroy(OnPanelDestroy); });
}

void TFVBase::SetOnPanelPrint(TPanelPrintEvent handler)
{
    OnPanelPrint = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.SetOnPanelPrint(OnPanelPrint); });
}

void TFVBase::SetOnPrintHeader(TPagePrinted handler)
{
    OnPrintHeader = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.OnPrintHeader = OnPrintHeader; });
}

void TFVBase::SetOnPrintFooter(TPagePrinted handler)
{
    OnPrintFooter = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.OnPrintFooter = OnPrintFooter; });
}

void TFVBase::SetOnParseBegin(TParseEvent handler)
{
    OnParseBegin = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.OnParseBegin = OnParseBegin; });
}

void TFVBase::SetOnParseEnd(plat::TNotifyEvent handler)
{
    OnParseEnd = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.OnParseEnd = OnParseEnd; });
}

// Copies the handlers as they stand at the time of the call. An event that gets a mirroring setter
// needs a line here as well, or viewers made after that setter ran would lack the handler.
void TFVBase::HandEventsTo(TPageViewer& viewer) const
{
    viewer.OnMeta = OnMeta;
    viewer.OnLink = OnLink;
    viewer.SetOnScript(OnScript);
    viewer.OnRightClick = OnRightClick;
    viewer.OnMouseDouble = OnMouseDouble;
    viewer.OnImageClick = OnImageClick;
    viewer.OnImageOver = OnImageOver;
    viewer.SetOnObjectClick(OnObjectClick);
    viewer.SetOnObjectFocus(OnObjectFocus);
    viewer.SetOnObjectBlur(OnObjectBlur);
    viewer.SetOnObjectChange(OnObjectChange);
    viewer.SetOnPanelCreate(OnPanelCreate);
    viewer.SetOnPanelDestroy(OnPanelDestroy);
    viewer.SetOnPanelPrint(OnPanelPrint);
    viewer.OnPrintHeader = OnPrintHeader;
    viewer.OnPrintFooter = OnPrintFooter;
    viewer.OnParseBegin = OnParseBegin;
    viewer.OnParseEnd = OnParseEnd;
    viewer.OnProgress = OnProgress;
    // From here on the events have no setter that walks the viewers, so they should be assigned
    // before the viewers are made.
    viewer.OnInclude = OnInclude;
    viewer.OnMouseDown = OnMouseDown;
    viewer.OnMouseMove = OnMouseMove;
    viewer.OnMouseUp = OnMouseUp;
    viewer.OnKeyDown = OnKeyDown;
    viewer.OnKeyUp = OnKeyUp;
    viewer.OnKeyPress = OnKeyPress;
}

// ---- Settings of the frame viewer alone

void TFrameViewer::SetVisitedMaxCount(int value)
{
    // Clamping comes before the comparison, so -3 with a stored 0 counts as unchanged and returns.
    value = std::max(0, value);
    if (value == VisitedMaxCount)
        return;
    VisitedMaxCount = value;
    if (value > 0) {
        // Visited is cut to the new limit, say from 50 names to 20. This path returns before the
        // loop below, so links on show keep their present colour.
        KeepNewestVisited(Visited, value);
        return;
    }
    Visited.Clear();
    ForEachViewer([](TPageViewer& v) {
        // A viewer may have no list of links; it is then only repainted.
        if (const std::vector<TFontObj*>* links = v.DocumentLinks())
            for (TFontObj* run : *links)
                run->MarkVisited(false);
        v.Repaint();
    });
}

void TFrameViewer::SetFrameOptions(TFrameViewerOptions value)
{
    // This has to be worked out before FrameOptions is overwritten. The exclusive or leaves just
    // the bits that differ: from 0x30 to 0x32 it gives 2, which is foNoBorder, so the border
    // changed; from 0x30 to 0x70 it gives 0x40, and the border is left alone.
    const bool borderChanged = ((value ^ FrameOptions) & foNoBorder) != 0;
    FrameOptions = value;
    if (borderChanged) {
        const bool none = (value & foNoBorder) != 0;
        // OuterBorder goes with the bevel: 0 without one, and with one the same 2 that
        // SetBevelWidth gets. Only the set on show is touched, not those in the history.
        CurFrameSet_->OuterBorder = none ? 0 : 2;
        CurFrameSet_->SetBevelOuter(none ? plat::bvNone : plat::bvLowered);
        if (!none)
            CurFrameSet_->SetBevelWidth(2);
    }
    ForEachViewer([&](TPageViewer& v) {
        // Starting from the viewer's own options keeps those that have no entry in the table.
        TViewerOptions options = v.ViewerOptions();
        // Both directions are needed: an option missing from value must be cleared, or it would
        // stay on in the viewer after being switched off here.
        for (const TOptionPair& pair : MirroredOptions) {
            if (value & pair.frame)
                options |= pair.viewer;
            else
                options &= ~static_cast<TViewerOptions>(pair.viewer);
        }
        v.SetViewerOptions(options);
    });
}

void TFrameViewer::HandEventsTo(TPageViewer& viewer) const
{
    // The common events come first, then the four that only this class hands on. The method is
    // virtual, so a caller that knows just TFVBase still hands on all of them.
    TFVBase::HandEventsTo(viewer);
    viewer.OnSoundRequest = OnSoundRequest;
    viewer.SetOnBitmapRequest(OnBitmapRequest);
    viewer.SetOnImageRequest(OnImageRequest);
    viewer.SetOnFormSubmit(OnFormSubmit);
}

void TFrameViewer::SetOnBitmapRequest(TGetBitmapEvent handler)
{
    OnBitmapRequest = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.SetOnBitmapRequest(OnBitmapRequest); });
}

void TFrameViewer::SetOnImageRequest(TGetImageEvent handler)
{
    OnImageRequest = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.SetOnImageRequest(OnImageRequest); });
}

void TFrameViewer::SetOnFormSubmit(TFormSubmitEvent handler)
{
    OnFormSubmit = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.SetOnFormSubmit(OnFormSubmit); });
}

void TFrameViewer::SetOnProgress(TProgressEvent handler)
{
    // OnProgress is declared in TFVBase, whose HandEventsTo gives it to new viewers; only the
    // setter lives in this class.
    OnProgress = std::move(handler);
    ForEachViewer([&](TPageViewer& v) { v.OnProgress = OnProgress; });
}

// ---- The focused viewer

void TFrameViewer::CopySelectedText()
{
    TPageViewer* viewer = FocusedViewer();
    if (!viewer)
        return;
    const int32_t length = viewer->SelectionLength();
    if (length == 0)
        return;
    // The length is signed and only its size counts: 31999 and -31999 pass, 32000 and -32000
    // raise. The test comes before the viewer is asked to copy, so a selection that is too long
    // never reaches its copy routine.
    if (std::abs(length) > MaxCopiedText)
        throw EBufferTooSmall("Selected text exceeds buffer size");
    viewer->CopySelectedText();
}

void TFrameViewer::PrintPages(int FromPage, int ToPage)
{
    // The page range goes to the viewer unchecked.
    if (TPageViewer* viewer = FocusedViewer())
        viewer->PrintPages(FromPage, ToPage);
}

} // namespace html
