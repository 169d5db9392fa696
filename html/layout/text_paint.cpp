// A laid-out paragraph afterwards: painting its lines (fonts, link colours, selection, sub- and superscript,
// inline and floating objects, print rules and page breaks), copying its part of the selection, and the hit tests,
// caret positions, search and source maps of the section protocol. Painting records where each line's text
// started (LeftX, TopY); the hit tests read that, so they answer for the state of the last paint.
#include "html/layout/text_paint.h"

#include "html/doc/document_state.h"
#include "html/forms/check_controls.h"
#include "html/forms/form_control_list.h"
#include "html/forms/image_control.h"
#include "html/layout/cell.h"
#include "html/layout/image_obj.h"
#include "html/layout/panel_obj.h"
#include "html/layout/small_sections.h"
#include "html/layout/text_layout.h"
#include "html/layout/text_section.h"
#include "html/support/map_item.h"
#include "html/support/sel_text.h"
#include "html/support/url_target.h"
#include "platform/core/codepage.h"
#include "platform/core/strings.h"
#include "platform/gui/canvas.h"

#include <algorithm>
#include <string>

namespace html {

namespace sc = sectionchar;

namespace {

// "As many as you like": the count of a piece that no selection boundary ends.
constexpr int32_t Unbounded = 32000;

// Light text keeps its colour on paper only when table backgrounds are printed too; otherwise it turns grey.
constexpr TColor LightTextMask = 0xE0E0;
constexpr TColor PrintGrey = 0x02A0A0A0;

// Turns a line's justification on for the calls that follow, and off again at the end of the scope.
class Justification
{
public:
    Justification(plat::TCanvas& canvas, const LineRec& line) : canvas_(canvas)
    {
        if (line.BlankCount != 0)
            plat::SetTextJustification(canvas_, line.ExtraPixels, line.BlankCount);
    }
    ~Justification() { plat::SetTextJustification(canvas_, 0, 0); }
    Justification(const Justification&) = delete;
    Justification& operator=(const Justification&) = delete;

private:
    plat::TCanvas& canvas_;
};

int32_t Clamp32000(int64_t n)
{
    return static_cast<int32_t>(std::min<int64_t>(n, Unbounded));
}

// Characters from pos to the next form control; a section without controls has none.
int32_t ToNextControl(const TSection& s, int32_t pos)
{
    return s.FormControls ? s.FormControls->DistanceToNextControl(pos) : TFormControlList::NoControlDistance;
}

} // namespace

size_t ScanEither(std::string_view s, size_t from, char a, char b)
{
    for (size_t i = from; i < s.size(); ++i)
        if (s[i] == a || s[i] == b)
            return i;
    return std::string_view::npos;
}

std::unique_ptr<TUrlTarget> CopyLinkTarget(const TUrlTarget& target)
{
    auto copy = std::make_unique<TUrlTarget>();
    copy->CopyFrom(target);
    return copy;
}

// The running state of one paint.
struct TSection::PaintState
{
    plat::TCanvas& Canvas;
    IndentManager& IMgr;
    TDocState& Doc;
    int32_t Y;  // document Y: the top of the next line, inside a line the bottom of its text box
    int32_t YO; // the document's YOff
};

int32_t TSection::Paint(plat::TCanvas* canvas, const plat::TRect& aRect, IndentManager& iMgr, int32_t x,
                        int32_t /*xRef*/, int32_t /*yRef*/)
{
    PaintX = x;
    const int32_t result = LayoutY + FlowHeight;
    if (!canvas || !Document || PosCount == 0)
        return result;
    TDocState& doc = *Document;
    const int32_t yo = doc.YOff;
    // Nothing of the section's drawn band lies in the rectangle.
    if (LayoutY - yo + DrawnHeight < aRect.Top || LayoutY - yo >= aRect.Bottom)
        return result;

    plat::SetTextAlign(*canvas, plat::TA_BASELINE);
    PaintState st{*canvas, iMgr, doc, LayoutY, yo};
    for (int i = 0; i < Lines->Count(); ++i) {
        LineRec& line = *Lines->Items(i);
        const int32_t extent = line.ExtentHeight;
        bool paint;
        if (!doc.Printing)
            paint = st.Y - yo + extent >= aRect.Top && st.Y - yo < aRect.Bottom;
        else if (st.Y + extent <= doc.PageBottom)
            paint = st.Y + extent > aRect.Top + yo;
        else if (aRect.Height() <= extent || doc.PageBottomByRow)
            // Taller than a page, or a table row has already decided where this page ends.
            paint = true;
        else {
            // The page ends above this line, which starts the next page.
            doc.PageBottom = std::min(doc.PageBottom, st.Y);
            break;
        }
        if (paint)
            PaintLine(st, line);
        else
            st.Y += line.Height();
    }
    return result;
}

void TSection::PaintLine(PaintState& st, LineRec& line)
{
    st.Y += line.GapAbove + line.TextHeight;
    PaintRun(st, line, line.TextStart, line.CharCount, line.LineDescent);
    st.Y += line.GapBelow;
}

void TSection::PaintRun(PaintState& st, LineRec& line, int32_t start, int32_t count, int32_t descent)
{
    plat::TCanvas& canvas = st.Canvas;
    TDocState& doc = st.Doc;
    const int32_t y = st.Y;
    int32_t xp = PaintX + line.Indent;
    line.TopY = y - line.TextHeight;
    line.LeftX = xp;
    bool needMove = true; // the drawing position must be set before the next text
    bool atStart = true;  // nothing but floats drawn on the line so far

    const int32_t end = std::min(start + count, PosCount);
    for (int32_t pos = start; pos < end;) {
        int index;
        TFontObj* run = Fonts->FontObjAt(pos, index);
        canvas.SetFont(*run->TheFont);

        if (Images->DistanceToNextObject(pos) == 0) {
            TFloatingObj* obj = Images->ObjectAt(pos);
            if (auto* image = dynamic_cast<TImageObj*>(obj)) {
                if (!image->IsFloat()) {
                    plat::SetTextJustification(canvas, 0, 0);
                    image->Paint(canvas, xp + image->LeftSpace, y - line.TextHeight, y - descent, run);
                    xp += image->BoxWidth + image->LeftSpace + image->RightSpace;
                    needMove = true;
                    atStart = false;
                } else {
                    // Floats are drawn after the page's text, so that they lie over it.
                    const int32_t top = atStart ? y - line.TextHeight - line.GapAbove : y;
                    if (doc.DrawList)
                        doc.DrawList->QueueImage(image, &canvas, PaintX + image->FloatX, top, y - descent, run);
                    else
                        image->Paint(canvas, PaintX + image->FloatX, top, y - descent, run);
                }
            } else if (auto* panel = dynamic_cast<TPanelObj*>(obj)) {
                PlacePanel(st, line, *panel, *run, xp, descent, atStart);
                // Text after an inline panel starts behind it, not where the text before it ended.
                needMove = needMove || !panel->IsFloat();
            }
            ++pos;
            continue;
        }
        if (ToNextControl(*this, pos) == 0) {
            if (TFormControlObj* control = FormControls->ControlAt(pos)) {
                PlaceControl(st, line, *control, xp, descent);
                needMove = true;
                atStart = false;
            }
            ++pos;
            continue;
        }

        // A text piece: up to the next font change, object or change of selection state, at most the line's end.
        int32_t selCount = 0;
        const bool selected = InSelection(pos, selCount);
        const int32_t n = std::min({end - pos, Fonts->CharsToNextFont(pos, PosCount), Images->DistanceToNextObject(pos),
                                    ToNextControl(*this, pos), selCount});
        PaintPiece(st, line, *run, pos, n, descent, selected, pos + n >= end, xp, needMove);
        atStart = false;
        pos += n;
    }
    plat::SetTextJustification(canvas, 0, 0);
}

void TSection::PlacePanel(PaintState& st, const LineRec& line, TPanelObj& panel, const TFontObj& run, int32_t& xp,
                          int32_t descent, bool& atStart)
{
    const int32_t y = st.Y, yo = st.YO;
    int32_t px, py;
    if (!panel.IsFloat()) {
        px = xp + panel.LeftSpace;
        switch (panel.AlignKind) {
        case TFloatingObj::AlignTop:
            py = y - yo - line.TextHeight;
            break;
        case TFloatingObj::AlignMiddle:
            py = y - yo - run.FontHeight / 2 - panel.BoxHeight / 2;
            break;
        case TFloatingObj::AlignBaseline:
        case TFloatingObj::AlignBottom:
            py = y - yo - panel.BoxHeight - descent;
            break;
        default:
            py = 0;
            break;
        }
        xp += panel.BoxWidth + panel.LeftSpace + panel.RightSpace;
        atStart = false;
    } else {
        px = PaintX + panel.FloatX;
        py = y + panel.TopSpace - yo;
        if (atStart)
            py -= line.TextHeight + line.GapAbove;
    }
    if (st.Doc.IsPrintCopy)
        panel.PrintPaint(st.Canvas, px, py);
    else if (panel.Panel) {
        panel.Panel->SetBounds(px, py, panel.Panel->Width(), panel.Panel->Height());
        panel.Panel->SetVisible(panel.Panel->ShowPanel);
    }
    panel.PlacedX = px;
    panel.PlacedY = py + yo;
}

void TSection::PlaceControl(PaintState& st, const LineRec& line, TFormControlObj& control, int32_t& xp, int32_t descent)
{
    plat::TCanvas& canvas = st.Canvas;
    TDocState& doc = st.Doc;
    const int32_t y = st.Y, yo = st.YO;
    const int32_t height = control.ControlHeight();
    int32_t top;
    switch (control.AlignKind) {
    case TFormControlObj::AlignTop:
        top = line.TopY - yo;
        break;
    case TFormControlObj::AlignMiddle:
        top = y - (line.TextHeight + height) / 2 - yo;
        break;
    case TFormControlObj::AlignBaseline:
        top = y - height - descent - yo;
        break;
    default:
        top = y - height - yo;
        break;
    }
    const int32_t left = xp + control.MarginLeft;
    control.Placed = true;
    if (doc.IsPrintCopy)
        control.PrintPaint(canvas, left, top);
    else if (plat::TWinControl* window = control.WinCtl.get()) {
        window->SetBounds(left, top, window->Width(), window->Height());
        window->Show();
        auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(&control);
        if (radio && radio->Button) {
            // The button's panel takes the colour behind it: its table cell's, else the page's.
            radio->Button->Show();
            window->SetColor(radio->Cell && radio->Cell->HasBackground ? radio->Cell->BackgroundColor
                                                                       : doc.BackgroundColor);
            radio->Button->Repaint();
        }
        const bool check = dynamic_cast<TCheckBoxFormControlObj*>(&control) != nullptr;
        if (control.HasFocus && (radio || check)) {
            const plat::TBrush saved = canvas.Brush();
            canvas.Brush().SetColor(plat::clWhite);
            canvas.Brush().SetStyle(plat::bsSolid);
            canvas.DrawFocusRect(radio ? plat::Rect(left - 2, top - 1, left + 16, top + 17)
                                       : plat::Rect(left - 3, top - 3, left + 16, top + 16));
            canvas.SetBrush(saved);
        }
    }
    xp += control.ControlWidth() + control.MarginLeft + control.MarginRight;
}

void TSection::PaintPiece(PaintState& st, const LineRec& line, const TFontObj& run, int32_t pos, int32_t n,
                          int32_t descent, bool selected, bool lastPiece, int32_t& xp, bool& needMove)
{
    plat::TCanvas& canvas = st.Canvas;
    TDocState& doc = st.Doc;
    const int32_t y = st.Y, yo = st.YO;
    const TMyFont& font = *run.TheFont;

    TColor fontColor = plat::ColorToRGB(font.Color());
    if (selected) {
        // The inverse of the run's look: its colour as the background, its background (or the inverse of its
        // colour) as the text.
        canvas.Brush().SetColor(fontColor);
        canvas.Brush().SetStyle(plat::bsSolid);
        fontColor = font.TextBackColor != plat::clNone ? font.TextBackColor : (fontColor ^ 0xFFFFFF);
    } else if (font.TextBackColor == plat::clNone)
        canvas.Brush().SetStyle(plat::bsClear);
    else {
        canvas.Brush().SetColor(font.TextBackColor);
        canvas.Brush().SetStyle(plat::bsSolid);
    }
    if (doc.Printing) {
        // A device of more than 256 colours counts its colours as -1: it is no black-and-white printer.
        const int colors = plat::GetDeviceCaps(canvas, plat::NUMCOLORS);
        if (doc.PrintMonoBlack && colors >= 0 && colors < 3 && plat::PixelColor(fontColor) != plat::clWhite)
            fontColor = plat::clBlack;
        if (!doc.PrintTableBackground && (fontColor & LightTextMask) == LightTextMask)
            fontColor = PrintGrey;
    }
    canvas.Font().SetColor(fontColor);
    plat::SetTextAlign(canvas, plat::TA_BASELINE | plat::TA_UPDATECP);

    std::string_view text(TextChars + pos, static_cast<size_t>(n));
    int32_t shift = 0;
    if (IsPreformatted()) {
        if (needMove) {
            plat::MoveToEx(canvas, xp, y - descent - yo, nullptr);
            needMove = false;
        }
        // Preformatted lines do not wrap: what lies beyond the paint width is cut off.
        const plat::TRect clip{st.IMgr.LeftLimit, line.TopY - yo, st.IMgr.LeftLimit + st.IMgr.PaintWidth, y - yo + 1};
        plat::ExtTextOut(canvas, 0, 0, plat::ETO_CLIPPED, &clip, text);
    } else {
        if (run.Shift == 2)
            shift = -(run.LineHeight / 3);
        else if (run.Shift == 1)
            shift = descent / 2 + 1;
        if (needMove || shift != 0) {
            plat::MoveToEx(canvas, xp, y + shift - descent - yo, nullptr);
            needMove = shift != 0;
        }
        // The blank or forced break that ends a line is not drawn.
        if (lastPiece && !text.empty() && (text.back() == ' ' || text.back() == sc::LineBreak))
            text.remove_suffix(1);
        if (line.BlankCount != 0)
            plat::SetTextJustification(canvas, line.ExtraPixels, line.BlankCount);
        else
            plat::SetTextJustification(canvas, 0, 0);
        if (!text.empty())
            plat::TextOut(canvas, 0, 0, text);
    }

    // A caret where the (empty) selection starts, for a document shown without a focused viewer.
    if (doc.ShowDummyCaret && !selected && int64_t{pos} == int64_t{doc.SelStart} - FirstPos) {
        const int32_t bottom = y + shift + run.Descent - descent - yo;
        const plat::TBrush saved = canvas.Brush();
        canvas.Brush().SetColor(fontColor);
        canvas.Brush().SetStyle(plat::bsSolid);
        canvas.FillRect(plat::Rect(xp, bottom - run.LineHeight, xp + 1, bottom));
        canvas.SetBrush(saved);
    }

    plat::TPoint p;
    plat::GetCurrentPositionEx(canvas, p);
    xp = p.X;
}

bool TSection::InSelection(int32_t p, int32_t& count) const
{
    const TDocState* doc = Document;
    count = Unbounded;
    if (!doc || doc->IsPrintCopy)
        return false;
    const int64_t s = int64_t{doc->SelStart} - FirstPos, e = int64_t{doc->SelEnd} - FirstPos;
    if (e < s)
        return false;
    if (p >= s && p < e) {
        count = Clamp32000(e - p);
        return true;
    }
    if (p < s) {
        count = Clamp32000(s - p);
        return false;
    }
    // An empty selection here: the dummy caret needs a piece that starts at it.
    if (p == s && doc->ShowDummyCaret)
        count = CharClass(p) == LeadByte ? 2 : 1;
    return false;
}

void TSection::CopySelectedText()
{
    if (!Document || !Document->SelSink || !Lines)
        return;
    ClipBuffer& sink = *Document->SelSink;
    const int64_t s = int64_t{Document->SelStart} - FirstPos, e = int64_t{Document->SelEnd} - FirstPos;
    for (int i = 0; i < Lines->Count(); ++i) {
        const LineRec& line = *Lines->Items(i);
        const int32_t d = line.TextStart, n = line.CharCount;
        // A line that only clears floats holds no text; nor does one that the selection does not reach into.
        if (n == 0 || d >= e || d + n <= s)
            continue;
        const auto from = static_cast<int32_t>(std::max<int64_t>(0, s - d));
        const auto to = static_cast<int32_t>(std::min<int64_t>(n, e - d));
        if (from == 0 && line.Indent >= 35) {
            // Three blanks for every full 35 pixels of indent stand in for it.
            const std::string blanks(static_cast<size_t>(3 * (line.Indent / 35)), ' ');
            sink.Put(blanks.data(), static_cast<int>(blanks.size()));
        }
        // Each font run's text is decoded from its own code page.
        for (int32_t pos = d + from; pos < d + to;) {
            int index;
            const TFontObj* run = Fonts->FontObjAt(pos, index);
            const int32_t piece = std::min(d + to - pos, Fonts->CharsToNextFont(pos, PosCount));
            sink.SetCodePage(run->TheFont->CodePage());
            sink.Put(TextChars + pos, piece);
            pos += piece;
        }
        if (to == n)
            PutLine(sink, nullptr, 0);
    }
}

LinkHits TSection::LinkAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, TUrlTarget*& urlTarget,
                               TFormControlObj*& formControl, std::string& title)
{
    if (!Document)
        return 0;
    TDocState& doc = *Document;
    LinkHits hits = 0;

    // An image under the point: its title and its link, or the link of its map's area.
    if (!Images->Empty()) {
        TImageObj* image = nullptr;
        TMapItem* map = nullptr;
        bool usesMap = false, isMap = false;
        int32_t textPos = 0, dy = 0, dx = 0;
        if (Images->LinkHitTest(x, y, image, map, usesMap, isMap, textPos, dy, dx)) {
            title = image->Title.empty() ? image->Alt : image->Title;
            if (!title.empty())
                hits |= HitTitle;
            doc.HoverImage = image;
            if (image->FormControl) {
                // An image input takes the click itself, and remembers where on the picture it fell.
                formControl = image->FormControl;
                if (auto* input = dynamic_cast<TImageFormControlObj*>(image->FormControl)) {
                    input->HitX = dx;
                    input->HitY = dy;
                }
                hits |= HitFormControl;
            } else if (!usesMap) {
                int index;
                TFontObj* run = Fonts->FontObjAt(textPos, index);
                if (run && !run->UrlTarget.Url.empty()) {
                    auto target = CopyLinkTarget(run->UrlTarget);
                    // A server-side map gets the point inside the image.
                    if (isMap)
                        target->Url += "?" + plat::IntToStr(dx) + "," + plat::IntToStr(dy);
                    urlTarget = target.release();
                    doc.HoverLink = run;
                    hits |= HitLink;
                }
            } else if (std::unique_ptr<TUrlTarget> target; map->HitTest(dx, dy, target)) {
                urlTarget = target.release();
                hits |= HitLink;
            }
            return hits;
        }
    }

    // The text of the line under the point.
    if (!canvas || !Lines)
        return hits;
    for (int i = 0; i < Lines->Count(); ++i) {
        const LineRec& line = *Lines->Items(i);
        if (!(line.TopY < y && y <= line.TopY + line.Height()))
            continue;
        if (x < line.LeftX)
            break;
        int32_t n;
        {
            const Justification justify(*canvas, line);
            n = CountFitting(*canvas, x - line.LeftX, line.TextStart, line.CharCount);
        }
        if (n < line.CharCount && Text[line.TextStart + n] != sc::Object) {
            int index;
            TFontObj* run = Fonts->FontObjAt(line.TextStart + n, index);
            if (!run->UrlTarget.Url.empty()) {
                urlTarget = CopyLinkTarget(run->UrlTarget).release();
                doc.HoverLink = run;
                hits |= HitLink;
            }
            if (!run->Title.empty()) {
                title = run->Title;
                hits |= HitTitle;
            }
        }
        break;
    }
    return hits;
}

bool TSection::ImageAtPoint(int32_t x, int32_t y, TImageObj*& obj, int32_t& ix, int32_t& iy)
{
    return !Images->Empty() && Images->ObjectAtPoint(x, y, iy, ix, obj);
}

int32_t TSection::CaretAtPoint(plat::TCanvas* canvas, int32_t x, int32_t y, int32_t& caretX, int32_t& caretY,
                               int32_t& caretHeight, bool& inText)
{
    if (!canvas || x < PaintX || !Lines)
        return -1;

    // The line whose bottom lies below the point.
    int32_t top = PosY, before = 0;
    const LineRec* hit = nullptr;
    for (int i = 0; i < Lines->Count(); ++i) {
        const LineRec& line = *Lines->Items(i);
        if (top + line.Height() > y) {
            hit = &line;
            break;
        }
        top += line.Height();
        before += line.CharCount;
    }
    if (!hit || x > hit->LeftX + hit->LineWidth)
        return -1;
    const LineRec& line = *hit;

    inText = true;
    caretHeight = line.TextHeight;
    caretY = top + line.GapAbove;
    if (x < line.LeftX) {
        inText = false;
        return FirstPos + before;
    }

    const Justification justify(*canvas, line);
    int32_t n = CountFitting(*canvas, x - line.LeftX, line.TextStart, line.CharCount);
    int32_t width = RunWidth(*canvas, line.TextStart, false, n);
    if (n < line.CharCount) {
        // Past the middle of the character under the point the caret goes behind it.
        const int32_t pos = line.TextStart + n;
        const int32_t len = CharClass(pos) == LeadByte ? 2 : 1;
        const int32_t w = RunWidthLessOverhang(*canvas, pos, len);
        if (width + w / 2 < x - line.LeftX) {
            n += len;
            width += w;
        }
    } else
        inText = false;
    caretX = line.LeftX + width;
    return FirstPos + before + n;
}

int32_t TSection::CountFitting(plat::TCanvas& canvas, int32_t width, int32_t start, int32_t count)
{
    TFitCountCache* cache = Document ? &Document->FitCountCache : nullptr;
    const int32_t pass = Document ? Document->LayoutPass : 0;
    if (cache && cache->Section == this && cache->Start == start && cache->Count == count && cache->Width == width &&
        cache->LayoutPass == pass)
        return std::min(cache->Result, count);

    int32_t used = 0, fitted = 0;
    const int32_t end = std::min(start + count, PosCount);
    for (int32_t pos = start; pos < end;) {
        if (Images->DistanceToNextObject(pos) == 0) {
            // An object counts as one character; floats take no room on the line.
            AlignKind align;
            TFloatingObj* obj;
            int32_t leftSpace, rightSpace;
            const int32_t w = Images->WidthAt(pos, align, obj, leftSpace, rightSpace);
            if (!obj->IsFloat())
                used += w + leftSpace + rightSpace;
            if (used > width)
                break;
            ++fitted;
            ++pos;
            continue;
        }
        if (ToNextControl(*this, pos) == 0) {
            int32_t marginLeft = 0, marginRight = 0;
            used += std::max(0, FormControls->ControlWidthAt(pos, marginLeft, marginRight)) + marginLeft + marginRight;
            if (used > width)
                break;
            ++fitted;
            ++pos;
            continue;
        }
        int32_t overhang;
        canvas.SetFont(*Fonts->FontAt(pos, overhang));
        const int32_t piece = std::min({end - pos, Fonts->CharsToNextFont(pos, PosCount),
                                        Images->DistanceToNextObject(pos), ToNextControl(*this, pos)});
        // Measured in one call, as it is painted, so that justification falls on the same blanks.
        int32_t extent = 0;
        const int32_t fit = FitWithExtent(canvas, pos, piece, width - used, true, extent);
        fitted += fit;
        if (fit < piece)
            break;
        used += extent;
        pos += piece;
    }
    fitted = std::min(fitted, count);

    if (cache)
        *cache = TFitCountCache{this, start, count, width, pass, fitted};
    return fitted;
}

bool TSection::CaretToPoint(plat::TCanvas* canvas, int32_t pos, int32_t& x, int32_t& y)
{
    if (PosCount == 0 || !Lines || pos < FirstPos || int64_t{pos} > int64_t{FirstPos} + PosCount)
        return false;
    const int32_t off = pos - FirstPos;
    int32_t top = PosY, before = 0;
    for (int i = 0; i < Lines->Count(); ++i) {
        const LineRec& line = *Lines->Items(i);
        // The end of the text belongs to the last line.
        if (off < before + line.CharCount || (off == PosCount && i == Lines->Count() - 1)) {
            y = top;
            x = line.LeftX;
            if (canvas) {
                const Justification justify(*canvas, line);
                x += RunWidth(*canvas, line.TextStart, false, off - before);
            }
            return true;
        }
        top += line.Height();
        before += line.CharCount;
    }
    return false;
}

bool TSection::CharAt(int32_t pos, char& ch, TSectionBase*& obj)
{
    if (pos < FirstPos || int64_t{pos} >= int64_t{FirstPos} + PosCount)
        return false;
    ch = Text[static_cast<size_t>(pos - FirstPos)];
    obj = this;
    return true;
}

int32_t TSection::SearchText(int32_t pos, std::string_view subStr, bool matchCase)
{
    if (PosCount == 0 || subStr.empty() || int64_t{pos} >= int64_t{FirstPos} + PosCount)
        return -1;
    const auto from = static_cast<size_t>(std::max<int64_t>(0, int64_t{pos} - FirstPos));
    const std::string_view text(TextChars, static_cast<size_t>(PosCount));

    // Objects (#4), controls (#2) and forced breaks (#8) are compared like any byte, so no match runs across one.
    if (matchCase) {
        const size_t at = text.find(subStr, from);
        return at == std::string_view::npos ? -1 : FirstPos + static_cast<int32_t>(at);
    }

    const std::string_view sub = subStr.substr(0, 255);
    const int codePage = Fonts->Empty() ? 1252 : Fonts->First()->TheFont->CodePage();
    const std::string first(sub.substr(0, 1));
    const char lower = plat::AnsiLowerCase(first, codePage)[0], upper = plat::AnsiUpperCase(first, codePage)[0];
    for (size_t at = ScanEither(text, from, lower, upper); at != std::string_view::npos;
         at = ScanEither(text, at + 1, lower, upper)) {
        if (text.size() - at < sub.size())
            break;
        if (plat::AnsiCompareText(text.substr(at, sub.size()), sub, codePage) == 0)
            return FirstPos + static_cast<int32_t>(at);
    }
    return -1;
}

int32_t TSection::DocToSourcePos(int32_t pos)
{
    if (PosCount == 0 || !IndexRuns || int64_t{pos} >= int64_t{FirstPos} + PosCount)
        return -1;
    const int64_t off = int64_t{pos} - FirstPos;
    for (int i = IndexRuns->Count() - 1; i >= 0; --i) {
        const IndexObj& run = *IndexRuns->Items(i);
        if (run.DocPos <= off)
            return plat::ClampToInt(run.SourceIndex + (off - run.DocPos));
    }
    return -1;
}

int32_t TSection::SourceToDocPos(int32_t sourceIndex, bool atEnd)
{
    if (!IndexRuns || IndexRuns->Empty() || PosCount == 0)
        return -1;
    const int runs = IndexRuns->Count();
    const IndexObj& firstRun = *IndexRuns->First();
    const IndexObj& lastRun = *IndexRuns->Last();
    const int64_t lastIndex = int64_t{PosCount} + lastRun.SourceIndex - lastRun.DocPos - 1;

    if (atEnd) {
        if (sourceIndex < firstRun.SourceIndex)
            return -1;
        if (sourceIndex > lastIndex)
            return FirstPos + PosCount - 1;
    } else {
        if (sourceIndex > lastIndex)
            return -1;
        if (sourceIndex <= firstRun.SourceIndex)
            return FirstPos;
    }

    // The last run that starts at or before the index: inside it the index maps straight; in the gap behind it
    // (markup between texts) to the nearest text on the side asked for.
    int j = 0;
    while (j + 1 < runs && IndexRuns->Items(j + 1)->SourceIndex <= sourceIndex)
        ++j;
    const IndexObj& run = *IndexRuns->Items(j);
    const int32_t runEnd = j + 1 < runs ? IndexRuns->Items(j + 1)->DocPos : PosCount; // exclusive, as DocPos
    const int64_t inside = int64_t{sourceIndex} - run.SourceIndex;
    if (inside < runEnd - run.DocPos)
        return FirstPos + run.DocPos + static_cast<int32_t>(inside);
    if (atEnd)
        return FirstPos + runEnd - 1;
    return FirstPos + runEnd;
}

} // namespace html
