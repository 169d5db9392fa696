#include "html/forms/edit_control.h"

#include "html/forms/control_picture.h"
#include "html/support/attributes.h"
#include "platform/core/strings.h"
#include "platform/gui/canvas.h"
#include "platform/gui/form_controls.h"

#include <algorithm>

namespace html {

namespace {

// SIZE as a number of characters. A value the lexer could not read as a positive number may still be written as
// "width, height" with a blank: then the part before the first blank or comma counts, 20 when that is no number.
int32_t EditSizeFromAttribute(const TAttribute& a, int32_t current)
{
    if (a.NumValue > 0)
        return a.NumValue;
    const int blank = plat::Pos(" ", a.TextValue);
    const int comma = plat::Pos(",", a.TextValue);
    if (blank > 0 && comma > 0) {
        const int first = std::min(blank, comma);
        if (first > 1)
            return plat::StrToIntDef(plat::Copy(a.TextValue, 1, first - 1), 20);
    }
    return current;
}

} // namespace

TEditFormControlObj::TEditFormControlObj(TDocState& document, TProperties& properties, const std::string& typeText,
                                         TAttributeList& attributes, int32_t pos)
    : TTextValueFormControlObj(document, attributes, pos)
{
    int maxLength = 0;
    for (int i = 0; i < attributes.Count(); ++i) {
        const TAttribute& a = *attributes.Items(i);
        if (a.Symbol == SizeSy)
            EditSize = EditSizeFromAttribute(a, EditSize);
        else if (a.Symbol == MaxLengthSy)
            maxLength = a.NumValue;
    }
    // No size below nothing, and none so wide that a width computed from it could overflow.
    EditSize = std::clamp(EditSize, 0, MaxEditSize);

    auto edit = std::make_unique<plat::TEdit>();
    TextWindow = edit.get();
    edit->SetBounds(0, 0, 120, 20);
    edit->SetText(ValueText);
    AdoptWindow(std::move(edit));
    TakeStyleFont(properties);
    TextWindow->SetMaxLength(maxLength);
    if (typeText == "password")
        TextWindow->SetPasswordChar('*');
    TakeEnterKey();
}

void TEditFormControlObj::RevertValue()
{
    TextWindow->SetText(ValueText);
}

bool TEditFormControlObj::NameValueAt(int index, std::string& s)
{
    if (index != 0)
        return false;
    s = NameText + "=" + TextWindow->Text();
    return true;
}

void TEditFormControlObj::SetSize(plat::TCanvas& canvas)
{
    canvas.SetFont(TextWindow->Font());
    if (StyleHeight >= MinStyleSize)
        TextWindow->SetHeight(std::max(TextWindow->Height(), StyleHeight));
    TextWindow->SetWidth(StyleWidth >= MinStyleSize ? StyleWidth : canvas.TextWidth("0") * EditSize + 5);
}

TControlPicture TEditFormControlObj::Picture() const
{
    TControlPicture picture = TFormControlObj::Picture();
    picture.Kind = TControlPicture::Edit;
    // A password prints as stars, as the window shows it.
    picture.Text = TextWindow->PasswordChar() ? std::string(TextWindow->Text().size(), '*') : TextWindow->Text();
    return picture;
}

} // namespace html
