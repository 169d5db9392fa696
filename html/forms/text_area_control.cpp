/*
 * Presents a memo as a form's text area. The constructor reads the attributes before it makes the
 * memo, because the wrap kind decides scroll bars and word wrapping. AddText only gathers the
 * initial text; RevertValue is what puts it into the window, so it serves the first fill as well
 * as a reset.
 */
#include "html/forms/text_area_control.h"

#include "html/forms/control_picture.h"
#include "html/support/attributes.h"
#include "platform/core/codepage.h"
#include "platform/core/strings.h"
#include "platform/gui/canvas.h"
#include "platform/gui/form_controls.h"

#include <algorithm>

namespace html {

TTextAreaFormControlObj::TTextAreaFormControlObj(TDocState& document, TProperties& properties,
                                                 TAttributeList& attributes, int32_t pos)
    : TTextValueFormControlObj(document, attributes, pos)
{
    for (int i = 0; i < attributes.Count(); ++i) {
        const TAttribute& a = *attributes.Items(i);
        switch (a.Symbol) {
        case RowsSy:
            Rows = std::min(a.NumValue, MaxRowsOrCols);
            break;
        case ColsSy:
            Cols = std::min(a.NumValue, MaxRowsOrCols);
            break;
        case WrapSy:
            // Any value other than "off" or "hard", in either case of letters, means soft wrap.
            WrapKind = plat::AnsiSameText(a.TextValue, "off")    ? WrapOff
                       : plat::AnsiSameText(a.TextValue, "hard") ? WrapHard
                                                                 : WrapSoft;
            break;
        default:
            break;
        }
    }
    auto memo = std::make_unique<plat::TMemo>();
    // The plain pointer must be taken before the move below leaves memo empty; ownership goes to
    // AdoptWindow.
    TextWindow = memo.get();
    memo->SetScrollBars(WrapKind == WrapOff ? plat::ssBoth : plat::ssVertical);
    memo->SetWordWrap(WrapKind != WrapOff);
    AdoptWindow(std::move(memo));
    TakeStyleFont(properties);
    // Needs TextWindow to be set, since it hooks the key handler onto that window.
    TakeEnterKey();
}

void TTextAreaFormControlObj::RevertValue()
{
    TextWindow->SetText(InitText);
    TextWindow->SetSelStart(0);
}

bool TTextAreaFormControlObj::NameValueAt(int index, std::string& s)
{
    if (index != 0)
        return false;
    // Only hard wrap sends the breaks the memo shows; the other kinds send the text as the window
    // holds it.
    if (WrapKind == WrapHard) {
        const std::vector<std::string> lines = TextWindow->DisplayedLines();
        size_t size = NameText.size() + 1;
        // Two more bytes per line leave room for CR LF. Lines "ab" and "cd" count 8, while the
        // joined text takes 6, as no break follows the last line.
        for (const std::string& line : lines)
            size += line.size() + 2;
        s.reserve(size);
        s = NameText + "=";
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                s += "\r\n";
            s += lines[i];
        }
    } else {
        s = NameText + "=" + TextWindow->Text();
    }
    return true;
}

void TTextAreaFormControlObj::SetSize(plat::TCanvas& canvas)
{
    canvas.SetFont(TextWindow->Font());
    if (StyleHeight >= MinStyleSize)
        TextWindow->SetHeight(StyleHeight);
    else
        TextWindow->SetClientHeight(plat::ClampToInt(static_cast<int64_t>(canvas.TextHeight("A")) * Rows + 5));
    // Without a usable style width the columns decide: 30 columns of an "s" 7 pixels wide give 30
    // * 7 + 5 = 215 pixels of client width.
    if (StyleWidth >= MinStyleSize)
        TextWindow->SetWidth(StyleWidth);
    else
        TextWindow->SetClientWidth(plat::ClampToInt(static_cast<int64_t>(canvas.TextWidth("s")) * Cols + 5));
}

TControlPicture TTextAreaFormControlObj::Picture() const
{
    TControlPicture picture = TFormControlObj::Picture();
    picture.Kind = TControlPicture::TextArea;
    picture.Lines = TextWindow->DisplayedLines();
    picture.Rows = Rows;
    return picture;
}

} // namespace html
