/*
 * Turns the controls of one form into name=value pairs and back, and routes the keys pressed in
 * them. Parsing creates the form inside the document's Forms, and controls are then added in
 * document order, which fixes the order of radio walking, submitted pairs and restored values.
 * Submitting and collecting share AddNameValues, so the history holds the pairs a submission would
 * send, without the pressed button's own. RestoreNameValues is the inverse and matches pairs to
 * controls by name.
 */
#include "html/forms/doc_form.h"

#include "html/doc/document_owner.h"
#include "html/doc/document_state.h"
#include "html/forms/check_controls.h"
#include "html/forms/form_control.h"
#include "html/support/attributes.h"
#include "platform/core/codepage.h"
#include "platform/core/stringlist.h"
#include "platform/gui/form_controls.h"

#include <algorithm>
#include <vector>

namespace html {

TDocForm& TDocForm::Create(TDocState& document, const TAttributeList* attributes)
{
    auto form = std::make_unique<TDocForm>(document, attributes);
    // Taken before the move below, which leaves form null.
    TDocForm& result = *form;
    if (!document.Forms)
        document.Forms = std::make_unique<TFreeList<TDocForm>>();
    document.Forms->Add(std::move(form));
    return result;
}

TDocForm::TDocForm(TDocState& document, const TAttributeList* attributes) : Document(&document)
{
    if (!attributes)
        return;
    for (int i = 0; i < attributes->Count(); ++i) {
        const TAttribute& a = *attributes->Items(i);
        switch (a.Symbol) {
        case MethodSy:
            // Cut to MethodMax characters: "post" stays whole, "delete" would become "dele".
            // Without the attribute the default "Get" stands.
            Method = a.TextValue.substr(0, MethodMax);
            break;
        case ActionSy:
            Action = a.TextValue;
            break;
        case TargetSy:
            Target = a.TextValue;
            break;
        case EncTypeSy:
            EncType = a.TextValue;
            break;
        default:
            break;
        }
    }
}

// Defined here because the header only forward-declares TFormControlObj, whose complete type is
// needed to destroy the controls.
TDocForm::~TDocForm() = default;

void TDocForm::AddControl(std::unique_ptr<TFormControlObj> control)
{
    // The type is tested before the move, since control is null afterwards.
    if (!dynamic_cast<THiddenFormControlObj*>(control.get()))
        ++VisibleCount;
    Controls.Add(std::move(control));
}

void TDocForm::UncheckOtherRadios(TRadioButtonFormControlObj& radio)
{
    // Radios without a name form no group; otherwise clicking one would uncheck every other
    // unnamed radio of the form.
    if (radio.NameText.empty())
        return;
    for (int i = 0; i < Controls.Count(); ++i) {
        auto* other = dynamic_cast<TRadioButtonFormControlObj*>(Controls[i]);
        if (other && other != &radio && plat::AnsiSameText(other->NameText, radio.NameText)) {
            other->SetChecked(false);
            other->CheckChanged();
        }
    }
}

void TDocForm::HandleArrowKeys(plat::TComponent* sender, int& key, plat::TShiftState shift)
{
    // Arrows walk the radio group of the sender in form order and stop at its ends.
    auto* button = dynamic_cast<TFormRadioButton*>(sender);
    // The range test relies on the arrow codes being consecutive: left, up, right, down.
    if (button && key >= plat::VK_LEFT && key <= plat::VK_DOWN) {
        std::vector<TFormRadioButton*> group;
        for (int i = 0; i < Controls.Count(); ++i) {
            auto* radio = dynamic_cast<TRadioButtonFormControlObj*>(Controls[i]);
            if (radio && plat::AnsiSameText(radio->NameText, button->GroupName))
                group.push_back(radio->Button);
        }
        const auto at = std::find(group.begin(), group.end(), button);
        if (at == group.end())
            return;
        // In a group of three with the second focused, Left or Up focuses the first and Right or
        // Down the third; from the third, Right does nothing. The arrow does not reach the viewer
        // in either case.
        const bool back = key == plat::VK_LEFT || key == plat::VK_UP;
        if (back && at != group.begin())
            (*(at - 1))->SetFocus();
        else if (!back && at + 1 != group.end())
            (*(at + 1))->SetFocus();
        return;
    }
    // Scrolling keys work while a check box or radio button has the focus.
    if (Document->Viewer)
        Document->Viewer->ViewerKeyDown(key, shift);
}

void TDocForm::HandleEnterKey(plat::TComponent* sender, char& key)
{
    // In a text area Enter breaks the line.
    if (key == '\r' && dynamic_cast<plat::TEdit*>(sender)) {
        Submit("");
        key = 0;
    }
}

void TDocForm::ResetAll()
{
    for (int i = 0; i < Controls.Count(); ++i)
        Controls[i]->RevertValue();
}

void TDocForm::AddNameValues(plat::TStringList& list)
{
    for (int i = 0; i < Controls.Count(); ++i) {
        TFormControlObj& control = *Controls[i];
        std::string s;
        // Indexes run from 0 until the control answers false, so an override must do so
        // eventually. Clearing s keeps a pair from being added again when the control leaves s
        // untouched.
        for (int index = 0; control.NameValueAt(index, s); ++index) {
            if (!s.empty())
                list.Add(s);
            s.clear();
        }
    }
}

std::unique_ptr<plat::TStringList> TDocForm::CollectNameValues()
{
    auto list = std::make_unique<plat::TStringList>();
    AddNameValues(*list);
    return list;
}

void TDocForm::Submit(const std::string& extra)
{
    // The viewer sets the callback only while a host listens for submissions.
    if (!Document->OnSubmit)
        return;
    auto results = std::make_unique<plat::TStringList>();
    AddNameValues(*results);
    if (!extra.empty())
        results->Add(extra);
    // The list belongs to this submission only; the handler may keep a copy of what it needs.
    Document->OnSubmit(SenderOf(Document->Viewer), Action, Target, EncType, Method, results.get());
}

void TDocForm::RestoreNameValues(const plat::TStrings& values)
{
    for (int i = 0; i < Controls.Count(); ++i) {
        TFormControlObj& control = *Controls[i];
        // Cleared first, so a control whose name has no saved pair does not keep its present
        // value.
        control.ClearValue();
        int n = 0;
        for (int k = 0; k < values.Count(); ++k) {
            const std::string& s = values[k];
            // Only the first equals sign separates, so "q=x=y" restores "x=y" to q.
            const size_t eq = s.find('=');
            if (eq == std::string::npos)
                continue;
            if (plat::AnsiSameText(std::string_view(s).substr(0, eq), control.NameText))
                control.SetValue(n++, s.substr(eq + 1));
        }
    }
}

void TDocForm::SetControlSizes(plat::TCanvas& canvas)
{
    for (int i = 0; i < Controls.Count(); ++i)
        Controls[i]->SetSize(canvas);
}

} // namespace html
