#pragma once
// Cells: ordered lists of sections (the document root, the content of every table cell and every block). A cell
// lays its sections out one under the other and fans every query out to them in list order.
#include "html/layout/section_base.h"
#include "html/style/colors.h"
#include "html/support/free_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace html {

class TCellBasic : public TFreeList<TSectionBase>
{
public:
    explicit TCellBasic(TDocState* document) : Document(document) {}
    // The print copy of source: its tag, and a copy of every section made by the section itself.
    TCellBasic(TDocState* document, const TCellBasic& source);

    TDocState* Document;
    int32_t LayoutY = 0;
    IndentManager* IndentMgr = nullptr; // a TCell's own; a block cell's is lent by its block during layout
    int32_t FirstPos = 0, PosCount = 0;
    bool HasBackground = false;
    TColor BackgroundColor = 0;
    int32_t ContentBottom = 0, DrawnTop = 0, DrawnBottom = 0; // of the children, from a block cell's layout
    std::string OwnerTag;                                     // the element whose content the cell holds

    // Takes a section the tree builder closed; a section that holds nothing worth keeping is freed instead.
    void AddSection(std::unique_ptr<TSectionBase> section);
    // The last flowing block of the cell gives up its automatic bottom margin; true when one did.
    bool DropLastBottomMargin();

    // The sections one under the other from y; the height they take. A section that fails with EProcessError is
    // reported once and dropped, and the rest is laid out.
    virtual int32_t LayOut(plat::TCanvas* canvas, int32_t y, int32_t aWidth, int32_t aHeight, int32_t& maxWidth,
                           int32_t& curs);
    virtual void WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max);
    // paintWidth: 6000 on screen, the layout width when printing; only a TCell keeps it.
    virtual int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, int32_t paintWidth, int32_t x, int32_t y,
                          int32_t xRef, int32_t yRef);
    virtual LinkHits LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                                 TFormControlObj*& formControl, std::string& title);

    bool ImageAtPoint(int32_t x, int32_t y, TImageObj*& obj, int32_t& ix, int32_t& iy);
    int32_t CaretAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t& caretX, int32_t& caretY,
                         int32_t& caretHeight, bool& inText);
    int32_t SearchText(int32_t pos, std::string_view subStr, bool matchCase);
    int32_t DocToSourcePos(int32_t pos);
    // With atEnd the last section is asked first, so the later of two that map the index wins.
    int32_t SourceToDocPos(int32_t sourceIndex, bool atEnd);
    bool CaretToPoint(plat::TCanvas* canvas, int32_t pos, int32_t& x, int32_t& y);
    bool CharAt(int32_t pos, char& ch, TSectionBase*& obj);
    void CopySelectedText();
    void RegisterPosition();
    // Takes everything of every section out of the document's lists (before the cell's sections are freed).
    void UnlinkFromDocument();

protected:
    // Lays out the section at index; on EProcessError it is reported, unlinked and freed, and false is returned.
    bool LayOutSection(int index, plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef,
                       int32_t aWidth, int32_t aHeight, int32_t& height, int32_t& maxWidth, int32_t& curs);
    IndentManager& Manager() const;
};

// A cell with float edges of its own: the document root and table cells.
class TCell : public TCellBasic
{
public:
    explicit TCell(TDocState* document);
    TCell(TDocState* document, const TCell& source);

    int32_t PaintY = 0; // the Y of the last paint

    // Starts the float edges afresh; the result is tall enough for the floats as well.
    int32_t LayOut(plat::TCanvas* canvas, int32_t y, int32_t aWidth, int32_t aHeight, int32_t& maxWidth,
                   int32_t& curs) override;
    // Moves the float records of the last layout to the paint position.
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, int32_t paintWidth, int32_t x, int32_t y,
                  int32_t xRef, int32_t yRef) override;

private:
    std::unique_ptr<IndentManager> ownManager_;
};

// The content of a block: it uses the float edges its block hands it.
class TBlockCell : public TCellBasic
{
public:
    using TCellBasic::TCellBasic;

    int32_t TotalHeight = 0;

    // Lays the children out from y and gathers their content bottom and drawn band. A child's EProcessError is
    // not caught here: the nearest cell layout above drops the whole block.
    void LayOutChildren(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                        int32_t aHeight, int32_t& maxWidth, int32_t& curs);
};

} // namespace html
