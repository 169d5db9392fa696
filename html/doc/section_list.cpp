#include "html/doc/section_list.h"

#include "html/doc/document_owner.h"
#include "html/doc/document_parts.h"
#include "html/doc/font_runs.h"
#include "html/forms/doc_form.h"
#include "html/forms/form_control.h"
#include "html/images/bitmap_cache.h"
#include "html/images/image_loading.h"
#include "html/images/shared_graphics.h"
#include "html/layout/image_obj.h"
#include "html/layout/panel_obj.h"
#include "html/style/style_list.h"
#include "html/support/map_item.h"
#include "html/support/sel_text.h"
#include "html/view/paint_panel.h"
#include "platform/core/files.h"
#include "platform/core/keystate.h"
#include "platform/core/stringlist.h"
#include "platform/core/strings.h"
#include "platform/core/ticks.h"
#include "platform/gui/canvas.h"
#include "platform/gui/image_decoders.h"
#include "platform/gui/keys.h"
#include "platform/gui/timer.h"

#include <algorithm>
#include <exception>

namespace html {

namespace {

// The first layout makes the timer at this interval; after the first tick it runs at the second.
constexpr int FirstAnimationInterval = 50;
constexpr int AnimationInterval = 40;
// Off the paint panel: a control parked here keeps the focus it has.
constexpr int ParkedLeft = -4000;

plat::TGifImage* AnimationOf(const TImageObj& image)
{
    return dynamic_cast<plat::TGifImage*>(image.Image);
}

bool IsGifData(std::string_view data)
{
    return data.substr(0, 3) == "GIF";
}

// A GIF through the GIF reader, anything else through the BMP, PNG and JPEG loader.
std::unique_ptr<plat::TGraphic> ReadImageData(plat::TMemoryStream& stream, uint8_t& transparent,
                                              std::unique_ptr<plat::TBitmap>& mask)
{
    if (IsGifData(stream.View()))
        return plat::TGifImage::FromData(stream.View());
    stream.Seek(0, plat::soBeginning);
    return LoadBitmapFromStream(&stream, transparent, mask);
}

std::unique_ptr<plat::TGraphic> ReadImageFile(const std::string& fileName, uint8_t& transparent,
                                              std::unique_ptr<plat::TBitmap>& mask)
{
    if (!plat::SameText(plat::ExtractFileExt(fileName), ".gif"))
        return LoadBitmapFromFile(fileName, transparent, mask);
    if (!plat::FileExists(fileName))
        return nullptr;
    plat::TMemoryStream stream;
    try {
        stream.LoadFromFile(fileName);
    } catch (const plat::Exception&) {
        return nullptr;
    }
    return plat::TGifImage::FromData(stream.View());
}

// A GIF of one frame is kept as a plain bitmap with its mask; only an animated one stays a GIF image.
std::unique_ptr<plat::TGraphic> StillGifAsBitmap(std::unique_ptr<plat::TGraphic> image, uint8_t& transparent,
                                                 std::unique_ptr<plat::TBitmap>& mask)
{
    auto* gif = dynamic_cast<plat::TGifImage*>(image.get());
    if (!gif || gif->Animated())
        return image;
    auto bitmap = std::make_unique<plat::TBitmap>();
    bitmap->Assign(*gif->Bitmap());
    if (const plat::TBitmap* gifMask = gif->Mask()) {
        mask = std::make_unique<plat::TBitmap>();
        mask->Assign(*gifMask);
        transparent = TrGif;
    }
    return bitmap;
}

// Clears the selected-text sink however the copy ends.
class SinkScope
{
public:
    SinkScope(TDocState& document, ClipBuffer& sink) : document_(document) { document_.SelSink = &sink; }
    ~SinkScope() { document_.SelSink = nullptr; }
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;

private:
    TDocState& document_;
};

} // namespace

TSectionList::TSectionList(TDocumentOwner* viewer, TPaintPanel* paintPanel) : TCell(this)
{
    Viewer = viewer;
    PaintPanel = paintPanel;
    MakeCommonLists(*this);
    IDNameList = MakeOwned<TIDNameList>(static_cast<TSourcePositionMap*>(this));
    FormControlList = std::make_unique<TPointerList<TFormControlObj>>();
    LinkFontList = std::make_unique<TPointerList<TFontObj>>();
    Styles = MakeOwned<TStyleList>(this);
    PositionList = std::make_unique<TPointerList<TSectionBase>>();
}

void TSectionList::MakeCommonLists(TDocState& document)
{
    document.Forms = std::make_unique<TFreeList<TDocForm>>();
    document.AnimatedImages = std::make_unique<TPointerList<TImageObj>>();
    document.MapList = std::make_unique<TFreeList<TMapItem>>();
    document.PendingImages = std::make_unique<plat::TStringList>();
    document.PanelList = std::make_unique<TPointerList<TPanelObj>>();
    if (DocumentParts().MakeDrawList)
        document.DrawList = DocumentParts().MakeDrawList();
}

TDocState* TSectionList::PrepareAsPrintCopyOf(TDocState& copy, const TSectionList& source)
{
    copy.PrintTableBackground = source.PrintTableBackground;
    copy.ImageCache = source.ImageCache;
    copy.IsPrintCopy = true;
    // Empty lists of its own are there before any section copy could reach for them.
    MakeCommonLists(copy);
    return &copy;
}

// The document state is made first and prepared before the cell copies the sections; the settings block follows
// them.
TSectionList::TSectionList(PrintCopyOf copy) : TCell(PrepareAsPrintCopyOf(*this, copy.Source), copy.Source)
{
    Settings() = copy.Source.Settings();
}

std::unique_ptr<TSectionList> TSectionList::CreateClone(const TSectionList& source)
{
    return std::unique_ptr<TSectionList>(new TSectionList(PrintCopyOf{source}));
}

// The lists themselves go with the document state, after the sections.
TSectionList::~TSectionList()
{
    ResetDocument();
}

int32_t TSectionList::LayOut(plat::TCanvas* canvas, int32_t y, int32_t aWidth, int32_t aHeight, int32_t& maxWidth,
                             int32_t& curs)
{
    // No frame moves while the layout runs.
    ++LayoutPass;
    if (AnimationTimer)
        AnimationTimer->SetEnabled(false);

    // Controls take their sizes from this canvas before the text around them is measured.
    if (canvas) {
        for (int i = 0; i < Forms->Count(); ++i)
            Forms->Items(i)->SetControlSizes(*canvas);
        plat::SetTextJustification(*canvas, 0, 0);
    }

    const int32_t h = TCell::LayOut(canvas, y, aWidth, aHeight, maxWidth, curs);

    // Every animation starts again from its first frame; a print copy shows the first frame only.
    const uint32_t now = plat::GetTickCount();
    for (TImageObj* image : *AnimatedImages)
        if (plat::TGifImage* gif = AnimationOf(*image)) {
            gif->SetCurrentFrame(1);
            gif->SetAnimate(!IsPrintCopy);
            frameShownAt_[gif] = now;
        }

    // The timer is made once, also with images off; it runs only while there are animations.
    if (!IsPrintCopy && !AnimationTimer) {
        auto timer = std::make_unique<plat::TTimer>();
        timer->SetEnabled(false);
        timer->SetInterval(FirstAnimationInterval);
        timer->OnTimer = [this](plat::TComponent*) { AnimationTick(); };
        AnimationTimer = std::move(timer);
    }
    SetAnimationTimer();
    HideUnplacedControls();

    // Scrolling and history refer to the sections of the first layout after the document was filled.
    if (!IsPrintCopy && PositionList && PositionList->empty())
        TCellBasic::RegisterPosition();
    return h;
}

void TSectionList::SetAnimationTimer()
{
    if (AnimationTimer)
        AnimationTimer->SetEnabled(AnimatedImages && !AnimatedImages->empty());
}

int32_t TSectionList::Paint(plat::TCanvas* canvas, const plat::TRect& aRect, int32_t paintWidth, int32_t x, int32_t y,
                            int32_t xRef, int32_t yRef)
{
    // Page breaks, blocks and rows move the page bottom up from the bottom of the painted area.
    const int32_t pageBottom = YOff + aRect.Bottom;
    PageBottom = pageBottom;
    PageBottomByRow = false;
    if (AnimationTimer)
        AnimationTimer->SetEnabled(false);
    for (TImageObj* image : *AnimatedImages)
        if (plat::TGifImage* gif = AnimationOf(*image))
            gif->ShowIt = false;
    // The display is never palette-based, so no palette is selected for the paint.

    // Images deferred during the paint are drawn over its text.
    const TDocumentParts& parts = DocumentParts();
    if (DrawList && parts.ClearDrawList)
        parts.ClearDrawList(*DrawList);
    const int32_t result = TCell::Paint(canvas, aRect, paintWidth, x, y, xRef, yRef);
    if (canvas && DrawList && parts.DrawDeferred)
        parts.DrawDeferred(*DrawList, *canvas);
    // A page that nothing moved up must still end below its top, or printing would never get past it.
    if (PageBottom <= YOff)
        PageBottom = pageBottom;

    if (ControlsNeedPlacing) {
        HideUnplacedControls();
        for (TPanelObj* panel : *PanelList)
            if (!panel->Placed && panel->Panel)
                panel->Panel->Hide();
        ControlsNeedPlacing = false;
    }
    SetAnimationTimer();
    return result;
}

LinkHits TSectionList::LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                                   TFormControlObj*& formControl, std::string& title)
{
    // The sections name the link run and the image they find under the point.
    TFontObj* const oldLink = HoverLink;
    TImageObj* const oldImage = HoverImage;
    HoverLink = nullptr;
    HoverImage = nullptr;
    const LinkHits result = TCell::LinkAtPoint(canvas, x, y, urlTarget, formControl, title);

    // The panel is repainted only when the hovered link changes, not on every move over it.
    if (LinksActive && HoverLink != oldLink) {
        if (LinkFontList) {
            if (oldLink)
                oldLink->MarkLinkHover(*LinkFontList, false);
            if (HoverLink)
                HoverLink->MarkLinkHover(*LinkFontList, true);
        }
        if (PaintPanel)
            PaintPanel->Invalidate();
    }
    if (HoverImage != oldImage) {
        if (oldImage)
            oldImage->ChangeHover(TImageObj::HoverNone);
        if (HoverImage)
            HoverImage->ChangeHover(plat::IsKeyDown(plat::VK_LBUTTON) ? TImageObj::HoverPressed : TImageObj::HoverOver);
    }
    return result;
}

void TSectionList::PressActiveImage(bool pressed)
{
    if (HoverImage)
        HoverImage->ChangeHover(pressed ? TImageObj::HoverPressed : TImageObj::HoverOver);
}

void TSectionList::ClearHover()
{
    if ((HoverLink || HoverImage) && PaintPanel)
        PaintPanel->Invalidate();
    if (HoverLink && LinkFontList)
        HoverLink->MarkLinkHover(*LinkFontList, false);
    if (HoverImage)
        HoverImage->ChangeHover(TImageObj::HoverNone);
    HoverLink = nullptr;
    HoverImage = nullptr;
}

void TSectionList::AdvanceFrame(TImageObj& image, plat::TGifImage& gif, uint32_t now)
{
    uint32_t& shownAt = frameShownAt_.try_emplace(&gif, now).first->second;
    const int delay = gif.Frame(gif.CurrentFrame() - 1).DelayMs;
    if (now - shownAt < static_cast<uint32_t>(std::max(delay, 0)))
        return;
    gif.SetCurrentFrame(gif.CurrentFrame() < gif.FrameCount() ? gif.CurrentFrame() + 1 : 1);
    shownAt = now;
    if (PaintPanel) {
        const int32_t top = image.PlacedY - YOff;
        PaintPanel->InvalidateRect(
            plat::Rect(image.PlacedX, top, image.PlacedX + image.DrawWidth, top + image.DrawHeight));
    }
}

void TSectionList::AnimationTick()
{
    if (IsPrintCopy)
        return;
    // Only what the last paint drew moves.
    const uint32_t now = plat::GetTickCount();
    for (TImageObj* image : *AnimatedImages)
        if (plat::TGifImage* gif = AnimationOf(*image); gif && gif->ShowIt && gif->Animate())
            AdvanceFrame(*image, *gif, now);
    if (AnimationTimer)
        AnimationTimer->SetInterval(AnimationInterval);
}

void TSectionList::ResetPlacedFlags()
{
    for (int i = 0; i < Forms->Count(); ++i) {
        const TFreeList<TFormControlObj>& controls = Forms->Items(i)->Controls;
        for (int k = 0; k < controls.Count(); ++k)
            controls[k]->Placed = false;
    }
    for (TPanelObj* panel : *PanelList)
        panel->Placed = false;
}

void TSectionList::ChangeScrollOffset(int32_t newYOff)
{
    YOff = newYOff;
    ControlsNeedPlacing = true;
    ResetPlacedFlags();
}

void TSectionList::HideUnplacedControls()
{
    if (IsPrintCopy || !FormControlList || FormControlList->empty())
        return;
    // Hiding a control that holds the focus would take the focus away; parked off the panel it keeps it.
    bool focusInDocument = false;
    for (TFormControlObj* control : *FormControlList)
        if (const plat::TWinControl* window = control->WindowControl(); window && window->Focused())
            focusInDocument = true;
    for (TFormControlObj* control : *FormControlList) {
        plat::TWinControl* window = control->WinCtl.get();
        if (control->Placed || !window)
            continue;
        if (focusInDocument) {
            window->Show();
            window->SetLeft(ParkedLeft);
        } else
            window->Hide();
    }
}

void TSectionList::ReleaseBackground()
{
    BackgroundBitmap = nullptr;
    BackgroundMask = nullptr;
    // Only a picture the cache gave counts a user there.
    if (!backgroundKey_.empty() && ImageCache)
        ImageCache->Release(backgroundKey_);
    backgroundKey_.clear();
    BackgroundImageName.clear();
    BackgroundDone = false;
}

void TSectionList::ResetDocument()
{
    if (!IsPrintCopy) {
        if (IDNameList)
            IDNameList->Clear();
        if (PositionList)
            PositionList->clear();
    }
    ReleaseBackground();

    // The lists are emptied, not freed: the document is filled again.
    Forms->FreeItems();
    if (FormControlList)
        FormControlList->clear();
    AnimatedImages->clear();
    AnimationTimer = nullptr;
    frameShownAt_.clear();
    SelStart = SelEnd = 0;
    MapList->FreeItems();
    PendingImages->Clear();
    if (LinkFontList)
        LinkFontList->clear();
    HoverLink = nullptr;
    HoverImage = nullptr;
    PanelList->clear();
    if (!IsPrintCopy && Styles)
        Styles->Clear();
    if (DocumentParts().ForgetFitCount)
        DocumentParts().ForgetFitCount();
    FreeItems();
}

void TSectionList::ClearControlLists()
{
    PanelList->clear();
    if (FormControlList)
        FormControlList->clear();
}

void TSectionList::CopySelection()
{
    if (SelStart >= SelEnd)
        return;
    ClipBuffer sink;
    const SinkScope scope(*this, sink);
    TCellBasic::CopySelectedText();
    sink.Finish();
}

void TSectionList::SetDefaults(const std::string& fontName, const std::string& preFontName, int32_t size,
                               TColor fontColor, TColor hotSpotColor, TColor visitedColor, TColor overColor,
                               TColor background, bool linksActive, bool linkUnderline, uint8_t charSet,
                               int32_t marginHeight, int32_t marginWidth)
{
    if (Styles)
        Styles->LoadDefaults(fontName, preFontName, size, fontColor, hotSpotColor, visitedColor, overColor,
                             linkUnderline, charSet, marginHeight, marginWidth);
    FontSize = size;
    SetPreFontName(preFontName);
    HotSpotColor = hotSpotColor;
    VisitedColor = visitedColor;
    OverColor = overColor;
    LinksActive = linksActive;
    SetBackgroundColor(background);
}

void TSectionList::SetBackgroundColor(TColor color)
{
    TDocSettings::BackgroundColor = color;
    if (OnBackgroundChange)
        OnBackgroundChange(this);
}

void TSectionList::SetBackgroundImageName(const std::string& name)
{
    BackgroundBitmap = nullptr;
    BackgroundImageName = name;
    BackgroundDone = false;
}

plat::TBitmap* TSectionList::LoadPageBackground()
{
    if (!ShowImages || BackgroundDone || BackgroundImageName.empty() || BackgroundBitmap)
        return BackgroundBitmap;
    // Names for the image events go as written; a file name is found through the viewer.
    std::string name = BackgroundImageName;
    if (!OnBitmapRequest && !OnImageRequest && Viewer)
        name = Viewer->LinkToFileName(name);

    uint8_t transparent = NotTransp;
    bool delayed = false, fromCache = false;
    plat::TBitmap* mask = nullptr;
    plat::TGraphic* image = ObtainImage(name, transparent, delayed, fromCache, mask);
    if (auto* bitmap = dynamic_cast<plat::TBitmap*>(image)) {
        BackgroundBitmap = bitmap;
        BackgroundMask = mask;
    } else if (auto* gif = dynamic_cast<plat::TGifImage*>(image)) {
        BackgroundBitmap = gif->Bitmap();
        BackgroundMask = gif->Mask();
    } else if (delayed)
        PendingImages->AddObject(name, this);
    if (image)
        backgroundKey_ = ImageCacheKey(name);
    // Tried once per document, whatever came of it.
    BackgroundDone = true;
    return BackgroundBitmap;
}

plat::TGraphic* TSectionList::ObtainImage(const std::string& name, uint8_t& transparent, bool& delayed, bool& fromCache,
                                          plat::TBitmap*& mask)
{
    mask = nullptr;
    delayed = false;
    fromCache = false;
    // Pictures live in the cache; a document without one keeps none.
    if (name.empty() || !ImageCache)
        return nullptr;

    // A cached picture gets its transparency mask made once, when a caller first asks for one.
    const std::string key = ImageCacheKey(name);
    if (const int index = ImageCache->IndexOf(key); index >= 0) {
        TBitmapItem* item = ImageCache->Item(index);
        plat::TGraphic* image = ImageCache->Fetch(index);
        fromCache = true;
        if (auto* bitmap = dynamic_cast<plat::TBitmap*>(image)) {
            if (item->Transparency == TrGif || item->Transparency == TrPng)
                transparent = item->Transparency;
            else if (transparent == LLCorner && !item->Mask)
                item->Mask = MakeTransparencyMask(*bitmap, false, 0);
        }
        mask = item->Mask.get();
        return image;
    }

    // The host's events first, in this order, else the name as a file.
    std::unique_ptr<plat::TGraphic> image;
    std::unique_ptr<plat::TBitmap> newMask;
    const TSender sender = Viewer ? Viewer->Sender() : nullptr;
    if (OnBitmapRequest) {
        plat::TBitmap* given = nullptr;
        constexpr TColor NoMaskColor = static_cast<TColor>(-1);
        TColor color = NoMaskColor;
        OnBitmapRequest(sender, name, given, color);
        std::unique_ptr<plat::TBitmap> bitmap(given); // the host hands the bitmap over
        if (bitmap && color != NoMaskColor) {
            newMask = MakeTransparencyMask(*bitmap, true, color);
            transparent = TrGif;
        } else if (bitmap && transparent == LLCorner)
            newMask = MakeTransparencyMask(*bitmap, false, 0);
        image = std::move(bitmap);
    } else if (OnImageRequest) {
        plat::TMemoryStream* stream = nullptr;
        OnImageRequest(sender, name, stream);
        if (stream && stream == PendingImageStream.get()) {
            delayed = true;
            return nullptr;
        }
        if (!stream)
            image = ReadImageFile(Viewer ? Viewer->LinkToFileName(name) : name, transparent, newMask);
        else if (stream->Size() > 0)
            image = ReadImageData(*stream, transparent, newMask);
    } else
        image = ReadImageFile(name, transparent, newMask);
    image = StillGifAsBitmap(std::move(image), transparent, newMask);
    if (!image)
        return nullptr;

    // The cache owns what it holds; a picture it did not take is freed rather than left without an owner.
    plat::TGraphic* result = image.get();
    mask = newMask.get();
    auto item = std::make_unique<TBitmapItem>(std::move(image), std::move(newMask), transparent);
    try {
        ImageCache->AddItem(key, item);
    } catch (const std::exception&) {
    }
    if (item) {
        mask = nullptr;
        return nullptr;
    }
    return result;
}

TSectionBase* TSectionList::SectionAtY(int32_t y, int32_t& sectionY, int& index) const
{
    if (!PositionList)
        return nullptr;
    // Registered in document order, so their tops ascend.
    const TPointerList<TSectionBase>& list = *PositionList;
    const auto after =
        std::upper_bound(list.begin(), list.end(), y, [](int32_t v, TSectionBase* s) { return v < s->PositionY(); });
    if (after == list.begin())
        return nullptr;
    TSectionBase* section = *(after - 1);
    index = static_cast<int>(after - 1 - list.begin());
    sectionY = section->PositionY();
    return section;
}

std::unique_ptr<TFormData> TSectionList::SaveFormData()
{
    if (Forms->Empty())
        return nullptr;
    auto data = std::make_unique<TFormData>();
    for (int i = 0; i < Forms->Count(); ++i)
        data->Add(Forms->Items(i)->CollectNameValues());
    return data;
}

void TSectionList::RestoreFormData(const TFormData& data)
{
    try {
        const int n = std::min(data.Count(), Forms->Count());
        for (int i = 0; i < n; ++i)
            if (const plat::TStringList* list = data[i])
                Forms->Items(i)->RestoreNameValues(*list);
    } catch (const std::exception&) {
        // A form that refuses its data ends the restoring; the forms before it keep theirs.
    }
}

int32_t TSectionList::SourceToDocPos(int32_t sourceIndex, bool atEnd)
{
    const int32_t pos = TCellBasic::SourceToDocPos(sourceIndex, atEnd);
    return pos >= 0 ? pos : PosCount + 1;
}

bool TSectionList::CaretToPoint(plat::TCanvas* canvas, int32_t pos, int32_t& x, int32_t& y)
{
    return TCellBasic::CaretToPoint(canvas, pos, x, y);
}

} // namespace html
