#pragma once
// What edits and text areas share: their value is the text of their window, and Enter goes to the form.
#include "html/forms/form_control.h"

#include <string>

namespace html {

template <class Window> class TTextValueFormControlObj : public TFormControlObj
{
public:
    void CheckChanged() override
    {
        if (TextWindow->Text() != SavedText)
            RaiseChange();
    }
    void SaveValue() override { SavedText = TextWindow->Text(); }
    void SetValue(int, const std::string& s) override { TextWindow->SetText(s); }

    std::string SavedText;

protected:
    using TFormControlObj::TFormControlObj;
    // Enter submits from an edit; the form decides.
    void TakeEnterKey()
    {
        TDocForm* form = OwnerForm;
        TextWindow->OnKeyPress = [form](plat::TComponent* sender, char& key) { form->HandleEnterKey(sender, key); };
    }

    Window* TextWindow = nullptr;
};

} // namespace html
