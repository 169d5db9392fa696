/*
 * Builds the windows of check boxes and radio buttons and ties their events to the owning form.
 * Both constructors run in the same order: the base reads the attributes, the window is made and
 * checked, AdoptWindow takes it, and TakeArrowKeys comes last because it needs CheckWindow set.
 */
#include "html/forms/check_controls.h"

#include "html/support/attributes.h"
#include "platform/gui/panels.h"

namespace html {

namespace {

bool HasAttribute(const TAttributeList& attributes, THtmlSymbol symbol)
{
    TAttribute* a;
    return attributes.FindSymbol(symbol, a);
}

} // namespace

template <class Box, TControlPicture::TKind PictureKind>
TCheckedFormControlObj<Box, PictureKind>::TCheckedFormControlObj(TDocState& document, TAttributeList& attributes,
                                                                 int32_t pos)
    : TFormControlObj(document, attributes, pos)
{
    AlignKind = AlignBaseline;
    InitChecked = HasAttribute(attributes, CheckedSy);
}

template <class Box, TControlPicture::TKind PictureKind> void TCheckedFormControlObj<Box, PictureKind>::TakeArrowKeys()
{
    // The handler keeps a copy of this pointer, so a later change of OwnerForm would not reach it.
    TDocForm* form = OwnerForm;
    CheckWindow->OnKeyDown = [form](plat::TComponent* sender, int& key, plat::TShiftState shift) {
        form->HandleArrowKeys(sender, key, shift);
    };
}

// The template's constructor and TakeArrowKeys are defined in this file only, so a further box
// class needs its own line here to link.
template class TCheckedFormControlObj<TFormCheckBox, TControlPicture::CheckBox>;
template class TCheckedFormControlObj<TFormRadioButton, TControlPicture::RadioButton>;

TCheckBoxFormControlObj::TCheckBoxFormControlObj(TDocState& document, TAttributeList& attributes, int32_t pos)
    : TCheckedFormControlObj(document, attributes, pos)
{
    // Tests the attribute, not the text: an explicit empty VALUE stays empty, while a missing one
    // makes the pair "name=on".
    if (!HasAttribute(attributes, ValueSy))
        ValueText = "on";
    auto box = std::make_unique<TFormCheckBox>();
    CheckWindow = box.get();
    box->SetBounds(0, 0, 13, 13);
    box->SetChecked(InitChecked);
    AdoptWindow(std::move(box));
    TakeArrowKeys();
}

TRadioButtonFormControlObj::TRadioButtonFormControlObj(TDocState& document, TCell* cell, TAttributeList& attributes,
                                                       int32_t pos)
    : TCheckedFormControlObj(document, attributes, pos), Cell(cell)
{
    auto panel = std::make_unique<plat::TPanel>();
    panel->SetBevelOuter(plat::bvNone);
    panel->SetBorderStyle(plat::bsNone);
    panel->SetParentColor(true);
    panel->SetBounds(0, 0, 13, 14);
    auto* button = new TFormRadioButton();
    button->SetParent(panel.get());
    button->SetBounds(0, 0, 13, 14);
    button->GroupName = NameText;
    button->SetChecked(InitChecked);
    Button = CheckWindow = button;
    AdoptWindow(std::move(panel), button);
    // Attached after SetChecked above, so setting the initial state cannot run HandleRadioClick
    // during construction.
    Button->OnClick = [this](plat::TComponent* sender) { HandleRadioClick(sender); };
    TakeArrowKeys();
}

void TRadioButtonFormControlObj::HandleRadioClick(plat::TComponent* sender)
{
    // Comes before HandleClick so that whoever is told of the click finds the group already
    // exclusive.
    OwnerForm->UncheckOtherRadios(*this);
    HandleClick(sender);
}

} // namespace html
