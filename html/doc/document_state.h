#pragma once
// The document root's own fields, in one place so that every part of the document model can read and write them
// before the document's operations exist. The settings block comes first: a print copy takes it over whole.
#include "html/doc/doc_events.h"
#include "html/style/colors.h"
#include "html/support/free_list.h"
#include "html/support/owned.h"
#include "platform/core/stringlist.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class TBitmap;
class TGraphic;
class TTimer;
} // namespace plat

namespace html {

class TDocumentOwner;
struct TBuildState;
class TPaintPanel;
class TDocForm;
class TMapItem;
class TFormControlObj;
class TPanelObj;
class TImageObj;
class TFontObj;
class TSectionBase;
class TStyleList;
class TDrawList;
class TIDNameList;
class TStringBitmapList;

// A list that does not own its items.
template <class T> using TPointerList = std::vector<T*>;

// Copied as a whole into a print copy.
struct TDocSettings
{
    // The font name is a short string of the class library: longer names are cut.
    static constexpr size_t PreFontNameMax = 33;

    bool ShowImages = false;
    bool Printing = false;
    std::int32_t YOff = 0; // document Y at the top of the visible area or of the page being printed
    bool ControlsNeedPlacing = false;
    std::int32_t SelStart = 0, SelEnd = 0; // something is selected when SelStart < SelEnd
    std::string PreFontName;
    TColor VisitedColor = 0, OverColor = 0, HotSpotColor = 0;
    bool PrintTableBackground = false;
    bool PrintMonoBlack = false;
    TDocumentOwner* Viewer = nullptr; // the viewer that owns the document; nullptr for none
    TPaintPanel* PaintPanel = nullptr;
    TGetBitmapEvent OnBitmapRequest;
    TGetImageEvent OnImageRequest;
    TObjectClickEvent OnObjectClick;
    TViewerObjectEvent OnObjectFocus, OnObjectBlur, OnObjectChange;
    TColor BackgroundColor = 0;

    void SetPreFontName(std::string_view name) { PreFontName = name.substr(0, PreFontNameMax); }
};

class ClipBuffer;

// The last answer of a paragraph's fit count. Hit tests ask it again and again for the same line while the mouse
// moves; an answer holds only for the section, piece and width it was given and for one layout of the document.
struct TFitCountCache
{
    const void* Section = nullptr; // nullptr: nothing cached
    std::int32_t Start = 0, Count = 0, Width = 0, LayoutPass = 0;
    std::int32_t Result = 0;

    void Clear() { Section = nullptr; }
};

// The rest of the document's own fields; a print copy starts these afresh. The lists are absent until the
// document makes them (a print copy lacks some of them for good). Objects of classes built elsewhere are held as
// Owned, whose deleter comes with the object.
struct TDocState : TDocSettings
{
    TBackgroundChangeEvent OnBackgroundChange;
    plat::TBitmap* BackgroundBitmap = nullptr; // page background image and its mask, as the image cache gives them
    plat::TBitmap* BackgroundMask = nullptr;
    std::string BackgroundImageName;
    bool BackgroundDone = false;
    std::unique_ptr<TFreeList<TDocForm>> Forms;
    std::unique_ptr<TPointerList<TImageObj>> AnimatedImages;
    TFormSubmitEvent OnSubmit;
    TScriptEvent OnScript;
    TPanelCreateEvent OnPanelCreate;
    TPanelDestroyEvent OnPanelDestroy;
    TPanelPrintEvent OnPanelPrint;
    ClipBuffer* SelSink = nullptr; // only while the selection is copied
    std::int32_t PageBottom = 0;   // document Y of the bottom of the page being painted
    bool PageBottomByRow = false;  // a table row moved PageBottom during this paint
    std::unique_ptr<TFreeList<TMapItem>> MapList;
    Owned<plat::TTimer> AnimationTimer;
    std::unique_ptr<TPointerList<TFormControlObj>> FormControlList;
    std::unique_ptr<TPointerList<TPanelObj>> PanelList;
    // Image names that the image request event promised to deliver later, each with the object that waits.
    std::unique_ptr<plat::TStringList> PendingImages;
    TControlEnterEvent OnControlEnter;
    std::unique_ptr<TPointerList<TFontObj>> LinkFontList; // the link runs in document order
    TFontObj* HoverLink = nullptr;
    TImageObj* HoverImage = nullptr;
    bool LinksActive = false;
    bool ShowDummyCaret = false;
    Owned<TStyleList> Styles;
    Owned<TDrawList> DrawList;
    std::int32_t* BaselineRequest = nullptr;
    Owned<TIDNameList> IDNameList;
    std::unique_ptr<TPointerList<TSectionBase>> PositionList;
    TStringBitmapList* ImageCache = nullptr; // the viewer's, shared with the print copy
    std::int32_t SectionCount = 0;           // non-empty text sections finished so far
    std::int32_t LayoutPass = 0;             // whole-document layouts so far
    std::int32_t ProgressBase = 0;           // the percentage from which layout progress counts
    bool IsPrintCopy = false;
    TFitCountCache FitCountCache; // cleared whenever a paragraph is laid out and when the document is reset
    TBuildState* BuildState = nullptr; // the tree builder's open state while a parse runs

    TDocState() = default;
    TDocState(const TDocState&) = delete;
    TDocState& operator=(const TDocState&) = delete;
    // The document root derives from this and overrides the calls that reach it from its parts.
    virtual ~TDocState() = default;

    // An image by name from the image cache, the image events or a file: a still bitmap or an animated image,
    // nullptr for none. The image and mask stay with the cache; fromCache tells the caller that others share the
    // picture (an animated one must then be copied to run its own frames); delayed that the data comes later.
    // transparent comes in as the kind asked for and goes out as the kind that applies. Nothing here until the
    // document root answers it.
    virtual plat::TGraphic* ObtainImage(const std::string& /*name*/, uint8_t& /*transparent*/, bool& delayed,
                                        bool& fromCache, plat::TBitmap*& mask)
    {
        delayed = false;
        fromCache = false;
        mask = nullptr;
        return nullptr;
    }

    // Puts away the form controls that the last paint did not place; nothing until the document root answers it.
    virtual void HideUnplacedControls() {}

    TDocSettings& Settings() { return *this; }
    const TDocSettings& Settings() const { return *this; }
};

} // namespace html
