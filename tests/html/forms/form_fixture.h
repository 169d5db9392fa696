#pragma once
// A document with a viewer, a shown paint panel and an open parse, on which tests make form controls by hand as
// the tree builder would, and which records what the controls tell the document and the viewer.
#include "gui/control_recorder.h"
#include "html/style/style_fixture.h"
#include "html/support/attribute_lists.h"

#include "html/doc/build_state.h"
#include "html/doc/document_owner.h"
#include "html/doc/document_state.h"
#include "html/doc/id_names.h"
#include "html/forms/button_control.h"
#include "html/forms/check_controls.h"
#include "html/forms/doc_form.h"
#include "html/forms/edit_control.h"
#include "html/forms/form_control.h"
#include "html/forms/image_control.h"
#include "html/forms/list_controls.h"
#include "html/forms/text_area_control.h"
#include "html/view/paint_panel.h"
#include "platform/core/stringlist.h"

#include <ostream>
#include <string>
#include <vector>

namespace forms_test {

using testing_support::AttributeList;
using testing_support::AttrSpec;

// The viewer: keys that the controls pass on.
class RecordingViewer : public html::TDocumentOwner
{
public:
    void ViewerKeyDown(int& key, plat::TShiftState) override { keys.push_back(key); }
    std::vector<int> keys;
};

struct Submission
{
    html::TSender sender;
    std::string action, target, encType, method;
    std::vector<std::string> pairs;
};

// One event the document raised for a control: its kind ("click", "focus", "blur", "change", "enter"), the
// control and the attribute text.
struct ControlEvent
{
    std::string kind;
    void* control;
    std::string text;
    friend bool operator==(const ControlEvent&, const ControlEvent&) = default;
    friend void PrintTo(const ControlEvent& e, std::ostream* os) { *os << e.kind << " " << e.control << " " << e.text; }
};

class FormDoc : public html::TDocState
{
public:
    FormDoc()
    {
        Forms = std::make_unique<html::TFreeList<html::TDocForm>>();
        FormControlList = std::make_unique<html::TPointerList<html::TFormControlObj>>();
        IDNameList = html::MakeOwned<html::TIDNameList>(nullptr);
        Viewer = &viewer;
        panel.SetParent(&host.control);
        panel.SetBounds(0, 0, 300, 200);
        PaintPanel = &panel;
        BuildState = &build;
        OnSubmit = [this](html::TSender sender, const std::string& action, const std::string& target,
                          const std::string& encType, const std::string& method, plat::TStringList* results) {
            Submission s{sender, action, target, encType, method, {}};
            for (int i = 0; i < results->Count(); ++i)
                s.pairs.push_back((*results)[i]);
            submissions.push_back(std::move(s));
        };
        auto record = [this](const char* kind) {
            return [this, kind](html::TSender, void* obj, const std::string& text) {
                events.push_back({kind, obj, text});
            };
        };
        OnObjectClick = record("click");
        OnObjectFocus = record("focus");
        OnObjectBlur = record("blur");
        OnObjectChange = record("change");
        OnControlEnter = [this](void* control) { events.push_back({"enter", control, ""}); };
    }
    // As the document root: the forms and their controls go before the lists they stand in.
    ~FormDoc() override
    {
        Forms.reset();
        panel.SetParent(nullptr);
    }

    void HideUnplacedControls() override { ++hideCalls; }

    // A FORM element opens; its end closes it.
    html::TDocForm& OpenForm(const std::vector<AttrSpec>& attributes)
    {
        auto list = AttributeList(attributes);
        build.PendingForm = &html::TDocForm::Create(*this, list.get());
        return *build.PendingForm;
    }
    void CloseForm() { build.PendingForm = nullptr; }

    // The style of the element: the document's default font unless declarations say otherwise.
    using Declarations = std::vector<std::pair<std::string, std::string>>;
    html::TProperties& Style(const Declarations& declarations = {})
    {
        auto inlineStyle = std::make_shared<html::TProperties>();
        for (const auto& [name, value] : declarations)
            inlineStyle->SetByName(name, value);
        return styles.Push("input", {}, {}, {}, {}, std::move(inlineStyle));
    }

    // Controls as the text section makes them, at character position pos.
    html::TEditFormControlObj& Edit(const std::vector<AttrSpec>& attributes, const std::string& type = "text",
                                    int pos = 0)
    {
        auto list = AttributeList(attributes);
        return html::AddFormControl<html::TEditFormControlObj>(*this, Style(), type, *list, pos);
    }
    html::TButtonFormControlObj& Button(const std::vector<AttrSpec>& attributes, const std::string& type, int pos = 0)
    {
        auto list = AttributeList(attributes);
        return html::AddFormControl<html::TButtonFormControlObj>(*this, Style(), type, *list, pos);
    }
    html::TCheckBoxFormControlObj& CheckBox(const std::vector<AttrSpec>& attributes, int pos = 0)
    {
        auto list = AttributeList(attributes);
        return html::AddFormControl<html::TCheckBoxFormControlObj>(*this, *list, pos);
    }
    html::TRadioButtonFormControlObj& Radio(const std::vector<AttrSpec>& attributes, int pos = 0)
    {
        auto list = AttributeList(attributes);
        return html::AddFormControl<html::TRadioButtonFormControlObj>(*this, nullptr, *list, pos);
    }
    html::THiddenFormControlObj& Hidden(const std::vector<AttrSpec>& attributes, int pos = 0)
    {
        auto list = AttributeList(attributes);
        return html::AddFormControl<html::THiddenFormControlObj>(*this, *list, pos);
    }
    html::TImageFormControlObj& Image(const std::vector<AttrSpec>& attributes, int pos = 0)
    {
        auto list = AttributeList(attributes);
        return html::AddFormControl<html::TImageFormControlObj>(*this, *list, pos);
    }
    // A SELECT with its OPTIONs (text, value, selected), filled and reverted as at the end of the element.
    struct Option
    {
        std::string text, value;
        bool selected = false;
    };
    template <class Kind>
    Kind& Select(const std::vector<AttrSpec>& attributes, const std::vector<Option>& options, int pos = 0)
    {
        auto list = AttributeList(attributes);
        Kind& control = html::AddFormControl<Kind>(*this, Style(), *list, pos);
        for (const Option& o : options)
            control.AddOption(o.text, o.value, o.selected);
        control.RevertValue();
        return control;
    }
    html::TTextAreaFormControlObj& TextArea(const std::vector<AttrSpec>& attributes, const std::string& text,
                                            int pos = 0)
    {
        auto list = AttributeList(attributes);
        auto& control = html::AddFormControl<html::TTextAreaFormControlObj>(*this, Style(), *list, pos);
        control.AddText(text);
        control.RevertValue();
        return control;
    }

    // The pairs the form would submit now.
    static std::vector<std::string> Pairs(html::TDocForm& form)
    {
        const std::unique_ptr<plat::TStringList> list = form.CollectNameValues();
        std::vector<std::string> pairs;
        for (int i = 0; i < list->Count(); ++i)
            pairs.push_back((*list)[i]);
        return pairs;
    }

    style_test::StyleDoc styles; // fixed metrics: every byte 8 pixels wide; inputs in 10 points, 13 + 3 high
    testing_support::ShownHost host;
    html::TPaintPanel panel;
    RecordingViewer viewer;
    html::TBuildState build;
    std::vector<Submission> submissions;
    std::vector<ControlEvent> events;
    int hideCalls = 0;
};

} // namespace forms_test
