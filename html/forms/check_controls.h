#pragma once
// Check boxes and radio buttons of a form: their windows keep the arrow keys for the form's key handler, and a
// radio button sits alone on a small panel so that only its form keeps its group exclusive.
#include "html/forms/control_picture.h"
#include "html/forms/form_control.h"
#include "platform/core/codepage.h"
#include "platform/gui/form_controls.h"

#include <string>

namespace html {

class TCell;

class TFormCheckBox : public plat::TCheckBox
{
public:
    explicit TFormCheckBox(plat::TComponent* owner = nullptr) : plat::TCheckBox(owner) { SetWantArrows(true); }
};

class TFormRadioButton : public plat::TRadioButton
{
public:
    explicit TFormRadioButton(plat::TComponent* owner = nullptr) : plat::TRadioButton(owner) { SetWantArrows(true); }

    std::string GroupName; // the NAME
};

// The values of a control that is checked or not, on a window of class Box.
template <class Box, TControlPicture::TKind PictureKind> class TCheckedFormControlObj : public TFormControlObj
{
public:
    void CheckChanged() override
    {
        if (Checked() != SavedChecked)
            RaiseChange();
    }
    void SaveValue() override { SavedChecked = Checked(); }
    void RevertValue() override { CheckWindow->SetChecked(InitChecked); }
    // A checked control's pair; an unchecked one answers an empty pair.
    bool NameValueAt(int index, std::string& s) override
    {
        if (index != 0)
            return false;
        s = Checked() ? NameText + "=" + ValueText : std::string();
        return true;
    }
    void SetValue(int, const std::string& s) override
    {
        if (plat::AnsiSameText(s, ValueText))
            CheckWindow->SetChecked(true);
    }
    void ClearValue() override { CheckWindow->SetChecked(false); }
    TControlPicture Picture() const override
    {
        TControlPicture picture = TFormControlObj::Picture();
        picture.Kind = PictureKind;
        picture.Checked = Checked();
        return picture;
    }

    bool Checked() const { return CheckWindow->Checked(); }
    void SetChecked(bool checked) { CheckWindow->SetChecked(checked); }

    bool SavedChecked = false, InitChecked = false;

protected:
    // Both stand on the baseline and start checked when the element says CHECKED.
    TCheckedFormControlObj(TDocState& document, TAttributeList& attributes, int32_t pos);
    // Hands the keys to the form's arrow-key handler.
    void TakeArrowKeys();

    Box* CheckWindow = nullptr;
};

class TCheckBoxFormControlObj : public TCheckedFormControlObj<TFormCheckBox, TControlPicture::CheckBox>
{
public:
    TCheckBoxFormControlObj(TDocState& document, TAttributeList& attributes, int32_t pos);
};

class TRadioButtonFormControlObj : public TCheckedFormControlObj<TFormRadioButton, TControlPicture::RadioButton>
{
public:
    TRadioButtonFormControlObj(TDocState& document, TCell* cell, TAttributeList& attributes, int32_t pos);

    // The button, which takes the focus; the window is its panel.
    plat::TWinControl* WindowControl() override { return Button; }
    // The form unchecks the rest of the group, then the click is told.
    void HandleRadioClick(plat::TComponent* sender);

    TFormRadioButton* Button; // on the panel, which frees it
    TCell* Cell;              // the cell the control stands in
};

} // namespace html
