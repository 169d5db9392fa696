// The viewer's published properties whose setters do more than store, and the events whose setters hand the
// handler on to the document that raises them.
#include "html/view/page_viewer.h"

#include "html/doc/section_list.h"
#include "html/support/text_routines.h"
#include "html/view/paint_panel.h"
#include "platform/core/codepage.h"
#include "platform/core/streams.h"
#include "platform/gui/cursors.h"

#include <algorithm>
#include <utility>

namespace html {

void TPageViewer::CopyOptionsToDocument()
{
    sectionList_->LinksActive = (viewerOptions_ & voOverLinksActive) != 0;
    sectionList_->PrintTableBackground = (viewerOptions_ & voPrintTableBackground) != 0;
    sectionList_->PrintMonoBlack = (viewerOptions_ & voPrintMonochromeBlack) != 0;
    sectionList_->ShowDummyCaret = (viewerOptions_ & voShowDummyCaret) != 0;
}

void TPageViewer::SetViewerOptions(TViewerOptions value)
{
    if (value == viewerOptions_)
        return;
    viewerOptions_ = value;
    CopyOptionsToDocument();
}

bool TPageViewer::ViewImages() const
{
    return sectionList_->ShowImages;
}

void TPageViewer::SetViewImages(bool value)
{
    if (value == sectionList_->ShowImages || Busy)
        return;
    const plat::TCursor oldCursor = plat::ScreenCursor();
    plat::SetScreenCursor(plat::crHourGlass);
    struct TRestore
    {
        TPageViewer& v;
        plat::TCursor cursor;
        ~TRestore()
        {
            plat::SetScreenCursor(cursor);
            v.SetBusy(false);
        }
    } restore{*this, oldCursor};
    SetBusy(true);
    sectionList_->ShowImages = value;
    if (sectionList_->Count() > 0) {
        sectionList_->LoadPageBackground();
        const int64_t position = ReadingPos();
        LayoutDocument();
        SetReadingPos(position);
        Invalidate();
    }
}

void TPageViewer::SetDefBackground(TColor value)
{
    if (Busy)
        return;
    DefBackground = value;
    // Set in place: the document's background-change callback would add the system-colour flag.
    sectionList_->TDocSettings::BackgroundColor = value;
    SetColor(value);
    Invalidate();
}

void TPageViewer::SetDefPreFontName(const std::string& value)
{
    if (plat::AnsiSameText(value, sectionList_->PreFontName))
        return;
    DefPreFontName = value;
    sectionList_->SetPreFontName(value);
}

void TPageViewer::SetDefFontSize(int32_t value)
{
    DefFontSize = std::max(value, 6);
}

void TPageViewer::SetDefHotSpotColor(TColor value)
{
    DefHotSpotColor = value;
    sectionList_->HotSpotColor = value;
}

void TPageViewer::SetDefVisitedLinkColor(TColor value)
{
    DefVisitedLinkColor = value;
    sectionList_->VisitedColor = value;
}

void TPageViewer::SetDefOverLinkColor(TColor value)
{
    DefOverLinkColor = value;
    sectionList_->OverColor = value;
}

void TPageViewer::SetNoSelect(bool value)
{
    if (value == NoSelect)
        return;
    NoSelect = value;
    if (value) {
        sectionList_->SelStart = -1;
        sectionList_->SelEnd = -1;
        Repaint();
    }
}

void TPageViewer::SetServerRoot(const std::string& value)
{
    std::string root = TrimBlanks(value);
    if (!root.empty() && root.back() == '\\')
        root.pop_back();
    ServerRoot = std::move(root);
}

bool TPageViewer::RequestStream(const std::string& src, plat::TStream*& stream)
{
    stream = nullptr;
    if (!OnViewerStreamRequest)
        return false;
    plat::TMemoryStream* given = nullptr;
    OnViewerStreamRequest(this, src, given);
    stream = given;
    return true;
}

void TPageViewer::SetOnBitmapRequest(TGetBitmapEvent handler)
{
    onBitmapRequest_ = std::move(handler);
    sectionList_->OnBitmapRequest = onBitmapRequest_;
}

void TPageViewer::SetOnImageRequest(TGetImageEvent handler)
{
    onImageRequest_ = std::move(handler);
    sectionList_->OnImageRequest = onImageRequest_;
}

void TPageViewer::SetOnScript(TScriptEvent handler)
{
    onScript_ = std::move(handler);
    sectionList_->OnScript = onScript_;
}

void TPageViewer::SetOnFormSubmit(TFormSubmitEvent handler)
{
    onFormSubmit_ = std::move(handler);
    // The document queues its submissions with the viewer only while a host listens.
    if (onFormSubmit_)
        sectionList_->OnSubmit = [this](TSender sender, const std::string& action, const std::string& target,
                                        const std::string& encType, const std::string& method,
                                        plat::TStringList* results) {
            QueueFormSubmit(sender, action, target, encType, method, results);
        };
    else
        sectionList_->OnSubmit = nullptr;
}

void TPageViewer::SetOnObjectClick(TObjectClickEvent handler)
{
    onObjectClick_ = std::move(handler);
    sectionList_->OnObjectClick = onObjectClick_;
}

void TPageViewer::SetOnObjectFocus(TViewerObjectEvent handler)
{
    onObjectFocus_ = std::move(handler);
    sectionList_->OnObjectFocus = onObjectFocus_;
}

void TPageViewer::SetOnObjectBlur(TViewerObjectEvent handler)
{
    onObjectBlur_ = std::move(handler);
    sectionList_->OnObjectBlur = onObjectBlur_;
}

void TPageViewer::SetOnObjectChange(TViewerObjectEvent handler)
{
    onObjectChange_ = std::move(handler);
    sectionList_->OnObjectChange = onObjectChange_;
}

void TPageViewer::SetOnPanelCreate(TPanelCreateEvent handler)
{
    onPanelCreate_ = std::move(handler);
    sectionList_->OnPanelCreate = onPanelCreate_;
}

void TPageViewer::SetOnPanelDestroy(TPanelDestroyEvent handler)
{
    onPanelDestroy_ = std::move(handler);
    sectionList_->OnPanelDestroy = onPanelDestroy_;
}

void TPageViewer::SetOnPanelPrint(TPanelPrintEvent handler)
{
    onPanelPrint_ = std::move(handler);
    sectionList_->OnPanelPrint = onPanelPrint_;
}

} // namespace html
