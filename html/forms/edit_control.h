#pragma once
// A one-line text input (TYPE text or password) of a form.
#include "html/forms/text_value_control.h"
#include "platform/gui/form_controls.h"

#include <string>

namespace html {

class TEditFormControlObj : public TTextValueFormControlObj<plat::TEdit>
{
public:
    // Sizes in characters beyond this count as this many.
    static constexpr int32_t MaxEditSize = 1000;

    TEditFormControlObj(TDocState& document, TProperties& properties, const std::string& typeText,
                        TAttributeList& attributes, int32_t pos);

    void RevertValue() override;
    bool NameValueAt(int index, std::string& s) override;
    void SetSize(plat::TCanvas& canvas) override;
    TControlPicture Picture() const override;

    // The window.
    plat::TEdit* Edit() const { return TextWindow; }

    int32_t EditSize = 15; // the width in characters
};

} // namespace html
