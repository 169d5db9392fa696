/*
 * Builds the viewer control with its panel, bars and document, and takes that document through
 * preparing, layout and clearing. PrepareNewDocument makes sure there is an image cache and
 * empties the old content; LayoutDocument then fits the content to the control's width and
 * arranges the bars. Busy is the shared gate: relayout and clearing do nothing while it is set,
 * and the host hears of its changes. A meta refresh is only noted in RefreshURL and RefreshDelay
 * here.
 */
#include "html/view/page_viewer.h"

#include "html/doc/section_list.h"
#include "html/images/bitmap_cache.h"
#include "html/images/shared_graphics.h"
#include "html/view/paint_panel.h"
#include "platform/core/strings.h"
#include "platform/gui/panels.h"
#include "platform/gui/screen_metrics.h"
#include "platform/gui/scrollbars.h"
#include "platform/gui/timer.h"

#include <algorithm>

namespace html {

TPageViewer::TPageViewer(plat::TComponent* owner) : plat::TWinControl(owner)
{
    SetTabStop(true);

    borderPanel_ = new plat::TPanel(this);
    borderPanel_->SetParent(this);
    borderPanel_->SetAlign(plat::alClient);
    borderPanel_->SetBevelOuter(plat::bvNone);
    borderPanel_->SetBevelInner(plat::bvNone);
    borderPanel_->SetParentColor(true);

    paintPanel_ = new TPaintPanel(this, this);
    paintPanel_->SetParent(this);
    paintPanel_->SetBounds(1, 1, 0, 0);
    paintPanel_->SetParentColor(true);
    paintPanel_->PaintCallback = [this](plat::TComponent* sender) { PaintDocument(sender); };

    vScrollBar_ = new plat::T32ScrollBar(this);
    vScrollBar_->SetParent(this);
    vScrollBar_->SetSmallChange(16);
    vScrollBar_->Hide();
    vScrollBar_->SetTabStop(false);
    vScrollBar_->OnNotify = [this](plat::T32ScrollBar*, plat::TScrollCode code) { CNVScroll(code); };
    // A new bar is not placed yet; its thickness comes from the style.
    ScrollBarWidth = plat::TScrollBar::SystemThickness();

    hScrollBar_ = new plat::TScrollBar(this);
    hScrollBar_->SetParent(this);
    hScrollBar_->SetKind(plat::sbHorizontal);
    hScrollBar_->SetSmallChange(15);
    hScrollBar_->Hide();
    hScrollBar_->SetTabStop(false);
    hScrollBar_->OnScroll = [this](plat::TComponent* sender, plat::TScrollCode code, int& pos) {
        HorzBarScroll(sender, code, pos);
    };

    measureCanvas_ = plat::CreateScreenCanvas();
    sectionList_ = std::make_unique<TSectionList>(this, paintPanel_);
    sectionList_->OnBackgroundChange = [this](TSectionList* document) { SectionBackgroundChanged(document); };
    sectionList_->OnControlEnter = [this](void* control) { ScrollControlIntoView(control); };
    sectionList_->ShowImages = true;
    SetColor(DefBackground);
    // Has to wait until sectionList_ exists, because the defaults are written straight into it.
    ApplyDefaults();
    CopyOptionsToDocument();
    SetUpMouseAndKeys();

    SetBounds(0, 0, 150, 150);
}

TPageViewer::~TPageViewer()
{
    if (OwnsImageCache)
        sectionList_->ResetDocument();
    // The document goes before the cache, because it holds a plain pointer to it.
    sectionList_.reset();
    ownedCache_.reset();
}

void TPageViewer::ApplyDefaults()
{
    // voNoLinkUnderline is a negative option and is turned round here: while it is unset, the
    // document gets true.
    sectionList_->SetDefaults(DefFontName, DefPreFontName, DefFontSize, DefFontColor, DefHotSpotColor,
                              DefVisitedLinkColor, DefOverLinkColor, DefBackground,
                              (viewerOptions_ & voOverLinksActive) != 0, (viewerOptions_ & voNoLinkUnderline) == 0,
                              CharSet, MarginHeight, MarginWidth);
}

void TPageViewer::SetImageCacheCount(int value)
{
    // Values out of range are clamped, not refused: 25 becomes 20 and -3 becomes 0.
    value = std::clamp(value, 0, 20);
    if (value == imageCacheCount_)
        return;
    // Stored even without a cache; PrepareNewDocument hands it on as MaxAge when it makes one.
    imageCacheCount_ = value;
    if (sectionList_->ImageCache)
        sectionList_->ImageCache->TrimTo(imageCacheCount_);
}

void TPageViewer::SetOuterBase(const std::string& base)
{
    BasePath = base;
    OuterBase = base;
}

void TPageViewer::ShareImageCache(TStringBitmapList* cache)
{
    // The cache made here stays until the viewer goes: images of the shown document may still come from it.
    sectionList_->ImageCache = cache;
    // From here on ClearDocument leaves the cache's contents alone.
    OwnsImageCache = false;
}

void TPageViewer::PrepareNewDocument()
{
    // A cache installed by ShareImageCache stays in use; the viewer makes its own only when there
    // is none.
    if (!sectionList_->ImageCache) {
        ownedCache_ = std::make_unique<TStringBitmapList>();
        ownedCache_->SetSorted(true);
        ownedCache_->MaxAge = imageCacheCount_;
        sectionList_->ImageCache = ownedCache_.get();
        OwnsImageCache = true;
    }
    sectionList_->ResetDocument();
    sectionList_->ImageCache->AgeAll();
    // The Def fields are public and may have changed since the last document, so they are handed
    // over again.
    ApplyDefaults();
}

void TPageViewer::LayoutDocument()
{
    DocWidth = 0;
    TFlagScope inLayout(InLayout);

    // The frame takes one pixel on each side, and one more is kept free.
    const int frame = borderStyle_ == pbNone ? 1 : 3;
    // Room for the vertical bar is kept whenever vertical scrolling is allowed.
    const int width = scrollBars_ == ssNone || scrollBars_ == ssHorizontal ? Width() - frame
                                                                             : Width() - ScrollBarWidth - frame;
    int32_t maxWidth = 0, curs = 0;
    // With both bars allowed, a Width() of 150, a bar of 16 and a border leave 150 - 16 - 3 = 131
    // pixels. The lower limit of 0 covers a control narrower than its bar and frame.
    DocHeight = sectionList_->LayOut(measureCanvas_.get(), 0, std::max(0, width), ClientHeight(), maxWidth, curs);
    DocWidth = maxWidth;
    ArrangeScrollBars();
    // The engine's own text cursor stands in for the system's I-beam.
    if (Cursor() == plat::crIBeam)
        SetCursor(crIBeamCursor);
}

void TPageViewer::LayoutKeepingPosition()
{
    if (Busy)
        return;
    TBusyScope busy(*this);
    // Read while the blocks still stand where the view shows them; afterwards SetReadingPos finds
    // the same block at its new place.
    const int64_t position = ReadingPos();
    sectionList_->ProgressBase = 0;
    ProgressStarted();
    LayoutDocument();
    SetReadingPos(position);
}

void TPageViewer::ClearDocument()
{
    if (Busy)
        return;
    hotSpotTimer_->SetEnabled(false);
    sectionList_->ResetDocument();
    // The document has let go of its content by now, so the viewer's own cache can be emptied.
    if (OwnsImageCache && sectionList_->ImageCache)
        sectionList_->ImageCache->Clear();
    ApplyDefaults();
    BasePath.clear();
    OuterBase.clear();
    DefaultTarget.clear();
    TitleText.clear();
    vScrollBar_->PutMax(0);
    vScrollBar_->Hide();
    vScrollBar_->SetHeight(paintPanel_->Height());
    hScrollBar_->Hide();
    CaretIndex = 0;
    SelAnchor = -1;
    StopSound();
    Invalidate();
}

void TPageViewer::MetaCallback(plat::TComponent*, const std::string& HttpEq, const std::string& Name,
                               const std::string& Content)
{
    if (OnMeta)
        OnMeta(this, HttpEq, Name, Content);
    // OnMeta has seen the tag by now, whether or not anyone listens for refreshes.
    if (!OnMetaRefresh || plat::CompareText(HttpEq, "refresh") != 0)
        return;
    const int semicolon = plat::Pos(";", Content);
    // For "5; url=next.htm" the semicolon is at 2, so the number is "5"; "url=" is found at 4, and
    // the address starts at 8.
    const std::string number = semicolon > 0 ? plat::Copy(Content, 1, semicolon - 1) : Content;
    // Text that is not a number gives -1 and ends the method below, with the earlier refresh
    // values untouched.
    int delay = plat::StrToIntDef(number, -1);
    if (delay < 0)
        return;
    // A delay of 0 is raised to 1, so RefreshDelay differs from its initial 0 once a refresh was
    // found.
    if (delay == 0)
        delay = 1;
    // The search uses a lower-case copy, but the address is cut from Content itself and keeps its
    // case.
    const int url = plat::Pos("url=", plat::LowerCase(Content));
    RefreshURL = url > 0 ? plat::Copy(Content, url + 4, static_cast<int>(Content.size())) : std::string();
    RefreshDelay = delay;
}

void TPageViewer::ProgressStarted()
{
    if (OnProgress)
        OnProgress(this, 0, 0);
}

void TPageViewer::ReportViewerProgress(int percent)
{
    if (OnProgress)
        OnProgress(this, 1, percent);
}

void TPageViewer::ProgressFinished()
{
    if (OnProgress)
        OnProgress(this, 2, 100);
}

void TPageViewer::SetBusy(bool value)
{
    // Setting the same value again raises no event.
    if (value == Busy)
        return;
    // Stored before the event, so a handler that reads Busy sees the new state.
    Busy = value;
    if (OnProcessing)
        OnProcessing(this, value);
}

} // namespace html
