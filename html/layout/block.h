#pragma once
// Blocks: the section kind of every element that becomes a box (DIV, P and the other block elements, list items,
// the body, the wrappers of tables and rules). A block wraps its content cell in the style's box (margins,
// padding, border, width and height, float, clear, relative or absolute positioning with a stacking key,
// visibility, display none, page-break hints, background colour and image), lays it out and paints it; the
// queries go to the content cell.
#include "html/layout/cell.h"
#include "html/style/style_props.h"
#include "html/style/style_units.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class TBitmap;
}

namespace html {

class TAttributeList;
class TImageObj;

class TBlock : public TSectionBase
{
public:
    // Which kind of block was built; the kinds decide a few steps of construction.
    enum class Kind : uint8_t { Plain, Table, Rule, ListItem, Body };
    // PositionKind and VisibilityKind values.
    static constexpr uint8_t PosStatic = 0, PosAbsolute = 1, PosRelative = 2;
    static constexpr uint8_t Hidden = 1, Visible = 2;

    // From the element's style and attributes (may be nullptr); the tree builder adds the block to parentCell.
    TBlock(TDocState* document, TProperties& properties, TCellBasic* parentCell, TAttributeList* attributes);
    ~TBlock() override;

    TBoxValues BoxValues{};
    std::unique_ptr<TBlockCell> ContentCell;
    int32_t EmSize = 0, ExSize = 0;
    TColor TextColor = 0;
    bool HasBorder = false;
    AlignKind FloatKind = 0; // 0 none, 5 left, 6 right
    html::ClearKind ClearKind = 0;
    bool NeedsMarkerRoom = false;              // the block of an OL, UL, DIR or MENU: its items' markers need room
    BackgroundPosRec BackgroundPlacement[2]{}; // horizontal, vertical
    uint8_t PositionKind = PosStatic;
    uint8_t VisibilityKind = Visible;
    bool BottomMarginDefaulted = false; // the bottom margin is the automatic paragraph margin
    bool BreakBefore = false, BreakAfter = false, AvoidBreakInside = false;
    bool DisplayNone = false;
    TBoxVariants BoxVariants{};
    TCellBasic* ParentCell = nullptr;
    std::string TagClass; // tag "." class
    int32_t ContentWidth = 0;
    int32_t ClearShift = 0;
    int32_t ContentOffset = 0; // content box X from the X the block was given
    bool BackgroundPending = false;
    std::unique_ptr<TImageObj> BackgroundImage;
    std::unique_ptr<plat::TBitmap> TileBitmap, TileMask, ScratchBitmap;
    int32_t TopShift = 0, LeftShift = 0;
    std::vector<TSectionBase*> PaintList; // the content sections in paint order
    bool SolidTile = false;
    int32_t InnerBottom = 0;
    std::string Title;
    plat::TRect BorderRect; // in window coordinates, as last painted

    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override;
    void CopySelectedText() override;
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override;
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x, int32_t xRef,
                  int32_t yRef) override;
    LinkHits LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                         TFormControlObj*& formControl, std::string& title) override;
    bool ImageAtPoint(int32_t x, int32_t y, TImageObj*& obj, int32_t& ix, int32_t& iy) override;
    int32_t CaretAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t& caretX, int32_t& caretY,
                         int32_t& caretHeight, bool& inText) override;
    int32_t SearchText(int32_t pos, std::string_view subStr, bool matchCase) override;
    int32_t DocToSourcePos(int32_t pos) override;
    int32_t SourceToDocPos(int32_t sourceIndex, bool atEnd) override;
    bool CaretToPoint(plat::TCanvas* canvas, int32_t pos, int32_t& x, int32_t& y) override;
    bool CharAt(int32_t pos, char& ch, TSectionBase*& obj) override;
    void WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max) override;
    // The content's sections join the position list, not the block.
    void RegisterPosition() override;
    // The content width for aWidth; settles auto margins on the way. autoCount: how many of width, margin-left
    // and margin-right are auto.
    virtual int32_t SettleWidth(plat::TCanvas* canvas, int32_t aWidth, int32_t aHeight, int autoCount);

    std::optional<bool> DropLastBottomMargin() override;
    bool IsAbsolutelyPositioned() const override { return PositionKind == PosAbsolute; }
    void UnlinkFromDocument() override;

    Kind BlockKind() const { return kind_; }
    bool IsFloating() const { return FloatKind == 5 || FloatKind == 6; }

protected:
    TBlock(TDocState* document, TProperties& properties, TCellBasic* parentCell, TAttributeList* attributes, Kind kind);
    // The print copy: the box, a copy of the content, the variants; no title and no tiles.
    TBlock(TDocState* document, const TBlock& source);

    // The widest content width beside the margins, never below the content's minimum.
    int32_t FitWidth(int32_t aWidth, int32_t min, int32_t max) const;
    // How far the block must move down from y to clear the floats its clear side names.
    int32_t ClearOffset(const IndentManager& iMgr, int32_t y) const;
    // Sets the vertical margins against the sections before it in its cell.
    void MergeAdjacentMargins();
    // The content sections by stacking key: negative keys first, then the flow, then positive keys.
    void BuildPaintList();
    // Background, image and border of the box at (bx, by); by in document coordinates.
    void PaintBox(plat::TCanvas& canvas, const plat::TRect& aRect, int32_t bx, int32_t by);
    void PaintChildren(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t bx, int32_t by,
                       int32_t xRef, int32_t yRef);

    int32_t Sides() const;
    // The left of the margin box painted at bx.
    int32_t BoxX(int32_t bx) const;

private:
    void SetVerticalMargin(int property, int32_t pixels);

    Kind kind_ = Kind::Plain;
};

} // namespace html
