/*
 * Supplies a document with its registration lists filled in and a section whose answers are plain
 * fields, so that cells can be tested without real content. A test sets the fields, adds the
 * section to a cell and runs a layout, a paint or a query. The section records what it was handed
 * and appends its name to a log that several sections may share, so the log shows which were
 * reached and in what order.
 */
#pragma once
// A section kind for cell tests: it answers what the test sets, writes its name into a shared log whenever a
// query reaches it, and lays out to a set height and number of positions.
#include "html/doc/document_state.h"
#include "html/doc/id_names.h"
#include "html/layout/cell.h"
#include "platform/core/stringlist.h"

#include <functional>
#include <optional>
#include <string>

namespace zel_test {

// A document with every list that sections and their objects register in.
struct TestDocument : html::TDocState
{
    // Creates empty lists so that sections can register without a null check failing them.
    // DrawList is not among them; the paint fixture creates that one itself.
    TestDocument()
    {
        IDNameList = html::MakeOwned<html::TIDNameList>(nullptr);
        PositionList = std::make_unique<html::TPointerList<html::TSectionBase>>();
        LinkFontList = std::make_unique<html::TPointerList<html::TFontObj>>();
        PanelList = std::make_unique<html::TPointerList<html::TPanelObj>>();
        AnimatedImages = std::make_unique<html::TPointerList<html::TImageObj>>();
        PendingImages = std::make_unique<plat::TStringList>();
    }
};

class ProbeSection : public html::TSectionBase
{
public:
    // The log is borrowed and must outlive the section. Null is allowed and turns logging off.
    ProbeSection(html::TDocState* document, std::string name, std::string* log)
        : TSectionBase(document), Name(std::move(name)), Log(log)
    {
    }

    std::string Name;
    std::string* Log;

    // What it answers.
    int32_t Height = 0, Positions = 0, Width = 0;
    int32_t Caret = -1, Found = -1, SourceIndex = -1, DocPos = -1, PaintBottom = 0;
    bool HasImage = false, HasCaretPoint = false, HasChar = false, Drop = false, Absolute = false;
    html::LinkHits Hits = 0;
    int32_t Min = 0, Max = 0;
    // Empty by default, which is a third answer beside true and false.
    std::optional<bool> MarginDropped;
    // Runs inside LayOut after the section has placed itself (floats, nested blocks, failures).
    std::function<void(ProbeSection&, html::IndentManager&, int32_t& curs)> DuringLayOut;

    // What it was given.
    int32_t GivenX = -1, GivenXRef = -1, GivenYRef = -1;
    // Kept for comparing addresses only, for example with the cell that should own the edges
    // during layout.
    const void* OwnerAtLayOut = nullptr;
    int32_t LeftEdgeAtLayOut = 0, RightEdgeAtLayOut = 0;
    int32_t PaintLeftLimit = 0, PaintX = 0;

    // The copy gets its name with an added apostrophe and writes to the same log. The other fields
    // declared here start at their defaults again, so a test that needs a height or an answer from
    // the clone must set it there.
    std::unique_ptr<html::TSectionBase> CreateClone(html::TDocState* document) const override
    {
        auto copy = std::make_unique<ProbeSection>(document, *this);
        return copy;
    }
    ProbeSection(html::TDocState* document, const ProbeSection& source)
        : TSectionBase(document, source), Name(source.Name + "'"), Log(source.Log)
    {
    }

    // Records its input first, then lets the base class place it, then hands out positions, and
    // runs the test's hook last.
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, html::IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override
    {
        Note();
        GivenX = x;
        GivenXRef = xRef;
        GivenYRef = yRef;
        // Owner and edges are read before the hook runs, so they show what the cell passed in and
        // not what the hook changes.
        OwnerAtLayOut = iMgr.CurrentOwner;
        LeftEdgeAtLayOut = iMgr.LeftEdgeAt(y);
        RightEdgeAtLayOut = iMgr.RightEdgeAt(y);
        // Set before the base call, so the base class already works with the height the test asked
        // for.
        FlowHeight = Height;
        TSectionBase::LayOut(canvas, x, y, xRef, yRef, aWidth, aHeight, iMgr, maxWidth, curs);
        // A Width of 0 keeps the maxWidth that the base call left.
        if (Width)
            maxWidth = Width;
        // Moves the shared position counter for the next section. With 4 positions here and 5 from
        // a table that then fails, the following section starts at 9.
        curs += Positions;
        PosCount = Positions;
        // Comes after the counter has moved, so if the hook throws, the positions stay handed out.
        if (DuringLayOut)
            DuringLayOut(*this, iMgr, curs);
        // Read after the hook, which can therefore still change the height that is returned.
        return FlowHeight;
    }
    int32_t Paint(plat::TCanvas*, const plat::TRect&, html::IndentManager& iMgr, int32_t x, int32_t, int32_t) override
    {
        Note();
        PaintLeftLimit = iMgr.LeftLimit;
        PaintX = x;
        return PaintBottom;
    }
    html::LinkHits LinkAtPoint(plat::TCanvas*, int32_t, int32_t, html::TUrlTarget*&, html::TFormControlObj*&,
                               std::string& title) override
    {
        Note();
        // Without hits the title stays as the caller had it. With hits it holds this section's
        // name, so a test can see who answered; the URL and control arguments are not written.
        if (Hits)
            title = Name;
        return Hits;
    }
    bool ImageAtPoint(int32_t, int32_t, html::TImageObj*&, int32_t& ix, int32_t&) override
    {
        Note();
        // A fixed mark that shows the output came from here; without an image ix is left alone.
        if (HasImage)
            ix = 7;
        return HasImage;
    }
    int32_t CaretAtPoint(plat::TCanvas*, int32_t, int32_t, int32_t&, int32_t&, int32_t&, bool&) override
    {
        Note();
        return Caret;
    }
    int32_t SearchText(int32_t, std::string_view, bool) override
    {
        Note();
        return Found;
    }
    int32_t DocToSourcePos(int32_t) override
    {
        Note();
        return SourceIndex;
    }
    int32_t SourceToDocPos(int32_t, bool) override
    {
        Note();
        return DocPos;
    }
    bool CaretToPoint(plat::TCanvas*, int32_t, int32_t& x, int32_t&) override
    {
        Note();
        if (HasCaretPoint)
            x = 3;
        return HasCaretPoint;
    }
    bool CharAt(int32_t, char& ch, html::TSectionBase*& obj) override
    {
        Note();
        if (HasChar) {
            ch = 'x';
            // Returns the section itself, so the test can tell which one supplied the character.
            obj = this;
        }
        return HasChar;
    }
    void WidthRange(plat::TCanvas*, int32_t& min, int32_t& max) override
    {
        Note();
        min = Min;
        max = Max;
    }
    void CopySelectedText() override { Note(); }
    // Logs the call and still registers through the base class, so the document's list can be
    // checked too.
    void RegisterPosition() override
    {
        Note();
        TSectionBase::RegisterPosition();
    }
    // Answers without writing to the log, as IsAbsolutelyPositioned does, so neither call shows up
    // in an expected log text.
    bool FinishForCell() override { return Drop; }
    std::optional<bool> DropLastBottomMargin() override
    {
        Note();
        return MarginDropped;
    }
    bool IsAbsolutelyPositioned() const override { return Absolute; }

private:
    // Puts a space between names but none at the start, giving texts such as "before after". A
    // section reached twice appears twice.
    void Note()
    {
        if (!Log)
            return;
        if (!Log->empty())
            *Log += ' ';
        *Log += Name;
    }
};

} // namespace zel_test
