#pragma once
// An image standing in a paragraph's text (IMG, and the background and list-marker images of blocks and cells):
// it gets its picture through the document, works out its drawing size, and draws itself, or, while the document
// shows no images, a framed placeholder box with the placeholder icon and the ALT text.
#include "html/layout/floating_objects.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class TBitmap;
class TCanvas;
class TGraphic;
class TGifImage;
} // namespace plat

namespace html {

struct TDocState;
class TAttributeList;
class TProperties;
class TFontObj;
class TFormControlObj;

class TImageObj : public TFloatingObj
{
public:
    // Hover states.
    static constexpr uint8_t HoverNone = 0, HoverOver = 1, HoverPressed = 2;

    // From the attributes of an IMG tag.
    TImageObj(TDocState& document, TAttributeList& attributes, int32_t textPos);
    // For a background or list-marker image.
    static std::unique_ptr<TImageObj> CreateFromUrl(TDocState& document, const std::string& url);
    // The print copy of source, for document, with copies of source's pictures.
    static std::unique_ptr<TImageObj> CreateClone(TDocState& document, const TImageObj& source);
    ~TImageObj() override;

    // Called by the tree builder after construction; style rules beat the attributes.
    void ApplyStyle(TProperties& properties);
    // linkRun: the font run of the link that holds the image, or nullptr.
    void Measure(plat::TCanvas& canvas, int32_t availWidth, const TFontObj* linkRun);
    // x in window coordinates; topY and baselineY (the line's top and baseline) in document coordinates; run is
    // the font run at the image.
    void Paint(plat::TCanvas& canvas, int32_t x, int32_t topY, int32_t baselineY, const TFontObj* run);
    // The picture at window x, y: on screen, or through its device-independent form on a print copy.
    void PaintImage(plat::TCanvas& canvas, int32_t x, int32_t y, plat::TBitmap* mask, plat::TGraphic* image);
    // A bitmap of the picture for others to draw (nullptr for the broken-image picture and for no picture).
    plat::TBitmap* PaletteBitmap();
    void ChangeHover(uint8_t state);
    // Takes the image out of every list of the document that refers to it.
    void UnlinkFromDocument() override;

    TDocState* Document;
    std::unique_ptr<plat::TBitmap> PaletteCopy;
    uint8_t HoverState = HoverNone;
    bool IsActive = false;
    int32_t SpecHeight = 0; // 0: none
    int32_t DrawHeight = 0, DrawWidth = 0;
    bool SizeSettled = false;
    std::string Source;
    bool NoBorder = false;
    plat::TGraphic* Image = nullptr; // a still bitmap or an animated image; a shared placeholder when none
    plat::TGraphic* CachedImage = nullptr;
    plat::TBitmap* Mask = nullptr;
    uint8_t Transparent = 0;
    bool IsMap = false, UseMap = false;
    std::string MapName;
    bool LinkBorder = false;
    bool Pending = false;
    // The INPUT of TYPE image that this picture shows (clicks on it go to the control); nullptr for an IMG.
    TFormControlObj* FormControl = nullptr;

private:
    explicit TImageObj(TDocState& document);
    // The placeholder bitmaps that every document shares, as opposed to a picture of the image's own.
    static bool IsSharedPlaceholder(const plat::TGraphic* picture);
    void ObtainPicture();
    void SettleSize(const plat::TGraphic* picture, bool placeholder, int32_t availWidth);
    // The top of the image's box in window coordinates, as the alignment places it.
    int32_t BoxTop(int32_t top, int32_t base, const TFontObj* run) const;

    // A print copy's own pictures, copied from the screen object's.
    void TakePicturesOf(const TImageObj& source);

    std::unique_ptr<plat::TGifImage> ownGif_; // an animated image copied for this object
    std::unique_ptr<plat::TBitmap> ownBitmap_, ownMask_; // a print copy's still picture and mask
    bool named_ = false;                      // registered in the document's name list
};

} // namespace html
