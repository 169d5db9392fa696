#pragma once
// The one protocol that every kind of section answers (paragraph, preformatted text, rule, page break, table,
// block): position, copy, layout, paint, hit tests, search and position maps. The defaults are what a kind that
// has nothing of its own there does.
#include "html/doc/id_names.h"
#include "html/layout/indent_manager.h"
#include "platform/core/geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {
class TCanvas;
}

namespace html {

struct TDocState;
class TUrlTarget;
class TFormControlObj;
class TImageObj;

// What a point over a section holds.
enum LinkHit : unsigned { HitLink = 1, HitFormControl = 2, HitTitle = 4 };
using LinkHits = unsigned;

class TSectionBase : public TIDObject
{
public:
    // Where a section stands until its first layout: beyond any document.
    static constexpr int32_t UnplacedY = 999999999;

    explicit TSectionBase(TDocState* document) : Document(document) {}
    ~TSectionBase() override = default;
    TSectionBase(const TSectionBase&) = delete;
    TSectionBase& operator=(const TSectionBase&) = delete;

    void SetDocument(TDocState* document) { Document = document; }

    TDocState* Document;
    int32_t FlowHeight = 0;  // what the section takes in the flow: its last layout's result
    int32_t DrawnHeight = 0; // of everything it draws, floats and overhanging lines included
    int32_t FirstPos = 0;    // its first document position
    int32_t PosCount = 0;    // document positions it covers
    int32_t StackKey = 0;    // z-index times 10 for positioned blocks
    int32_t PosY = UnplacedY;
    int32_t FlowBottom = 0;
    int32_t DrawnTop = 0, DrawnBottom = 0; // the band it drew in, bottom excluded; hit tests use it
    int32_t LayoutY = 0;

    // The top of the section's own content.
    int32_t PositionY() override { return PosY; }

    // A copy of this section for document (the print copy). Every kind makes its own class; the copy
    // constructor below copies what all kinds share.
    virtual std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const = 0;
    // Writes the section's part of the document's selection into the document's selected-text sink.
    virtual void CopySelectedText() {}
    // Lays the section out at y; returns its flow height. x and the float edges count from the cell's left side;
    // xRef and yRef are the origins positioned blocks are placed against.
    virtual int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                           int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs);
    // Paints what lies in aRect; returns the Y just below the section.
    virtual int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x, int32_t xRef,
                          int32_t yRef);
    virtual LinkHits LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                                 TFormControlObj*& formControl, std::string& title);
    // An image under the point; ix, iy the point inside it.
    virtual bool ImageAtPoint(int32_t x, int32_t y, TImageObj*& obj, int32_t& ix, int32_t& iy);
    // The document position under the point, or -1.
    virtual int32_t CaretAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t& caretX, int32_t& caretY,
                                 int32_t& caretHeight, bool& inText);
    // The first match at or after pos, or -1.
    virtual int32_t SearchText(int32_t pos, std::string_view subStr, bool matchCase);
    virtual int32_t DocToSourcePos(int32_t pos);
    virtual int32_t SourceToDocPos(int32_t sourceIndex, bool atEnd);
    virtual bool CaretToPoint(plat::TCanvas* canvas, int32_t pos, int32_t& x, int32_t& y);
    // The character at a document position and the section that holds it.
    virtual bool CharAt(int32_t pos, char& ch, TSectionBase*& obj);
    // The narrowest and the widest useful width.
    virtual void WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max);
    // Joins the document's list of positions that scrolling and history refer to.
    virtual void RegisterPosition();

    // Run by the cell that takes the section from the tree builder: finishes what the builder left open and
    // answers whether the section holds nothing worth keeping (it is then dropped).
    virtual bool FinishForCell() { return false; }
    // A block answers whether it gave up an automatic bottom margin; other kinds have no answer and are passed
    // over by a cell that drops its last margin.
    virtual std::optional<bool> DropLastBottomMargin() { return std::nullopt; }
    virtual bool IsAbsolutelyPositioned() const { return false; }
    // Before a section is freed while its document lives on: everything the document points at in the
    // section's subtree (names, positions, link runs, hover state, panels, images) is taken out of its lists.
    virtual void UnlinkFromDocument();

protected:
    // What every copy takes from its source: the flow height and the stacking key; it is unplaced until laid out.
    TSectionBase(TDocState* document, const TSectionBase& source);
};

} // namespace html
