/*
 * Makes the window of a push button, picks its kind and caption from the element, and turns a
 * click into a reset or a submit of the owning form. SetSize measures with the window's own font,
 * so the constructor has to run TakeStyleFont first.
 */
#include "html/forms/button_control.h"

#include "html/forms/control_picture.h"
#include "platform/gui/canvas.h"
#include "platform/gui/form_controls.h"

#include <algorithm>

namespace html {

TButtonFormControlObj::TButtonFormControlObj(TDocState& document, TProperties& properties, const std::string& typeText,
                                             TAttributeList& attributes, int32_t pos)
    : TFormControlObj(document, attributes, pos)
{
    ButtonKind = typeText == "submit" ? Submit : typeText == "reset" ? Reset : Plain;
    auto button = std::make_unique<plat::TButton>();
    Button = button.get();
    static constexpr const char* DefaultCaptions[] = {"Submit", "Reset", "Button"};
    // The default is caption only: ValueText stays empty, so a submit button named "go" without a
    // value sends "go=", not "go=Submit".
    button->SetCaption(ValueText.empty() ? DefaultCaptions[ButtonKind] : ValueText);
    AdoptWindow(std::move(button));
    TakeStyleFont(properties);
    Button->OnClick = [this](plat::TComponent* sender) { HandleButtonClick(sender); };
}

void TButtonFormControlObj::HandleButtonClick(plat::TComponent* sender)
{
    HandleClick(sender);
    switch (ButtonKind) {
    case Reset:
        OwnerForm->ResetAll();
        break;
    case Submit:
        OwnerForm->Submit(NameText.empty() ? std::string() : NameText + "=" + ValueText);
        break;
    case Plain:
        break;
    }
}

void TButtonFormControlObj::SetSize(plat::TCanvas& canvas)
{
    canvas.SetFont(Button->Font());
    const int textHeight = canvas.TextHeight("A");
    // A style height must also hold a line of text: with text 16 high, a style height of 12 is
    // dropped and the button gets 16 + 8 = 24.
    Button->SetHeight(StyleHeight >= MinStyleSize && StyleHeight >= textHeight ? StyleHeight : textHeight + 8);
    Button->SetWidth(StyleWidth >= MinStyleSize ? StyleWidth : canvas.TextWidth(Button->Caption()) + 20);
}

TControlPicture TButtonFormControlObj::Picture() const
{
    TControlPicture picture = TFormControlObj::Picture();
    picture.Kind = TControlPicture::Button;
    picture.Text = Button->Caption();
    return picture;
}

} // namespace html
