#pragma once
// A one-line text input (TYPE text or password) of a form.
#include "html/forms/form_control.h"

#include <string>

namespace plat {
class TEdit;
}

namespace html {

class TEditFormControlObj : public TFormControlObj
{
public:
    // Sizes in characters beyond this count as this many.
    static constexpr int32_t MaxEditSize = 1000;

    TEditFormControlObj(TDocState& document, TProperties& properties, const std::string& typeText,
                        TAttributeList& attributes, int32_t pos);

    void CheckChanged() override;
    void SaveValue() override;
    void RevertValue() override;
    bool NameValueAt(int index, std::string& s) override;
    void SetValue(int index, const std::string& s) override;
    void SetSize(plat::TCanvas& canvas) override;
    TControlPicture Picture() const override;

    std::string SavedText;
    int32_t EditSize = 15; // the width in characters
    plat::TEdit* Edit;     // the window
};

} // namespace html
