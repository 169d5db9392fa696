/*
 * Carries an image from the attributes of its tag to pixels: the constructor reads them,
 * ApplyStyle lays the style over them, Measure fetches the picture and works out the drawn and box
 * sizes, and Paint places and draws what Measure left, so Measure has to run first. Two shared
 * placeholder bitmaps stand for a picture still awaited and for a broken one, and many branches
 * recognise them by pointer. Screen objects enter themselves in lists of the document and must be
 * taken out before they are freed, while a print copy owns duplicates of its pictures.
 */
#include "html/layout/image_obj.h"

#include "html/doc/document_owner.h"
#include "html/doc/document_state.h"
#include "html/doc/font_runs.h"
#include "html/doc/id_names.h"
#include "html/images/bitmap_cache.h"
#include "html/images/image_drawing.h"
#include "html/images/shared_graphics.h"
#include "html/style/style_props.h"
#include "html/support/attributes.h"
#include "html/support/drawing.h"
#include "html/view/paint_panel.h"
#include "platform/core/strings.h"
#include "platform/gui/image_decoders.h"

#include <algorithm>
#include <exception>

namespace html {

namespace {

// The smallest placeholder box; the icon stands 4 pixels inside it and only in a box at least this large.
constexpr int32_t PlaceholderMin = 24;
constexpr int32_t IconInset = 4;

// Measure and Paint both select this font, so the ALT text is drawn at the width it was measured
// with.
void SelectPlaceholderFont(plat::TCanvas& canvas)
{
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(8);
}

// a * b / c with the size rules' guard: a picture without width or height scales nothing.
int32_t Scaled(int32_t a, int32_t b, int32_t c)
{
    return c > 0 ? plat::MulDiv(a, b, c) : 0;
}

} // namespace

TImageObj::TImageObj(TDocState& document) : Document(&document) {}

TImageObj::TImageObj(TDocState& document, TAttributeList& attributes, int32_t textPos) : TImageObj(document)
{
    TextPos = textPos;
    AlignKind = AlignBottom;
    bool hspaceGiven = false;
    int32_t hspace = 0;
    for (int i = 0; i < attributes.Count(); ++i) {
        const TAttribute& a = *attributes.Items(i);
        switch (a.Symbol) {
        case NameSy:
            // The list is given a bare pointer to this object; named_ records that, so that
            // UnlinkFromDocument knows there is an entry to remove.
            if (document.IDNameList) {
                document.IDNameList->AddObject(a.TextValue, this);
                named_ = true;
            }
            break;
        case SrcSy:
            Source = a.TextValue;
            break;
        case AltSy:
            Alt = a.TextValue;
            Title = Alt;
            break;
        case AlignSy:
            AlignFromAttribute(a.TextValue, AlignKind);
            break;
        case BorderSy:
            NoBorder = a.NumValue == 0;
            break;
        case WidthSy:
            // A width of 0 or less counts as not given.
            if (a.TextValue.find('%') != std::string::npos) {
                // A value of 50% stores 50 with the flag set; 150% is out of range and ignored as
                // if no width were given.
                if (a.NumValue >= 1 && a.NumValue <= 100) {
                    SpecWidth = a.NumValue;
                    SpecWidthIsPercent = true;
                }
            } else if (a.NumValue > 0)
                SpecWidth = a.NumValue;
            break;
        case TranspSy:
            Transparent = 1;
            break;
        case IsMapSy:
            IsMap = true;
            break;
        case UseMapSy:
            UseMap = true;
            // The value #Map1 becomes MAP1; a lone # is kept, since only a longer name loses its
            // first character.
            MapName = plat::Trim(plat::UpperCase(a.TextValue));
            if (MapName.size() > 1 && MapName[0] == '#')
                MapName.erase(0, 1);
            break;
        case HeightSy:
            SpecHeight = std::max<int32_t>(1, a.NumValue);
            break;
        case HSpaceSy:
            // Only noted here, because the default for a missing HSPACE depends on the alignment,
            // and ALIGN may come later in the list.
            hspace = SpaceFromAttribute(a.NumValue);
            hspaceGiven = true;
            break;
        case VSpaceSy:
            TopSpace = SpaceFromAttribute(a.NumValue);
            break;
        case ActiveSy:
            IsActive = true;
            break;
        default:
            break;
        }
    }
    const std::string title = attributes.TitleValue();
    if (!title.empty())
        Title = title;
    const std::string id = attributes.IdValue();
    if (!id.empty() && document.IDNameList) {
        document.IDNameList->AddObject(id, this);
        named_ = true;
    }
    // Floats keep a little room from the text beside them unless HSPACE says otherwise.
    LeftSpace = RightSpace = hspaceGiven ? hspace : IsFloat() ? 3 : 0;
    BottomSpace = TopSpace;
}

std::unique_ptr<TImageObj> TImageObj::CreateFromUrl(TDocState& document, const std::string& url)
{
    std::unique_ptr<TImageObj> image(new TImageObj(document));
    image->AlignKind = AlignBottom;
    image->Source = url;
    image->NoBorder = true;
    return image;
}

std::unique_ptr<TImageObj> TImageObj::CreateClone(TDocState& document, const TImageObj& source)
{
    // Source and CachedImage stay empty in the copy: it has no cache use to give back when it is
    // freed, and where the source had a picture Measure finds Image set and fetches nothing.
    std::unique_ptr<TImageObj> image(new TImageObj(document));
    image->CopyCommon(source);
    // A settled size is printed as it was measured on screen; an open one, such as a percentage
    // width of a loaded picture, is worked out again for the printed width.
    image->SizeSettled = source.SizeSettled;
    image->DrawHeight = source.DrawHeight;
    image->DrawWidth = source.DrawWidth;
    image->SpecHeight = source.SpecHeight;
    image->SpecWidth = source.SpecWidth;
    image->SpecWidthIsPercent = source.SpecWidthIsPercent;
    image->NoBorder = source.NoBorder;
    image->Alt = source.Alt;
    image->IsMap = source.IsMap;
    image->Transparent = source.Transparent;
    image->TakePicturesOf(source);
    return image;
}

void TImageObj::TakePicturesOf(const TImageObj& source)
{
    // The copy prints from pictures of its own: the screen object's, and the cache entries behind them, may go
    // while pages print and messages are pumped (another document loaded, the cache cleared). The placeholders
    // live as long as the program.
    Image = source.Image;
    Mask = source.Mask;
    if (auto* gif = dynamic_cast<plat::TGifImage*>(source.Image)) {
        ownGif_ = gif->Clone();
        Image = ownGif_.get();
    } else if (auto* bitmap = dynamic_cast<plat::TBitmap*>(source.Image); bitmap && !IsSharedPlaceholder(bitmap)) {
        ownBitmap_ = std::make_unique<plat::TBitmap>();
        ownBitmap_->Assign(*bitmap);
        Image = ownBitmap_.get();
    }
    if (source.Mask && source.Mask != BrokenImageMask.get()) {
        ownMask_ = std::make_unique<plat::TBitmap>();
        ownMask_->Assign(*source.Mask);
        Mask = ownMask_.get();
    }
}

TImageObj::~TImageObj()
{
    // Comes first so that no list can reach a half-destroyed object. Document is read here, so the
    // state has to outlive its images.
    UnlinkFromDocument();
    // The cache counts one user per image object that fetched a picture; a print copy fetched nothing.
    if (!Document->IsPrintCopy && !Source.empty() && CachedImage && Document->ImageCache)
        Document->ImageCache->Release(ImageCacheKey(Source));
}

void TImageObj::UnlinkFromDocument()
{
    TDocState& doc = *Document;
    if (doc.HoverImage == this)
        doc.HoverImage = nullptr;
    if (doc.AnimatedImages)
        std::erase(*doc.AnimatedImages, this);
    // Runs backwards because Delete closes the gap: going forwards, the entry after a deleted one
    // would be skipped.
    if (doc.PendingImages)
        for (int i = doc.PendingImages->Count() - 1; i >= 0; --i)
            if (doc.PendingImages->Objects(i) == static_cast<void*>(this))
                doc.PendingImages->Delete(i);
    if (named_ && doc.IDNameList)
        doc.IDNameList->RemoveObject(this);
    // Cleared so that a second call, such as the destructor's after a cell has unlinked its
    // sections, does not remove the name again.
    named_ = false;
}

void TImageObj::ApplyStyle(TProperties& properties)
{
    html::AlignKind kind;
    if (properties.VerticalAlignment(kind))
        AlignKind = kind;
    html::AlignKind side = 0;
    const bool floats = properties.FloatSide(side) && (side == AlignLeft || side == AlignRight);
    if (floats) {
        AlignKind = side;
        // A default gap for a float without one; margins given in the style replace it further
        // down.
        if (RightSpace == 0)
            LeftSpace = RightSpace = 3;
    }
    if (Title.empty())
        Title = properties.ElementTitle;

    TBoxVariants variants;
    properties.BoxVariants(variants);
    TBoxValues box;
    ConvertMarginsAndSize(variants, 200, properties.EmPixels, properties.ExPixels, box);
    // UnsetLength marks what the style does not name, and there the attribute's value stays:
    // HSPACE 10 with a left margin of 0 gives LeftSpace 0 and RightSpace 10.
    auto given = [&](int property) { return box[property] != UnsetLength; };
    if (given(piMarginLeft))
        LeftSpace = box[piMarginLeft];
    if (given(piMarginRight))
        RightSpace = box[piMarginRight];
    if (given(piMarginTop))
        TopSpace = box[piMarginTop];
    if (given(piMarginBottom))
        BottomSpace = box[piMarginBottom];
    // "auto" leaves the size to the picture; a width of 0 or less and a height below 1 count as not given.
    if (box[piWidth] == AutoLength) {
        SpecWidth = 0;
        SpecWidthIsPercent = false;
    } else if (given(piWidth) && box[piWidth] > 0) {
        SpecWidth = box[piWidth];
        // Without this a style width of 50 pixels over a WIDTH of 80% would be read as 50 percent.
        SpecWidthIsPercent = false;
    }
    if (box[piHeight] == AutoLength)
        SpecHeight = 0;
    else if (given(piHeight) && box[piHeight] >= 1)
        SpecHeight = box[piHeight];

    // A float wins over a vertical alignment.
    if (properties.VerticalAlignment(kind))
        AlignKind = kind;
    if (floats)
        AlignKind = side;
}

bool TImageObj::IsSharedPlaceholder(const plat::TGraphic* picture)
{
    return picture && (picture == NoImageBitmap.get() || picture == BrokenImageBitmap.get());
}

void TImageObj::ObtainPicture()
{
    TDocState& doc = *Document;
    // Names for the image events go as written; a file name is found through the viewer.
    if (!Source.empty() && !doc.OnBitmapRequest && !doc.OnImageRequest && doc.Viewer)
        Source = doc.Viewer->LinkToFileName(Source);

    plat::TGraphic* picture = nullptr;
    bool fromCache = false;
    // No second request goes out while an entry for the name is found waiting; this object then
    // only joins the list below.
    if (!doc.PendingImages || doc.PendingImages->IndexOf(plat::UpperCase(Source)) < 0) {
        bool delayed = false;
        plat::TBitmap* mask = nullptr;
        picture = doc.ObtainImage(Source, Transparent, delayed, fromCache, mask);
        Pending = delayed;
        Mask = mask;
    } else
        Pending = true;

    if (auto* gif = dynamic_cast<plat::TGifImage*>(picture)) {
        // Frames run per object: one that others share is copied.
        if (fromCache) {
            ownGif_ = gif->Clone();
            gif = ownGif_.get();
        }
        // CachedImage is set for a real picture and not for a placeholder, since the destructor
        // takes it as the sign that a cache use must be released.
        Image = CachedImage = gif;
        if (IsActive)
            gif->SetAnimate(false);
        else if (doc.AnimatedImages)
            doc.AnimatedImages->push_back(this);
    } else if (picture) {
        Image = CachedImage = picture;
    } else if (Pending) {
        // Putting the placeholder in Image also keeps Measure from asking again on each layout.
        Image = NoImageBitmap.get();
        if (doc.PendingImages)
            doc.PendingImages->AddObject(Source, this);
    } else {
        Image = BrokenImageBitmap.get();
        Mask = BrokenImageMask.get();
        Transparent = 1;
    }
}

void TImageObj::SettleSize(const plat::TGraphic* picture, bool placeholder, int32_t availWidth)
{
    const int32_t iw = picture ? picture->Width() : 0, ih = picture ? picture->Height() : 0;
    const bool widthGiven = SpecWidth > 0, heightGiven = SpecHeight > 0;
    // With one measure or none the size stays open, so that it can still be settled by the
    // proportions of the real picture.
    if (placeholder) {
        // A placeholder takes a size only when both are given.
        if (widthGiven && heightGiven) {
            DrawHeight = SpecHeight;
            DrawWidth = SpecWidth;
            SizeSettled = true;
        } else {
            DrawWidth = iw;
            DrawHeight = ih;
        }
    } else if (SpecWidthIsPercent && widthGiven) {
        // Unsettled: every measure follows the available width.
        DrawWidth = plat::MulDiv(availWidth, SpecWidth, 100);
        // For a picture of 400 by 200 and 600 pixels available, 50 percent gives 300 by 150.
        DrawHeight = heightGiven ? SpecHeight : Scaled(DrawWidth, ih, iw);
    } else {
        // The missing measure follows the picture's proportions: 400 by 200 with only a height of
        // 100 becomes 200 by 100. Once settled, later calls of Measure leave the size alone.
        if (widthGiven && heightGiven) {
            DrawWidth = SpecWidth;
            DrawHeight = SpecHeight;
        } else if (heightGiven) {
            DrawWidth = Scaled(SpecHeight, iw, ih);
            DrawHeight = SpecHeight;
        } else if (widthGiven) {
            DrawWidth = SpecWidth;
            DrawHeight = Scaled(SpecWidth, ih, iw);
        } else {
            DrawWidth = iw;
            DrawHeight = ih;
        }
        SizeSettled = true;
    }
}

void TImageObj::Measure(plat::TCanvas& canvas, int32_t availWidth, const TFontObj* linkRun)
{
    TDocState& doc = *Document;
    if (doc.ShowImages && !Image)
        ObtainPicture();

    // With images switched off nothing is fetched and the waiting placeholder is measured,
    // whatever Image holds.
    const plat::TGraphic* picture = doc.ShowImages ? Image : NoImageBitmap.get();
    const bool placeholder = !doc.ShowImages || IsSharedPlaceholder(picture);
    if (!SizeSettled)
        SettleSize(picture, placeholder, availWidth);

    // The placeholder box holds the icon and the ALT text beside it.
    if (placeholder && !SizeSettled) {
        SelectPlaceholderFont(canvas);
        int32_t tw = 0, th = 0;
        if (!Alt.empty()) {
            tw = canvas.TextWidth(Alt) + 2;
            th = canvas.TextHeight(Alt);
        }
        // An ALT text 60 pixels wide makes 62, so the box is at least 86 wide; the icon's place is
        // counted in PlaceholderMin.
        DrawWidth = std::max(DrawWidth, tw + PlaceholderMin);
        DrawHeight = std::max(DrawHeight, std::max(PlaceholderMin, th));
    }

    // Set afresh from the drawn size each time, so the 2 pixels for the link frame, one on each
    // side, do not add up over repeated layouts.
    BoxHeight = DrawHeight;
    BoxWidth = DrawWidth;
    LinkBorder = !NoBorder && linkRun && !linkRun->UrlTarget.Url.empty();
    if (LinkBorder) {
        BoxHeight += 2;
        BoxWidth += 2;
    }
}

int32_t TImageObj::BoxTop(int32_t top, int32_t base, const TFontObj* run) const
{
    switch (AlignKind) {
    case AlignTop:
    case AlignLeft:
    case AlignRight:
        return top + TopSpace;
    case AlignMiddle: {
        const int32_t descent = run ? run->Descent : 0, fontHeight = run ? run->FontHeight : 0;
        // Centres the box on the text: baseline 100, descent 4 and font height 16 put the text at
        // 88 to 104, and a box of 30 without spaces runs from 81 to 111, both centred on 96.
        // Without a run the box is centred on the baseline.
        return base + descent - fontHeight / 2 - (BoxHeight - TopSpace + BottomSpace) / 2;
    }
    default:
        // AlignBaseline and AlignBottom both stand on the baseline: base 100, a box of 30 and a
        // bottom space of 2 give 68.
        return base - BoxHeight - BottomSpace;
    }
}

void TImageObj::Paint(plat::TCanvas& canvas, int32_t x, int32_t topY, int32_t baselineY, const TFontObj* run)
{
    TDocState& doc = *Document;
    const int32_t yOff = doc.YOff;
    const int32_t top = topY - yOff, base = baselineY - yOff;

    const bool placeholder = !doc.ShowImages || IsSharedPlaceholder(Image);
    plat::TGraphic* picture = doc.ShowImages ? Image : NoImageBitmap.get();
    plat::TBitmap* mask = doc.ShowImages && dynamic_cast<plat::TBitmap*>(Image) ? Mask : nullptr;
    // The link frame is drawn last with Rectangle, and a clear brush keeps it from filling over
    // the picture.
    canvas.Brush().SetStyle(plat::bsClear);
    SelectPlaceholderFont(canvas);

    // The frame and ALT text go around the whole box; the picture sits inside the link frame.
    const int32_t boxTop = BoxTop(top, base, run);
    PlacedX = x;
    PlacedY = boxTop;
    if (LinkBorder) {
        ++PlacedX;
        ++PlacedY;
    }

    if (!placeholder)
        PaintImage(canvas, PlacedX, PlacedY, mask, picture);
    else if (DrawHeight >= PlaceholderMin && DrawWidth >= PlaceholderMin)
        PaintImage(canvas, PlacedX + IconInset, PlacedY + IconInset, mask, picture);
    // Back to a document position, so that scrolling does not make it stale; PlacedX stays a
    // window position.
    PlacedY += yOff;

    const plat::TColor textColor = run && run->TheFont ? run->TheFont->Color() : canvas.Font().Color();
    if (placeholder) {
        canvas.Font().SetColor(textColor);
        DrawWrappedText(canvas, x + PlaceholderMin, boxTop + IconInset, x + DrawWidth - 2, boxTop + DrawHeight - 1,
                        Alt);
        if (!LinkBorder)
            DrawBevelBox(doc, canvas, x, boxTop, x + DrawWidth - 1, boxTop + DrawHeight - 1, false);
    }
    if (LinkBorder) {
        canvas.Pen().SetColor(textColor);
        canvas.Rectangle(x, boxTop, x + BoxWidth, boxTop + BoxHeight);
    }
}

void TImageObj::PaintImage(plat::TCanvas& canvas, int32_t x, int32_t y, plat::TBitmap* mask, plat::TGraphic* image)
{
    try {
        auto* gif = dynamic_cast<plat::TGifImage*>(image);
        const TDocState& doc = *Document;
        // On screen a GIF draws itself; for a print copy its bitmap and mask are taken and go
        // through the same drawing as a still picture.
        if (gif && !doc.IsPrintCopy) {
            gif->Draw(canvas, x, y, DrawWidth, DrawHeight);
            gif->ShowIt = true;
            return;
        }
        plat::TBitmap* bitmap = gif ? gif->Bitmap() : dynamic_cast<plat::TBitmap*>(image);
        if (!bitmap)
            return;
        if (gif) {
            // Replaces the null that Paint passes for a GIF; setting Transparent makes the test
            // for masked below come out true.
            mask = gif->Mask();
            if (mask)
                Transparent = 2;
        }
        const bool broken = bitmap == BrokenImageBitmap.get();
        const bool shared = IsSharedPlaceholder(bitmap);
        const bool masked = mask && (Transparent != 0 || broken);
        if (doc.IsPrintCopy) {
            // A placeholder icon keeps its own size, since DrawWidth and DrawHeight are then those
            // of the whole box with the ALT text.
            const int32_t w = shared ? bitmap->Width() : DrawWidth, h = shared ? bitmap->Height() : DrawHeight;
            if (masked)
                StretchMaskedDraw(canvas, x, y, w, h, *bitmap, *mask, 0, bitmap->Height());
            else
                StretchDibDraw(canvas, x, y, w, h, bitmap);
        } else if (masked) {
            const int32_t w = broken ? bitmap->Width() : DrawWidth, h = broken ? bitmap->Height() : DrawHeight;
            BlitMaskedGif(canvas, *bitmap, *mask, x, y, w, h);
        } else if (shared)
            canvas.Draw(x, y, *bitmap);
        else
            canvas.StretchDraw(plat::Rect(x, y, x + DrawWidth, y + DrawHeight), *bitmap);
    } catch (const std::exception&) {
        // A picture that cannot be drawn leaves its box empty.
    }
}

plat::TBitmap* TImageObj::PaletteBitmap()
{
    if (Image == BrokenImageBitmap.get())
        return nullptr;
    if (auto* gif = dynamic_cast<plat::TGifImage*>(Image))
        return gif->Bitmap();
    auto* bitmap = dynamic_cast<plat::TBitmap*>(Image);
    if (!bitmap)
        return nullptr;
    // Made once and kept, and the pointer handed out stays owned here. TBlock tests for
    // NoImageBitmap before calling, as a copy made of that placeholder would be returned for the
    // real picture too.
    if (!PaletteCopy) {
        PaletteCopy = std::make_unique<plat::TBitmap>();
        PaletteCopy->Assign(*bitmap);
        if (ScreenDepth == 8 && SharedPalette)
            PaletteCopy->SetPalette(SharedPalette->Entries);
    }
    return PaletteCopy.get();
}

void TImageObj::ChangeHover(uint8_t state)
{
    TDocState& doc = *Document;
    auto* gif = dynamic_cast<plat::TGifImage*>(Image);
    if (!doc.ShowImages || state == HoverState || !IsActive || !gif)
        return;
    if (state == HoverOver || state == HoverPressed) {
        // Frames count from 1. Two frames serve as rest and hover, three add one for pressed; with
        // any other count the GIF simply runs.
        if (gif->FrameCount() == 2)
            gif->SetCurrentFrame(2);
        else if (gif->FrameCount() == 3)
            gif->SetCurrentFrame(state == HoverPressed ? 3 : 2);
        else {
            gif->SetAnimate(true);
            // Going from over to pressed comes through here twice, so the list is searched first
            // to keep a single entry.
            if (doc.AnimatedImages &&
                std::find(doc.AnimatedImages->begin(), doc.AnimatedImages->end(), this) == doc.AnimatedImages->end())
                doc.AnimatedImages->push_back(this);
        }
    } else {
        gif->SetAnimate(false);
        gif->SetCurrentFrame(1);
        if (doc.AnimatedImages)
            std::erase(*doc.AnimatedImages, this);
    }
    HoverState = state;
    if (doc.PaintPanel)
        doc.PaintPanel->Invalidate();
}

} // namespace html
