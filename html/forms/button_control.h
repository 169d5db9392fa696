#pragma once
// A push button of a form: submit, reset or plain.
#include "html/forms/form_control.h"

#include <cstdint>
#include <string>

namespace plat {
class TButton;
}

namespace html {

class TButtonFormControlObj : public TFormControlObj
{
public:
    enum TButtonKind : uint8_t { Submit, Reset, Plain };

    TButtonFormControlObj(TDocState& document, TProperties& properties, const std::string& typeText,
                          TAttributeList& attributes, int32_t pos);

    void SetSize(plat::TCanvas& canvas) override;
    TControlPicture Picture() const override;
    // The click is told, then the form is reset or submitted with the button's own pair when it has a name.
    void HandleButtonClick(plat::TComponent* sender);

    TButtonKind ButtonKind;
    plat::TButton* Button; // the window
};

} // namespace html
