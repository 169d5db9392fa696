#pragma once
// The blocks the tree builder makes for particular elements: the wrapper of a table (its box, width, height and
// place between the floats), the wrapper of a horizontal rule (its width and alignment), the list item (a block
// with a marker left of its first line) and the body (spanning the document, its background handed to the page).
#include "html/layout/block.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace html {

class TDocTable;
class THorzLine;
class TMyFont;

class TTableBlock : public TBlock
{
public:
    static constexpr uint8_t JustifyNone = 0, JustifyCenter = 2, JustifyRight = 3;

    // The table goes into the block's content cell, as its only section. tableDepth: 1 for a table that is not
    // inside another table.
    TTableBlock(TDocState* document, TProperties& properties, TCellBasic* parentCell, std::unique_ptr<TDocTable> table,
                TAttributeList* attributes, int tableDepth);

    TDocTable* Table = nullptr;
    int32_t WidthAttr = 0; // pixels, or tenths of a percent; 0 for none
    bool WidthIsPercent = false;
    int32_t HeightAttr = 0; // pixels, or tenths of a percent; 0 for none
    bool HeightIsPercent = false;
    TColor AttrBgColor = 0;
    bool HasAttrBgColor = false;
    int32_t HSpace = 3, VSpace = 0;
    uint8_t Justify = JustifyNone;

    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override;
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override;
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x, int32_t xRef,
                  int32_t yRef) override;
    void WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max) override;
    // The table answers for its own positions.
    void RegisterPosition() override;
    int32_t SettleWidth(plat::TCanvas* canvas, int32_t aWidth, int32_t aHeight, int autoCount) override;

private:
    TTableBlock(TDocState* document, const TTableBlock& source);
    void TakeAttributes(TDocState* document, const TAttributeList& attributes, int tableDepth);
    void TakeStyleWidth(TProperties& properties);
};

class THRBlock : public TBlock
{
public:
    // The tree builder sets Line and Align, adds the block to its cell and the rule to the block's content cell.
    THRBlock(TDocState* document, TProperties& properties, TCellBasic* parentCell, TAttributeList* attributes);

    uint8_t Align = 2; // 1 left, 2 centre, 3 right
    THorzLine* Line = nullptr;

    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override;
    int32_t SettleWidth(plat::TCanvas* canvas, int32_t aWidth, int32_t aHeight, int autoCount) override;

private:
    THRBlock(TDocState* document, const THRBlock& source);
};

// The list kind of each list element symbol from OL (37) to DL (46): 2 ordered, 1 unordered, 3 definition list.
extern const std::array<uint8_t, 10> ListKindTable;
extern const std::array<std::string_view, 20> LowerRomanTable, UpperRomanTable;

class TBlockLI : public TBlock
{
public:
    static constexpr uint8_t ListOrdered = 1, ListUnordered = 2, ListDefinition = 3, ListNone = 4;
    // Indexes of the marker style names.
    static constexpr uint8_t MarkerBlank = 0, MarkerCircle = 1, MarkerDecimal = 2, MarkerDisc = 3,
                             MarkerLowerAlpha = 4, MarkerLowerRoman = 5, MarkerNone = 6, MarkerSquare = 7,
                             MarkerUpperAlpha = 8, MarkerUpperRoman = 9;

    // listSymbol: the enclosing list element's symbol (any other value for an item outside a list); noBullets: a
    // plain UL; typeChar: the first character of an OL's TYPE; listLevel: the nesting depth of lists.
    TBlockLI(TDocState* document, TProperties& properties, TCellBasic* parentCell, int listSymbol, bool noBullets,
             char typeChar, int32_t itemNumber, int32_t listLevel, TAttributeList* attributes);
    ~TBlockLI() override;

    uint8_t ListType = ListNone;
    int32_t ItemNumber = 0;
    uint8_t MarkerType = MarkerBlank;
    std::unique_ptr<TMyFont> MarkerFont;
    std::unique_ptr<TImageObj> MarkerImage;
    int32_t FirstBaseline = 0; // document Y of the first text line's baseline; 0 for none

    // The marker's text for a number: "" for the shapes and for no marker.
    static std::string MarkerText(uint8_t markerType, int32_t itemNumber);

    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override;
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override;
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x, int32_t xRef,
                  int32_t yRef) override;
    void UnlinkFromDocument() override;

private:
    TBlockLI(TDocState* document, const TBlockLI& source);
    void PaintMarker(plat::TCanvas& canvas, int32_t cx, int32_t baseline);
};

class TBodyBlock : public TBlock
{
public:
    TBodyBlock(TDocState* document, TProperties& properties, TCellBasic* parentCell, TAttributeList* attributes);

    // A print copy stays a body.
    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override;
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override;
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x, int32_t xRef,
                  int32_t yRef) override;
    LinkHits LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                         TFormControlObj*& formControl, std::string& title) override;

private:
    TBodyBlock(TDocState* document, const TBodyBlock& source) : TBlock(document, source) {}
};

} // namespace html
