#pragma once
// A paragraph of the document model: a run of text in the document's code page with its font runs, links, inline
// images, panels and form controls, built by the tree builder, finished once when its cell takes it, then laid out
// into lines, painted and queried.
//
// Besides ordinary bytes the text holds special characters, each one document position wide:
//   #2   the place of a form control (in FormControls at that position)
//   #4   the place of an inline image or panel (in Images at that position)
//   #5   a blank that stays; finishing turns it into a blank that never breaks
//   #8   a forced line break
//   #173 a soft hyphen; dropped on finishing unless the text is double-byte
#include "html/doc/font_runs.h"
#include "html/layout/image_obj_list.h"
#include "html/layout/section_base.h"
#include "html/support/free_list.h"
#include "html/support/owned.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace html {

class TAttributeList;
class TCellBasic;
class TFormControlList;
class TFormControlObj;
class TImageObj;
class TPanelObj;
class TProperties;
class TokenObj;
class TUrlTarget;
class LineRec; // one laid-out line (text_layout.h)

// The special characters of a section's text.
namespace sectionchar {
inline constexpr char FormControl = '\x02';
inline constexpr char Object = '\x04';
inline constexpr char KeptBlank = '\x05';
inline constexpr char LineBreak = '\x08';
inline constexpr char SoftHyphen = '\xAD';
} // namespace sectionchar

// One run of a finished section's source map: from DocPos on, the source indices rise by one per character.
class IndexObj
{
public:
    IndexObj(int32_t docPos, int32_t sourceIndex) : DocPos(docPos), SourceIndex(sourceIndex) {}

    int32_t DocPos;      // offset of the run's first character in the section
    int32_t SourceIndex; // source index of that character
};

class TSection : public TSectionBase
{
public:
    // A new empty paragraph. attributes and anUrl may be null; anUrl with a URL means the paragraph starts inside
    // a link. cell is the cell that will take the section (it is not kept).
    TSection(TDocState* document, TAttributeList* attributes, TProperties& prop, const TUrlTarget* anUrl,
             TCellBasic* cell, bool firstLineIndent);
    ~TSection() override;

    // The print copy, for document.
    std::unique_ptr<TSectionBase> CreateClone(TDocState* document) const override;

    // Takes the section's link runs out of the document's link-run list and the section out of its name list.
    void Unlink();
    void UnlinkFromDocument() override;

    // Building.
    void PutChar(char ch, int32_t sourceIndex);
    void PutToken(const TokenObj& token);
    void StartFontRun(TProperties& prop);
    // sy: the symbol of the tag; HREF starts a link, anything else ends one.
    void StartLinkRun(int sy, TDocState& document, const TUrlTarget& urlTarget, TProperties& prop);
    TImageObj* PutImage(TAttributeList& attributes, TCellBasic* cell, int32_t sourceIndex);
    void PutPanel(TDocState& document, TAttributeList& attributes, TCellBasic* cell, int32_t sourceIndex);
    TFormControlObj* PutFormControl(int sy, TDocState& document, TAttributeList& attributes, TCellBasic* cell,
                                    int32_t sourceIndex, TProperties& prop);
    // Grows SourceIndices to n entries when it holds fewer; the entries there stay.
    void Reserve(int32_t n);

    // Finishing: white-space compression, special characters, the source map.
    virtual void FinishText();
    // pos counts from 1.
    void RemoveChar(int32_t pos);
    void BuildIndexRuns();
    IndexObj* IndexRun(int index) const;
    // Finishes an unfinished section; an empty paragraph with neither anchor nor clearing is not worth keeping.
    bool FinishForCell() override;

    // Line breaking and layout (text_layout.cpp).
    int32_t LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t xRef, int32_t yRef, int32_t aWidth,
                   int32_t aHeight, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs) override;
    // Answered from a cache while the section holds no images or panels. Marks floating objects as breaks.
    void WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max) override;
    // How many of the n characters from start fit on a line at y. Floats met at the line's start are placed
    // beside it (objBottom: how far they reach below y); those met later go to pendingFloats.
    int32_t FitCount(plat::TCanvas& canvas, int32_t start, int32_t n, int32_t x, int32_t y, IndentManager& iMgr,
                     int32_t& objBottom, std::vector<TFloatingObj*>& pendingFloats);
    // Width of count characters from start with inline objects and controls; withoutTrailing leaves out the
    // blanks and forced breaks at the end that may break.
    int32_t RunWidth(plat::TCanvas& canvas, int32_t start, bool withoutTrailing, int32_t count);
    // The same with each text piece less its font's overhang, for placing the caret.
    int32_t RunWidthLessOverhang(plat::TCanvas& canvas, int32_t start, int32_t count);
    // 0 a single-byte character, 1 a lead byte, 2 a trail byte, judged from the start of its font run.
    int CharClass(int32_t pos) const;

    // Painting, selection and queries (text_paint.cpp). Painting records where each line's text started; the hit
    // tests answer for the last paint.
    int32_t Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x, int32_t xRef,
                  int32_t yRef) override;
    void CopySelectedText() override;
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
    // How many of count characters from start fit into width pixels, under the canvas's justification.
    int32_t CountFitting(plat::TCanvas& canvas, int32_t width, int32_t start, int32_t count);
    // Whether the character at offset p is selected; count: how many characters from p share that state.
    bool InSelection(int32_t p, int32_t& count) const;

    // Whether every character keeps its line (preformatted text).
    virtual bool IsPreformatted() const { return false; }
    // Whether the section has not been finished yet.
    bool HoldsSourceIndices() const { return SourceIndices.has_value(); }

    int32_t SerialNo = 0;       // among the document's non-empty text sections, from 1; 0 for an empty one
    int32_t LastLayoutPass = 0; // the document layout pass in which the section last reported progress
    std::string Text;
    const char* TextChars = nullptr; // Text's first character, refreshed whenever Text changes
    // One flag per character, 'y' where a line may break after or at it, 'n' where not; after finishing one more
    // 'y' stands behind the last character.
    std::string BreakFlags;
    // The source index of each character while the section is built; absent once it is finished. It holds
    // IndexCapacity entries, the first PosCount of them in use.
    std::optional<std::vector<int32_t>> SourceIndices;
    int32_t IndexCapacity = 0;
    std::unique_ptr<TFontList> Fonts;
    std::unique_ptr<TImageObjList> Images;
    Owned<TFormControlList> FormControls; // the list is owned, its controls are not (but see PrintControls)
    std::unique_ptr<TFreeList<IndexObj>> IndexRuns;
    std::unique_ptr<TFreeList<LineRec>> Lines;
    uint8_t Alignment = 1; // 1 left, 2 center, 3 right, 4 justify
    uint8_t ClearKind = 0; // 0 none, 1 left, 2 right, 3 both
    int32_t CssLineHeight = 0;
    int32_t PaintX = 0;
    bool HasAnchor = false; // an A element with NAME registered the section as a named position
    int32_t CachedMinWidth = 0, CachedMaxWidth = 0; // 0: not cached
    bool MultiByte = false; // some font run uses a character set with lead bytes
    int32_t FirstIndent = 0;
    int32_t FirstIndentPercent = 0; // 0 when the indent is given in pixels; at most 90

protected:
    // The print copy's fields; a subclass's clone builds on it.
    TSection(TDocState* document, const TSection& source);

    void RefreshTextChars() { TextChars = Text.data(); }

    struct LineBuilder; // the running state of one layout
    // The height that clears the floats ClearKind names, from y.
    int32_t FloatClearance(const IndentManager& iMgr, int32_t y) const;
    // A line that only moves the text down past floats.
    void AddClearingLine(LineBuilder& b, int32_t height);
    // The line of count characters from the builder's start: its height, gaps, alignment and the floats it put off.
    void FinishLine(LineBuilder& b, int32_t count);
    // Where double-byte text that fits count characters breaks.
    void BreakByClass(LineBuilder& b, int32_t count);
    // Blanks among count characters from start, the last one not counted.
    int32_t CountBlanks(int32_t start, int32_t count) const;
    // RunWidth with the first line's indent for a piece that starts the text.
    int32_t PieceWidth(plat::TCanvas& canvas, int32_t start, int32_t count);
    // How many of count characters from start fit into maxExtent, and their width when all do.
    int32_t FitWithExtent(plat::TCanvas& canvas, int32_t start, int32_t count, int32_t maxExtent,
                          const TLeadByteSet& leadBytes, int32_t& extent) const;
    // Text pieces add their overhang once (overhangSign 1) or take it off (-1).
    int32_t MeasureRun(plat::TCanvas& canvas, int32_t start, int32_t count, int overhangSign);

    struct PaintState; // the running state of one paint
    void PaintLine(PaintState& st, LineRec& line);
    void PaintRun(PaintState& st, LineRec& line, int32_t start, int32_t count, int32_t descent);
    void PlacePanel(PaintState& st, const LineRec& line, TPanelObj& panel, const TFontObj& run, int32_t& xp,
                    int32_t descent, bool& atStart);
    void PlaceControl(PaintState& st, const LineRec& line, TFormControlObj& control, int32_t& xp, int32_t descent);
    void PaintPiece(PaintState& st, const LineRec& line, const TFontObj& run, int32_t pos, int32_t n, int32_t descent,
                    bool selected, bool lastPiece, int32_t& xp, bool& needMove);

private:
    void Append(const char* chars, const int32_t* indices, int32_t count);
    // The run that starts the text from the current length on: the last run when nothing was added since it
    // began (it takes font), else a new one after it that continues the last run's link when copyLink is set.
    TFontObj& RunAtCurrentLength(std::unique_ptr<TMyFont> font, bool copyLink, bool& isNew);
    // Gives run the link fonts of prop, shows the first of them and lists it among the document's link runs.
    void MakeLinkRun(TFontObj& run, TProperties& prop, bool isNew);
    // Removals; positions count from 0, in ascending order.
    void RemoveChars(const std::vector<int32_t>& gone);
    void RemoveRange(size_t from, size_t count);
    template <class Pred> void RemoveWhere(Pred pred);

    // What the tree builder's state says while a parse runs; off without one.
    void ResetSubSupState();
    uint8_t SubSupStateNow() const;
    bool NoBreakActive() const;
    const TProperties* InnermostStyle() const;

    // A print copy's own pictures of the screen's controls, which FormControls lists.
    std::vector<Owned<TFormControlObj>> PrintControls;
};

} // namespace html
