#pragma once
// A TEXTAREA of a form: a memo filled with the element's text.
#include "html/forms/text_value_control.h"
#include "platform/gui/form_controls.h"

#include <cstdint>
#include <string>

namespace html {

class TTextAreaFormControlObj : public TTextValueFormControlObj<plat::TMemo>
{
public:
    enum TWrapKind : uint8_t { WrapOff, WrapSoft, WrapHard };
    // ROWS and COLS beyond this count as this many.
    static constexpr int32_t MaxRowsOrCols = 1000;

    TTextAreaFormControlObj(TDocState& document, TProperties& properties, TAttributeList& attributes, int32_t pos);

    // Called by the tree builder with the element's text.
    void AddText(const std::string& s) { InitText += s; }

    void RevertValue() override;
    // With hard wrap the lines as the memo shows them, joined by CR LF.
    bool NameValueAt(int index, std::string& s) override;
    void SetSize(plat::TCanvas& canvas) override;
    TControlPicture Picture() const override;

    // The window.
    plat::TMemo* Memo() const { return TextWindow; }

    TWrapKind WrapKind = WrapSoft;
    int32_t Rows = 5, Cols = 30;
    std::string InitText;
};

} // namespace html
