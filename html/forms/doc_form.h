#pragma once
// A FORM of the document: its controls in document order, radio groups kept exclusive and walked with the arrow
// keys, reset, the name=value pairs it submits to the viewer, and the values it restores from the history.
#include "html/support/free_list.h"
#include "platform/gui/keys.h"

#include <memory>
#include <string>

namespace plat {
class TCanvas;
class TComponent;
class TStringList;
class TStrings;
} // namespace plat

namespace html {

struct TDocState;
class TAttributeList;
class TFormControlObj;
class TRadioButtonFormControlObj;

class TDocForm
{
public:
    // METHOD keeps at most this many characters.
    static constexpr size_t MethodMax = 4;

    // A new form owned by the document's Forms, from the FORM's attributes (nullptr for an implicit form).
    static TDocForm& Create(TDocState& document, const TAttributeList* attributes);
    TDocForm(TDocState& document, const TAttributeList* attributes);
    ~TDocForm();
    TDocForm(const TDocForm&) = delete;
    TDocForm& operator=(const TDocForm&) = delete;

    // Takes the control over; hidden inputs do not count as visible.
    void AddControl(std::unique_ptr<TFormControlObj> control);
    // Unchecks the radios of the clicked one's group: names compare without regard to case.
    void UncheckOtherRadios(TRadioButtonFormControlObj& radio);
    // Key handler of radio buttons and check boxes: arrows walk a radio group, the rest go to the viewer.
    void HandleArrowKeys(plat::TComponent* sender, int& key, plat::TShiftState shift);
    // Key-press handler of edits and text areas: Enter in an edit submits the form and is swallowed.
    void HandleEnterKey(plat::TComponent* sender, char& key);
    void ResetAll();
    // Every non-empty name=value pair of the controls in order; the caller owns the list.
    std::unique_ptr<plat::TStringList> CollectNameValues();
    // Hands the pairs (and extra, the pressed button's own pair, when not empty) to the document's submit event.
    void Submit(const std::string& extra);
    // Values as CollectNameValues gave them: each control is cleared and takes the values of its name in order.
    void RestoreNameValues(const plat::TStrings& values);
    void SetControlSizes(plat::TCanvas& canvas);

    TDocState* Document;
    std::string Method = "Get";
    std::string Action, Target, EncType;
    TFreeList<TFormControlObj> Controls;
    int VisibleCount = 0;

private:
    void AddNameValues(plat::TStringList& list);
};

} // namespace html
