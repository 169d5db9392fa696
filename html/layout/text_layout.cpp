// Breaking a paragraph into lines between the float edges of its cell: fitting, break choice, floats, line
// heights, alignment and justification, and the widths that table and block sizing ask for.
#include "html/layout/text_layout.h"

#include "html/doc/document_owner.h"
#include "html/doc/document_state.h"
#include "html/forms/form_control.h"
#include "html/forms/form_control_list.h"
#include "html/layout/image_obj.h"
#include "html/layout/panel_obj.h"
#include "html/layout/text_section.h"
#include "html/support/drawing.h"
#include "platform/core/strings.h"
#include "platform/gui/canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace html {

namespace sc = sectionchar;

// The running state of one layout: where the next line goes and what it has placed so far.
struct TSection::LineBuilder
{
    plat::TCanvas& Canvas;
    IndentManager& IMgr;
    int32_t X;
    int32_t Y;                                // of the next line
    int32_t D = 0;                            // the lowest drawn bottom so far
    int32_t Start = 0;                        // offset of the next line's first character
    bool Done = false;                        // the line being finished is the last
    int32_t ObjBottom = 0;                    // how far the floats placed beside the current line reach below its top
    std::vector<TFloatingObj*> PendingFloats; // met in the middle of the current line: they go below it
};

namespace {

// Selects the fonts of runs into the canvas, each only when it differs from the one selected last.
class FontSelector
{
public:
    explicit FontSelector(plat::TCanvas& canvas) : canvas_(canvas) {}
    void Select(const TMyFont* font)
    {
        if (font && font != current_) {
            canvas_.SetFont(*font);
            current_ = font;
        }
    }

private:
    plat::TCanvas& canvas_;
    const TMyFont* current_ = nullptr;
};

bool IsObjectChar(char c)
{
    return c == sc::FormControl || c == sc::Object;
}

// Text pieces are measured in growing chunks, so a line of a long run costs about its own length.
constexpr int32_t FirstChunk = 128;

// Form controls as the layout sees them; a section without a list has none.
int32_t DistanceToNextControl(const TSection& s, int32_t pos)
{
    return s.FormControls ? s.FormControls->DistanceToNextControl(pos) : TFormControlList::NoControlDistance;
}

int32_t ControlWidthAt(const TSection& s, int32_t pos, int32_t& marginLeft, int32_t& marginRight)
{
    marginLeft = marginRight = 0;
    return s.FormControls ? s.FormControls->ControlWidthAt(pos, marginLeft, marginRight) : -1;
}

// The widest control; each stands on a line of its own at the least.
int32_t WidestControl(const TSection& s)
{
    int32_t widest = 0;
    if (s.FormControls)
        for (const TFormControlObj* control : *s.FormControls)
            widest = std::max(widest, control->ControlWidth());
    return widest;
}

bool HasFormControls(const TSection& s)
{
    return s.FormControls && !s.FormControls->empty();
}

// The object at pos, with its width and the spaces beside it in fullWidth.
TFloatingObj* ObjectWithWidth(const TImageObjList& images, int32_t pos, int32_t& fullWidth)
{
    AlignKind align;
    TFloatingObj* obj = nullptr;
    int32_t leftSpace = 0, rightSpace = 0;
    const int32_t width = images.WidthAt(pos, align, obj, leftSpace, rightSpace);
    fullWidth = width + leftSpace + rightSpace;
    return obj;
}

// An image or a panel takes its size for the available width.
void MeasureObject(const TSection& section, plat::TCanvas& canvas, TFloatingObj& obj, int32_t availWidth)
{
    if (auto* image = dynamic_cast<TImageObj*>(&obj)) {
        int index;
        image->Measure(canvas, availWidth, section.Fonts->FontObjAt(obj.TextPos, index));
    } else if (auto* panel = dynamic_cast<TPanelObj*>(&obj))
        panel->Measure(availWidth);
}

// count widened by the blanks that follow.
int32_t WithFollowingBlanks(const TSection& s, int32_t start, int32_t count)
{
    while (start + count < s.PosCount && s.Text[start + count] == ' ')
        ++count;
    return count;
}

// The last break character from p back to start: a blank, an object, "-" or "?" that may break, after start, or
// start itself when it is an object that may break; -1 when there is none.
int32_t BreakBefore(const TSection& s, int32_t start, int32_t p)
{
    for (int32_t q = p; q > start; --q) {
        const char c = s.Text[q];
        if ((c == ' ' || IsObjectChar(c) || c == '-' || c == '?') && s.BreakFlags[q] == 'y')
            return q;
    }
    if (IsObjectChar(s.Text[start]) && s.BreakFlags[start] == 'y')
        return start;
    return -1;
}

// The end of the word that p is in, at most last: a "-" or "?", or a character before an object, a forced break or
// a blank, where the following character may break.
int32_t WordEnd(const TSection& s, int32_t p, int32_t last)
{
    for (int32_t q = p; q < last; ++q) {
        const char c = s.Text[q], next = s.Text[q + 1];
        const bool ends = c == '-' || c == '?' || IsObjectChar(next) || next == sc::LineBreak || next == ' ';
        if (ends && s.BreakFlags[q + 1] == 'y')
            return q;
    }
    return last;
}

// The viewer hears of the layout's progress every fifty sections, once per layout pass.
void ReportProgress(TSection& s)
{
    TDocState* doc = s.Document;
    if (!doc || doc->IsPrintCopy)
        return;
    if (s.SerialNo % 50 == 0 && s.LastLayoutPass != doc->LayoutPass && doc->SectionCount > 0 && doc->Viewer) {
        const int64_t base = doc->ProgressBase;
        doc->Viewer->ReportViewerProgress(plat::ClampToInt(base + (100 - base) * s.SerialNo / doc->SectionCount));
    }
    s.LastLayoutPass = doc->LayoutPass;
}

} // namespace

int ByteClass(std::string_view text, int32_t offset, const TLeadByteSet& leadBytes)
{
    if (offset < 0 || offset >= static_cast<int32_t>(text.size()))
        return SingleByte;
    int32_t before = 0;
    for (int32_t i = offset - 1; i >= 0 && leadBytes[static_cast<unsigned char>(text[i])]; --i)
        ++before;
    if (before % 2 == 1)
        return TrailByte;
    return leadBytes[static_cast<unsigned char>(text[offset])] ? LeadByte : SingleByte;
}

int TSection::CharClass(int32_t pos) const
{
    if (pos < 0 || pos >= static_cast<int32_t>(Text.size()))
        return SingleByte;
    int index;
    const TFontObj* run = Fonts->FontObjAt(pos, index);
    if (!run)
        return SingleByte;
    const int32_t runStart = std::min(run->Pos, pos);
    return ByteClass(std::string_view(Text).substr(static_cast<size_t>(runStart)), pos - runStart,
                     run->TheFont->LeadByteSet);
}

int32_t TSection::LayOut(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t /*xRef*/, int32_t /*yRef*/,
                         int32_t aWidth, int32_t /*aHeight*/, IndentManager& iMgr, int32_t& maxWidth, int32_t& curs)
{
    // Fit counts of hit tests hold for one layout.
    if (Document)
        Document->FitCountCache.Clear();
    LayoutY = PosY = DrawnTop = y;
    const int32_t y0 = y;
    FirstPos = curs;
    FlowHeight = 0;
    Lines->FreeItems();

    // An empty paragraph only clears floats.
    if (PosCount == 0) {
        const int32_t h = FloatClearance(iMgr, y);
        FlowHeight = DrawnHeight = h;
        FlowBottom = DrawnBottom = y + h;
        maxWidth = 0;
        return h;
    }

    if (FirstIndentPercent != 0)
        FirstIndent = plat::ClampToInt(int64_t{FirstIndentPercent} * aWidth / 100);

    const int32_t w = std::min(iMgr.RightEdgeAt(y) - iMgr.LeftEdgeAt(y), aWidth);
    maxWidth = w;

    // Objects take their size for this width before any line is fitted; none may stick out unseen.
    for (int i = 0; i < Images->Count(); ++i) {
        TFloatingObj* obj = Images->Items(i);
        MeasureObject(*this, *canvas, *obj, w);
        maxWidth = std::max(maxWidth, obj->BoxWidth);
    }
    maxWidth = std::max(maxWidth, WidestControl(*this));

    LineBuilder b{*canvas, iMgr, x, y, 0, 0, false, 0, {}};
    bool first = true;
    while (!b.Done && b.Start < PosCount) {
        const int32_t n = PosCount - b.Start;
        if (first) {
            first = false;
            if (const int32_t c = FloatClearance(iMgr, b.Y); c > 0)
                AddClearingLine(b, c);
        }

        // A line tried again lower down meets its floats again.
        b.ObjBottom = 0;
        b.PendingFloats.clear();
        int32_t fit = 0, count = n;
        const int floatsBefore = iMgr.LeftEdges->Count() + iMgr.RightEdges->Count();
        if (!IsPreformatted()) {
            fit = FitCount(*canvas, b.Start, n, x, b.Y, iMgr, b.ObjBottom, b.PendingFloats);
            count = std::max(fit, 1);
        }
        const bool placedFloats = iMgr.LeftEdges->Count() + iMgr.RightEdges->Count() != floatsBefore;
        b.D = std::max(b.D, b.Y + b.ObjBottom);

        // Nothing fits beside the floats here, but one ends lower down: try the text again below it.
        if (fit == 0) {
            if (const int32_t g = iMgr.NextEdgeChange(b.Y) - b.Y; g > 0) {
                AddClearingLine(b, g);
                continue;
            }
        }

        if (count == n) {
            FinishLine(b, count);
            continue;
        }

        const int32_t p = b.Start + count - 1; // the last character that fits
        const char pc = Text[p];
        const char next = Text[p + 1];
        if (((pc == ' ' || IsObjectChar(pc)) && BreakFlags[p] == 'y') || pc == sc::LineBreak)
            FinishLine(b, WithFollowingBlanks(*this, b.Start, count));
        else if (MultiByte)
            BreakByClass(b, count);
        else if (next == ' ' && BreakFlags[p + 1] == 'y')
            // A kept blank (flag n) is no break: text that may not break keeps its line.
            FinishLine(b, WithFollowingBlanks(*this, b.Start, count));
        else if (IsObjectChar(next) && BreakFlags[p] == 'y')
            FinishLine(b, count);
        else if (const int32_t q = BreakBefore(*this, b.Start, p); q >= 0)
            FinishLine(b, WithFollowingBlanks(*this, b.Start, q - b.Start + 1));
        else {
            // A word longer than the line: it is not split but sticks out, below the floats if any end lower. Not
            // when floats were just placed beside it: tried again below, they would be placed once more, and
            // below each new copy again.
            int32_t end = WordEnd(*this, p, b.Start + n - 1);
            while (end + 1 < PosCount && Text[end + 1] == ' ')
                ++end;
            if (end + 1 < PosCount && Text[end + 1] == sc::LineBreak)
                ++end;
            if (const int32_t g = iMgr.NextEdgeChange(b.Y) - b.Y; g > 0 && !placedFloats) {
                AddClearingLine(b, g);
                continue;
            }
            maxWidth = std::max(maxWidth, RunWidth(*canvas, b.Start, true, end - b.Start + 1));
            FinishLine(b, end - b.Start + 1);
        }
    }

    curs = FirstPos + PosCount;

    // A list item marker asks for the baseline of its first line.
    if (Document && Document->BaselineRequest && !Lines->Empty() && *Document->BaselineRequest == 0) {
        const LineRec* firstLine = Lines->First();
        *Document->BaselineRequest = LayoutY + firstLine->GapAbove + firstLine->TextHeight - firstLine->LineDescent;
    }

    DrawnHeight = std::max(b.D - y0, FlowHeight);
    FlowBottom = y0 + FlowHeight;
    DrawnBottom = y0 + DrawnHeight;

    ReportProgress(*this);
    return FlowHeight;
}

void TSection::AddClearingLine(LineBuilder& b, int32_t height)
{
    auto line = std::make_unique<LineRec>();
    line->TextStart = b.Start;
    line->TextHeight = height;
    line->ExtentHeight = height;
    Lines->Add(std::move(line));
    FlowHeight += height;
    b.Y += height;
}

int32_t TSection::FloatClearance(const IndentManager& iMgr, int32_t y) const
{
    if (ClearKind == 0)
        return 0;
    int32_t leftY, rightY;
    iMgr.ClearLevels(leftY, rightY);
    const int32_t left = std::max(0, leftY - y - 1), right = std::max(0, rightY - y - 1);
    switch (ClearKind) {
    case 1:
        return left;
    case 2:
        return right;
    default:
        return std::max(left, right);
    }
}

int32_t TSection::FitCount(plat::TCanvas& canvas, int32_t start, int32_t n, int32_t /*x*/, int32_t y,
                           IndentManager& iMgr, int32_t& objBottom, std::vector<TFloatingObj*>& pendingFloats)
{
    objBottom = 0;
    bool atLineStart = true; // nothing but floats placed so far

    // A forced break ends the fitting: it joins the line only when everything before it fits.
    int32_t limit = n;
    bool hasBR = false;
    if (const void* br = std::memchr(TextChars + start, sc::LineBreak, static_cast<size_t>(n))) {
        const auto b = static_cast<int32_t>(static_cast<const char*>(br) - (TextChars + start));
        if (b == 0)
            return 1;
        limit = b;
        hasBR = true;
    }

    const int32_t left = iMgr.LeftEdgeAt(y) + (start == 0 ? FirstIndent : 0);
    const int32_t avail = iMgr.RightEdgeAt(y) - left;

    // Quick acceptance: when even the widest character of every run the text covers fits limit times, nothing
    // needs measuring. Each run counts its own widest character, so a wider later font is not fitted blindly.
    if (start == 0 && Images->Empty() && !HasFormControls(*this)) {
        int32_t widest = 0;
        for (int i = 0; i < Fonts->Count() && Fonts->Items(i)->Pos < limit; ++i) {
            const TFontObj* run = Fonts->Items(i);
            widest = std::max(widest, run->MaxCharWidth + run->Overhang);
        }
        if (int64_t{limit} * widest <= avail)
            return limit + (hasBR ? 1 : 0);
    }

    FontSelector fonts(canvas);
    int32_t used = 0, count = 0;
    while (count < limit) {
        const int32_t pos = start + count;
        int index;
        const TFontObj* run = Fonts->FontObjAt(pos, index);
        fonts.Select(run->TheFont.get());
        const int32_t runLen = std::min(Fonts->CharsToNextFont(pos, PosCount), limit - count);
        const int32_t toObject = Images->DistanceToNextObject(pos);
        const int32_t toControl = DistanceToNextControl(*this, pos);

        if (toObject == 0) {
            int32_t fullWidth;
            TFloatingObj* obj = ObjectWithWidth(*Images, pos, fullWidth);
            obj->PlacedY = y;
            if (obj->IsFloat()) {
                if (atLineStart) {
                    used += fullWidth;
                    if (used <= avail) {
                        iMgr.AddFloatingObject(y, obj);
                        objBottom = std::max(objBottom, obj->BoxHeight + obj->TopSpace + obj->BottomSpace);
                    } else {
                        // Too wide: below the floats when one ends lower, else it goes here all the same.
                        if (count > 0 || iMgr.NextEdgeChange(y) > y)
                            return count;
                        iMgr.AddFloatingObject(y, obj);
                        objBottom = std::max(objBottom, obj->BoxHeight + obj->TopSpace + obj->BottomSpace);
                        return 1;
                    }
                } else
                    pendingFloats.push_back(obj);
            } else {
                used += fullWidth;
                atLineStart = false;
            }
            if (used > avail)
                break;
            ++count;
        } else if (toControl == 0) {
            int32_t marginLeft, marginRight;
            used += ControlWidthAt(*this, pos, marginLeft, marginRight) + marginLeft + marginRight;
            atLineStart = false;
            if (used > avail)
                break;
            ++count;
        } else {
            const int32_t piece = std::min({runLen, toObject, toControl});
            int32_t extent = 0;
            const int32_t fitted =
                FitWithExtent(canvas, pos, piece, avail - used - run->Overhang, run->TheFont->LeadByteSet, extent);
            count += fitted;
            if (fitted < piece)
                break;
            used += extent;
            atLineStart = false;
        }
    }
    count = std::min(count, limit);
    return count + (hasBR && count == limit ? 1 : 0);
}

int32_t TSection::FitWithExtent(plat::TCanvas& canvas, int32_t start, int32_t count, int32_t maxExtent,
                                const TLeadByteSet& leadBytes, int32_t& extent) const
{
    extent = 0;
    if (maxExtent <= 0)
        return 0;
    const bool doubleByte = leadBytes.any();
    int32_t fitted = 0;
    int32_t chunk = FirstChunk;
    while (fitted < count) {
        const char* chars = TextChars + start + fitted;
        int32_t len = std::min(chunk, count - fitted);
        // A chunk of double-byte text ends between characters; it starts at one, as every piece does.
        if (doubleByte && len < count - fitted) {
            int32_t end = 0;
            while (end < len)
                end += leadBytes[static_cast<unsigned char>(chars[end])] ? 2 : 1;
            len = std::min(end, count - fitted);
        }
        int fit = 0;
        plat::TSize size;
        plat::GetTextExtentExPoint(canvas, std::string_view(chars, static_cast<size_t>(len)), maxExtent - extent, &fit,
                                   nullptr, size);
        fitted += fit;
        // The extent of a part that fits only in part is of no use: the fitting stops there.
        if (fit < len)
            break;
        extent += size.cx;
        chunk *= 2;
    }
    return fitted;
}

void TSection::BreakByClass(LineBuilder& b, int32_t count)
{
    const int32_t after = b.Start + count;
    // Break before an object or a double-byte character that follows the fitted part.
    if (after < PosCount && (IsObjectChar(Text[after]) || CharClass(after) == LeadByte)) {
        FinishLine(b, count);
        return;
    }
    int32_t len = count;
    for (int32_t k = count; k > 0; --k) {
        const int32_t pos = b.Start + k;
        const int cls = CharClass(pos);
        if (cls == LeadByte) {
            len = k;
            break;
        }
        const char c = Text[pos];
        if (cls == TrailByte || c == ' ' || IsObjectChar(c)) {
            len = k + 1;
            break;
        }
    }
    FinishLine(b, len);
}

void TSection::FinishLine(LineBuilder& b, int32_t count)
{
    const int32_t start = b.Start;
    const int32_t end = start + count;
    b.Done = end >= PosCount;
    auto line = std::make_unique<LineRec>();

    // The text height comes from the fonts the line touches, unless it holds nothing but objects and breaks
    // (a lone forced break still has the height of its font).
    bool onlyObjects = !(count == 1 && Text[start] == sc::LineBreak);
    for (int32_t i = start; onlyObjects && i < end; ++i)
        onlyObjects = IsObjectChar(Text[i]) || Text[i] == sc::LineBreak;
    int index;
    const TFontObj* startRun = Fonts->FontObjAt(start, index);
    if (!onlyObjects)
        for (int i = index; i < Fonts->Count() && (i == index || Fonts->Items(i)->Pos < end); ++i) {
            int32_t descent;
            line->TextHeight = std::max(line->TextHeight, Fonts->Items(i)->LineHeightAndDescent(descent));
            line->LineDescent = std::max(line->LineDescent, descent);
        }

    // A surplus line height is split, the odd pixel below.
    int32_t above = 0, below = 0;
    if (CssLineHeight > line->TextHeight) {
        const int32_t surplus = CssLineHeight - line->TextHeight;
        above = surplus / 2;
        below = surplus - above;
    }

    // Inline objects taller than the text make room by their alignment.
    for (int i = 0; i < Images->Count(); ++i) {
        TFloatingObj* obj = Images->Items(i);
        if (obj->TextPos < start)
            continue;
        if (obj->TextPos >= end)
            break;
        AlignKind align;
        TFloatingObj* at;
        const int32_t h = Images->HeightAt(obj->TextPos, align, at);
        obj->PlacedY = b.Y;
        switch (align) {
        case TFloatingObj::AlignTop:
            below = std::max(below, h - line->TextHeight);
            break;
        case TFloatingObj::AlignMiddle: {
            if (line->TextHeight == 0)
                line->TextHeight = startRun->LineHeightAndDescent(line->LineDescent);
            const int32_t m = (h - line->TextHeight) / 2;
            below = std::max(below, m);
            above = std::max(above, h - line->TextHeight - m);
            break;
        }
        case TFloatingObj::AlignBaseline:
        case TFloatingObj::AlignBottom:
            above = std::max(above, h - (line->TextHeight - line->LineDescent));
            break;
        default:
            break;
        }
    }
    if (FormControls)
        for (TFormControlObj* control : *FormControls) {
            if (control->CharPos < start || control->CharPos >= end)
                continue;
            const int32_t h = control->ControlHeight();
            switch (control->AlignKind) {
            case TFloatingObj::AlignTop:
                below = std::max(below, h - line->TextHeight);
                break;
            case TFloatingObj::AlignMiddle: {
                const int32_t m = (h - line->TextHeight) / 2;
                below = std::max(below, m);
                above = std::max(above, h - m);
                break;
            }
            case TFloatingObj::AlignBaseline:
                above = std::max(above, h - (line->TextHeight - line->LineDescent));
                break;
            case TFloatingObj::AlignBottom:
                above = std::max(above, h - line->TextHeight);
                break;
            default:
                break;
            }
            control->TopY = b.Y;
        }

    line->TextStart = start;
    line->CharCount = count;
    const int32_t right = b.IMgr.RightEdgeAt(b.Y);
    const int32_t left = b.IMgr.LeftEdgeAt(b.Y) + (start == 0 ? FirstIndent : 0);
    const auto textWidth = [&] { return RunWidth(b.Canvas, start, true, count); };
    switch (Alignment) {
    case 2:
        line->Indent = (left + right - textWidth()) / 2 - b.X;
        break;
    case 3:
        line->Indent = right - b.X - textWidth();
        break;
    case 4:
        line->Indent = left - b.X;
        // The last line of a justified paragraph keeps its natural spacing.
        if (!b.Done) {
            line->ExtraPixels = right - left - textWidth();
            line->BlankCount = CountBlanks(start, count);
        }
        break;
    default:
        line->Indent = left - b.X;
        break;
    }

    line->LineWidth = right - left;
    line->GapAbove = above;
    line->GapBelow = below;
    const int32_t e = line->TextHeight + below + above;
    line->ExtentHeight = std::max(e, b.ObjBottom);
    LineRec& added = *line;
    Lines->Add(std::move(line));
    b.Start += count;
    FlowHeight += e;
    b.Y += e;

    // Floats met in the middle of the line go below it.
    for (TFloatingObj* obj : b.PendingFloats) {
        b.IMgr.AddFloatingObject(b.Y, obj);
        const int32_t f = obj->BoxHeight + obj->TopSpace + obj->BottomSpace;
        added.ExtentHeight = std::max(added.ExtentHeight, f + e);
        b.D = std::max(b.D, b.Y + f);
    }
    b.PendingFloats.clear();
}

int32_t TSection::CountBlanks(int32_t start, int32_t count) const
{
    if (count <= 1)
        return 0;
    return static_cast<int32_t>(std::count(Text.begin() + start, Text.begin() + start + count - 1, ' '));
}

void TSection::WidthRange(plat::TCanvas* canvas, int32_t& min, int32_t& max)
{
    if (CachedMinWidth >= 1 && Images->Empty()) {
        min = CachedMinWidth;
        max = CachedMaxWidth;
        return;
    }
    min = max = 0;
    if (PosCount == 0)
        return;

    // Floats stand beside the text, so a float may break the line it is in; inline objects are words.
    int32_t floatTotal = 0;
    for (int i = 0; i < Images->Count(); ++i) {
        TFloatingObj* obj = Images->Items(i);
        MeasureObject(*this, *canvas, *obj, 0);
        if (obj->SpecWidthIsPercent)
            continue;
        if (obj->IsFloat()) {
            floatTotal += obj->BoxWidth + obj->LeftSpace + obj->RightSpace;
            BreakFlags[static_cast<size_t>(obj->TextPos)] = 'y';
        } else
            min = std::max(min, obj->BoxWidth);
    }

    // The widest: the longest stretch between forced breaks.
    int32_t widest = 0;
    for (int32_t from = 0; from <= PosCount;) {
        const void* br = std::memchr(TextChars + from, sc::LineBreak, static_cast<size_t>(PosCount - from));
        const int32_t to = br ? static_cast<int32_t>(static_cast<const char*>(br) - TextChars) : PosCount;
        widest = std::max(widest, PieceWidth(*canvas, from, to - from));
        from = to + 1;
    }
    max = widest + floatTotal;

    // The narrowest: the widest word.
    const auto passable = [](char c) {
        return c == ' ' || c == sc::Object || c == sc::LineBreak || c == '-' || c == '?';
    };
    int32_t i = 0;
    while (i < PosCount && Text[i] == ' ')
        ++i;
    while (i < PosCount) {
        int32_t j = i;
        if (MultiByte) {
            // Each double-byte character is a word of its own; its trail byte stays with it. The walk goes from
            // character to character, so a byte it stands on is a lead byte when its run's set holds it.
            while (j < PosCount) {
                const char c = Text[j];
                int index;
                const bool lead = Fonts->FontObjAt(j, index)->TheFont->LeadByteSet[static_cast<unsigned char>(c)];
                if (BreakFlags[j] != 'n' && (c == sc::Object || c == sc::LineBreak || c == ' ' || (lead && j > i)))
                    break;
                j += lead && j + 1 < PosCount ? 2 : 1;
            }
        } else
            while (j < PosCount && !(passable(Text[j]) && BreakFlags[j] != 'n'))
                ++j;
        if (j > i)
            min = std::max(min, PieceWidth(*canvas, i, j - i));
        else
            ++j;
        i = j;
        while (i < PosCount && passable(Text[i]))
            ++i;
    }

    min = std::max(floatTotal, min);
    CachedMinWidth = min;
    CachedMaxWidth = max;
}

int32_t TSection::PieceWidth(plat::TCanvas& canvas, int32_t start, int32_t count)
{
    const int32_t width = RunWidth(canvas, start, false, count);
    if (start != 0)
        return width;
    if (FirstIndentPercent != 0)
        return plat::ClampToInt(int64_t{width} * 100 / (100 - FirstIndentPercent));
    return width + FirstIndent;
}

int32_t TSection::RunWidth(plat::TCanvas& canvas, int32_t start, bool withoutTrailing, int32_t count)
{
    if (withoutTrailing)
        while (count > 1) {
            const int32_t last = start + count - 1;
            if ((Text[last] != sc::LineBreak && Text[last] != ' ') || BreakFlags[last] != 'y')
                break;
            --count;
        }
    return MeasureRun(canvas, start, count, 1);
}

int32_t TSection::RunWidthLessOverhang(plat::TCanvas& canvas, int32_t start, int32_t count)
{
    return MeasureRun(canvas, start, count, -1);
}

int32_t TSection::MeasureRun(plat::TCanvas& canvas, int32_t start, int32_t count, int overhangSign)
{
    FontSelector fonts(canvas);
    int32_t width = 0;
    const int32_t end = std::min(start + count, PosCount);
    for (int32_t pos = start; pos < end;) {
        const int32_t toObject = Images->DistanceToNextObject(pos);
        const int32_t toControl = DistanceToNextControl(*this, pos);
        if (toObject == 0) {
            int32_t fullWidth;
            if (!ObjectWithWidth(*Images, pos, fullWidth)->IsFloat())
                width += fullWidth;
            ++pos;
        } else if (toControl == 0) {
            int32_t marginLeft, marginRight;
            width += ControlWidthAt(*this, pos, marginLeft, marginRight) + marginLeft + marginRight;
            ++pos;
        } else {
            const int32_t piece = std::min({end - pos, Fonts->CharsToNextFont(pos, PosCount), toObject, toControl});
            int32_t overhang;
            fonts.Select(Fonts->FontAt(pos, overhang));
            width += ExtentOfChars(canvas, TextChars + pos, piece) + overhangSign * overhang;
            pos += piece;
        }
    }
    return width;
}

} // namespace html
