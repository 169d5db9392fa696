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

namespace {

// The viewer keeps the handler and the document gets a copy, so that it reaches the host directly.
template <class TEvent> void StoreAndCopy(TEvent& stored, TEvent& inDocument, TEvent handler)
{
    stored = std::move(handler);
    // The copy is taken from stored because handler has already been moved from and may be empty
    // by now.
    inDocument = stored;
}

} // namespace

// Unpacks four bits of the option mask into the document's own flags. The document holds these as
// separate values, so a change to viewerOptions_ reaches it only when this runs again, as
// SetViewerOptions does.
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

// The document holds the flag itself, so the getter and this setter work on it without a second
// copy in the viewer. A request made while Busy is dropped, not remembered.
void TPageViewer::SetViewImages(bool value)
{
    if (value == sectionList_->ShowImages || Busy)
        return;
    const plat::TCursor oldCursor = plat::ScreenCursor();
    plat::SetScreenCursor(plat::crHourGlass);
    // Puts the cursor back and clears Busy on every way out, also when loading the background or
    // the layout throws.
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
    // With no sections there is nothing to lay out, and storing the flag is enough.
    if (sectionList_->Count() > 0) {
        sectionList_->LoadPageBackground();
        // Showing or hiding images changes heights, so a pixel position would land on other text
        // after the layout. The reading position names a section and an offset into it, and must
        // be taken before LayoutDocument replaces the old positions.
        const int64_t position = ReadingPos();
        LayoutDocument();
        SetReadingPos(position);
        Invalidate();
    }
}

// A value given while Busy is dropped entirely, so neither DefBackground nor the document sees it.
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
    // Compares with the name the document uses, not with DefPreFontName, and ignores case: with
    // "Courier New" set, "courier new" changes neither of them.
    if (plat::AnsiSameText(value, sectionList_->PreFontName))
        return;
    DefPreFontName = value;
    sectionList_->SetPreFontName(value);
}

void TPageViewer::SetDefFontSize(int32_t value)
{
    // Sizes below 6 are raised to 6, so 4 is stored as 6 while 12 stays 12. The document is not
    // told here.
    DefFontSize = std::max(value, 6);
}

// Like the two link colour setters after it, this keeps the viewer's default and the document's
// working colour equal, and asks for no repaint.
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
    // Forbidding selection also drops the present one: -1 at both ends marks no selection, and the
    // repaint removes its highlight. Allowing selection again needs neither.
    if (value) {
        sectionList_->SelStart = -1;
        sectionList_->SelEnd = -1;
        Repaint();
    }
}

void TPageViewer::SetServerRoot(const std::string& value)
{
    std::string root = TrimBlanks(value);
    // Blanks are trimmed first, so that a backslash followed by blanks is still found at the end.
    // One backslash is removed: "C:\web\" becomes "C:\web".
    if (!root.empty() && root.back() == '\\')
        root.pop_back();
    ServerRoot = std::move(root);
}

// The result tells whether a host handler was asked, not whether it supplied anything: with true,
// stream is still nullptr if the handler left its argument alone.
bool TPageViewer::RequestStream(const std::string& src, plat::TStream*& stream)
{
    stream = nullptr;
    if (!OnViewerStreamRequest)
        return false;
    // The handler fills a TMemoryStream pointer, which cannot be bound directly to the caller's
    // TStream pointer reference, so it goes through a local.
    plat::TMemoryStream* given = nullptr;
    OnViewerStreamRequest(this, src, given);
    stream = given;
    return true;
}

void TPageViewer::SetOnBitmapRequest(TGetBitmapEvent handler)
{
    StoreAndCopy(onBitmapRequest_, sectionList_->OnBitmapRequest, std::move(handler));
}

void TPageViewer::SetOnImageRequest(TGetImageEvent handler)
{
    StoreAndCopy(onImageRequest_, sectionList_->OnImageRequest, std::move(handler));
}

void TPageViewer::SetOnScript(TScriptEvent handler)
{
    StoreAndCopy(onScript_, sectionList_->OnScript, std::move(handler));
}

// Unlike the other events, the document does not get the host's handler but a lambda that calls
// QueueFormSubmit. The lambda holds the viewer's plain pointer and must not be called after the
// viewer is gone.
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
    StoreAndCopy(onObjectClick_, sectionList_->OnObjectClick, std::move(handler));
}

void TPageViewer::SetOnObjectFocus(TViewerObjectEvent handler)
{
    StoreAndCopy(onObjectFocus_, sectionList_->OnObjectFocus, std::move(handler));
}

void TPageViewer::SetOnObjectBlur(TViewerObjectEvent handler)
{
    StoreAndCopy(onObjectBlur_, sectionList_->OnObjectBlur, std::move(handler));
}

void TPageViewer::SetOnObjectChange(TViewerObjectEvent handler)
{
    StoreAndCopy(onObjectChange_, sectionList_->OnObjectChange, std::move(handler));
}

void TPageViewer::SetOnPanelCreate(TPanelCreateEvent handler)
{
    StoreAndCopy(onPanelCreate_, sectionList_->OnPanelCreate, std::move(handler));
}

void TPageViewer::SetOnPanelDestroy(TPanelDestroyEvent handler)
{
    StoreAndCopy(onPanelDestroy_, sectionList_->OnPanelDestroy, std::move(handler));
}

void TPageViewer::SetOnPanelPrint(TPanelPrintEvent handler)
{
    StoreAndCopy(onPanelPrint_, sectionList_->OnPanelPrint, std::move(handler));
}

} // namespace html
