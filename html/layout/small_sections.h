#pragma once
// The small section kinds: one line of preformatted text, the horizontal rule, the page break; and the list of
// floating images whose drawing waits until the page's text is drawn, so that they lie over it.
#include "html/layout/section_base.h"
#include "html/layout/text_section.h"
#include "html/style/colors.h"
#include "html/support/free_list.h"

#include <cstdint>
#include <memory>

namespace plat {
class TCanvas;
}

namespace html {

class TAttributeList;
class TFontObj;
class TImageObj;
class TProperties;

// One line of a PRE element: laid out as a single line that never wraps, drawn clipped to the paint width.
class TPreformatted : public TSection
{
public:
    using TSection::TSection;

    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override;
    // Kept blanks become plain blanks that do not break; no white-space is removed.
    void FinishText() override;
    void WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max) override;
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override;
    bool IsPreformatted() const override { return true; }

private:
    TPreformatted(TDocState* document, const TPreformatted& source) : TSection(document, source) {}
};

// The content of an HR: a solid bar in its colour, or a two-colour frame that looks sunken.
class THorzLine : public TSectionBase
{
public:
    THorzLine(TDocState* document, TProperties& prop, const TAttributeList* attributes);

    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override;
    void CopySelectedText() override;
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override;
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x, int32_t xRef,
                  int32_t yRef) override;

    int32_t RuleHeight = 2;
    TColor RuleColor = plat::clNone; // none: the frame
    uint8_t RuleAlign = 2;           // 1 left, 2 center, 3 right; the wrapping block carries it out
    bool NoShade = false;
    int32_t RuleWidth = 0, RuleX = 0; // after layout

private:
    THorzLine(TDocState* document, const THorzLine& source);
};

// A page break: ends the printed page where it stands.
class TPage : public TSectionBase
{
public:
    using TSectionBase::TSectionBase;

    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override;
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x, int32_t xRef,
                  int32_t yRef) override;

private:
    TPage(TDocState* document, const TPage& source) : TSectionBase(document, source) {}
};

// A floating image's drawing put off until the page's text is drawn.
class TImageRec
{
public:
    TImageObj* Image = nullptr;
    plat::TCanvas* Canvas = nullptr;
    int32_t X = 0, Y = 0; // window left, document top
    int32_t BaselineY = 0;
    const TFontObj* FontRun = nullptr;
};

class TDrawList : public TFreeList<TImageRec>
{
public:
    void QueueImage(TImageObj* image, plat::TCanvas* canvas, int32_t x, int32_t y, int32_t baselineY,
                    const TFontObj* fontRun);
    // Draws the queued images in order.
    void DrawAll();
};

} // namespace html
