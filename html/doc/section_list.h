#pragma once
// The document: the root cell of the section tree and the services that its sections and the viewer share
// (defaults, selection, scrolling, print flags, names, forms, controls, panels, maps, link runs, hover state, page
// background, animation, deferred image draws and the image cache). A viewer owns one; printing paints a print
// copy of it.
#include "html/doc/document_state.h"
#include "html/doc/form_data.h"
#include "html/doc/id_names.h"
#include "html/layout/cell.h"
#include "html/style/colors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace plat {
class TCanvas;
class TGifImage;
class TStringList;
} // namespace plat

namespace html {

class TDocumentOwner;
class TPaintPanel;

// The document state comes first among the bases: it is there before the cell takes its sections (a print copy's
// sections read its flags while they are copied) and outlives them (sections leave its lists when freed).
class TSectionList : public TDocState, public TCell, public TSourcePositionMap
{
public:
    // An empty document with every list. The viewer then sets its events, ShowImages and its options.
    TSectionList(TDocumentOwner* viewer, TPaintPanel* paintPanel);
    // The print copy of source: its sections and settings, fresh lists of its own, and source's image cache,
    // shared and not owned. It has no name list, control list, link-run list, style sheet or position list.
    static std::unique_ptr<TSectionList> CreateClone(const TSectionList& source);
    ~TSectionList() override;

    // The default font size the tree builder computes its FONT SIZE tables from.
    int32_t FontSize = 12;

    int32_t LayOut(plat::TCanvas* canvas, int32_t y, int32_t aWidth, int32_t aHeight, int32_t& maxWidth,
                   int32_t& curs) override;
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, int32_t paintWidth, int32_t x, int32_t y,
                  int32_t xRef, int32_t yRef) override;
    // The cell's answer; the link and image under the point become the hover state.
    LinkHits LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                         TFormControlObj*& formControl, std::string& title) override;
    // The image under the mouse shows its pressed or its over state.
    void PressActiveImage(bool pressed);
    void ClearHover();
    // The animation timer's event: the images the last paint drew advance the frames that are due.
    void AnimationTick();

    // Placement of the form controls' and panels' windows, which each paint places as it reaches them.
    void ResetPlacedFlags();
    void ChangeScrollOffset(int32_t newYOff);
    void HideUnplacedControls() override;

    // Empties the document for the next one.
    void ResetDocument();
    // The tree builder starts its control and panel lists afresh.
    void ClearControlLists();
    // The selection as text onto the clipboard.
    void CopySelection();

    void SetDefaults(const std::string& fontName, const std::string& preFontName, int32_t size, TColor fontColor,
                     TColor hotSpotColor, TColor visitedColor, TColor overColor, TColor background, bool linksActive,
                     bool linkUnderline, uint8_t charSet, int32_t marginHeight, int32_t marginWidth);
    void SetBackgroundColor(TColor color);
    void SetBackgroundImageName(const std::string& name);
    // The page's background image, loaded at the first call that shows images; nullptr for none.
    plat::TBitmap* LoadPageBackground();

    plat::TGraphic* ObtainImage(const std::string& name, uint8_t& transparent, bool& delayed, bool& fromCache,
                                plat::TBitmap*& mask) override;

    // The last registered section that starts at or above y, its Y and its index; nullptr when the first starts
    // below y.
    TSectionBase* SectionAtY(int32_t y, int32_t& sectionY, int& index) const;

    // nullptr when the document has no forms.
    std::unique_ptr<TFormData> SaveFormData();
    // The I-th saved list goes to the I-th form; a failure ends the restoring and keeps what was restored.
    void RestoreFormData(const TFormData& data);

    // A source index past every mapped one gives the document's position count plus one.
    int32_t SourceToDocPos(int32_t sourceIndex, bool atEnd) override;
    bool CaretToPoint(plat::TCanvas* canvas, int32_t pos, int32_t& x, int32_t& y) override;

    using TDocState::BackgroundColor;

private:
    struct PrintCopyOf
    {
        const TSectionList& Source;
    };
    explicit TSectionList(PrintCopyOf source);
    // Takes over what a print copy's sections consult while they are copied; answers the document for the cell.
    static TDocState* PrepareAsPrintCopyOf(TDocState& copy, const TSectionList& source);
    // The lists that a screen document and a print copy both have.
    static void MakeCommonLists(TDocState& document);

    void ReleaseBackground();
    void AdvanceFrame(TImageObj& image, plat::TGifImage& gif, uint32_t now);
    void SetAnimationTimer();

    // The cache key of the background picture while the document counts as one of its users.
    std::string backgroundKey_;
    // When each animated picture began to show its current frame.
    std::unordered_map<const plat::TGifImage*, uint32_t> frameShownAt_;
};

} // namespace html
