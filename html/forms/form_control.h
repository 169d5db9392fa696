#pragma once
// The object behind every INPUT, SELECT and TEXTAREA of a document: a named position that the text places like a
// large character and that owns one window control on the viewer's paint panel. Its kinds differ in the window
// they make, the values they give to their form, and the picture they print.
#include "html/doc/id_names.h"
#include "html/style/style_props.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace plat {
class TCanvas;
class TComponent;
class TWinControl;
} // namespace plat

namespace html {

struct TDocState;
class TAttributeList;
class TDocForm;
class TProperties;
struct TControlPicture;

class TFormControlObj : public TIDObject
{
public:
    // Vertical alignments a control can take.
    static constexpr html::AlignKind AlignTop = 1, AlignMiddle = 2, AlignBaseline = 3, AlignBottom = 4;
    // Style widths and heights below this are too small for a control and leave the computed size.
    static constexpr int32_t MinStyleSize = 10;

    // Joins the open form of the parse (opening one when there is none) and the document's control list, and takes
    // the attributes every control shares. The form takes the control over: see AddFormControl.
    TFormControlObj(TDocState& document, TAttributeList& attributes, int32_t pos);
    // The window leaves the paint panel and goes; the control leaves the document's lists.
    ~TFormControlObj() override;
    TFormControlObj(const TFormControlObj&) = delete;
    TFormControlObj& operator=(const TFormControlObj&) = delete;

    int32_t PositionY() override { return TopY; }
    // The window that takes the focus; nullptr for hidden inputs.
    virtual plat::TWinControl* WindowControl() { return WinCtl.get(); }
    // Raises the document's change event when the value differs from the one SaveValue kept.
    virtual void CheckChanged() {}
    virtual void SaveValue() {}
    // Margins, size and vertical alignment from the element's style.
    virtual void ApplyStyle(TProperties& properties);
    // A picture of the control at x, y on a printed page.
    virtual void PrintPaint(plat::TCanvas& canvas, int32_t x, int32_t y);
    // Back to the value the page gave.
    virtual void RevertValue() {}
    // The index-th name=value pair for a submission; false past the last one. An empty pair adds nothing.
    virtual bool NameValueAt(int index, std::string& s);
    // Restores the index-th saved value of the control's name.
    virtual void SetValue(int /*index*/, const std::string& /*s*/) {}
    virtual void ClearValue() {}
    // Sizes the window for the canvas, which first takes the window's font.
    virtual void SetSize(plat::TCanvas& /*canvas*/) {}

    // The size the text layout reserves: the window's, or the one a print copy keeps.
    virtual int32_t ControlWidth() const;
    virtual int32_t ControlHeight() const;
    // What printing shows of the control, taken from its window now; Empty for a control that prints nothing.
    virtual TControlPicture Picture() const;
    // A copy for a print copy of the document: no window, only what its layout and printing need, taken now.
    std::unique_ptr<TFormControlObj> CreatePrintCopy(TDocState& copyDocument) const;

    // Focus arriving at and leaving the window, and clicks on it.
    void HandleEnter(plat::TComponent* sender);
    void HandleExit(plat::TComponent* sender);
    void HandleClick(plat::TComponent* sender);

    int32_t TopY = 0; // document Y, set by the text layout
    bool HasFocus = false;
    int32_t CharPos; // position in the text section
    TDocState* Document;
    TDocForm* OwnerForm = nullptr;
    std::string ValueText, NameText, IdText;
    html::AlignKind AlignKind = AlignBottom;
    int32_t MarginLeft = 0, MarginRight = 0;
    int32_t StyleHeight = 0, StyleWidth = 0; // 0: not given
    std::unique_ptr<plat::TWinControl> WinCtl;
    bool Placed = false; // the last paint placed the window
    std::string OnClickText, OnFocusText, OnBlurText, OnChangeText;

protected:
    // For print copies, which stand in no form and no list.
    explicit TFormControlObj(TDocState& document);

    // Puts a new window on the paint panel, out of sight until a paint places it, and gives the focus handlers and
    // the click handler to it or to focusTarget, the child of it that takes the focus; the control owns it.
    void AdoptWindow(std::unique_ptr<plat::TWinControl> window, plat::TWinControl* focusTarget = nullptr);
    // The style's font for the window.
    void TakeStyleFont(TProperties& properties);
    // The document's viewer as the sender of events.
    void* Sender() const;
    // The document's change event for this control, when it is assigned.
    void RaiseChange() const;
    // The picture of this control printed with the document's colours.
    void PrintPicture(plat::TCanvas& canvas, int32_t x, int32_t y, const TControlPicture& picture) const;

private:
    bool named_ = false; // registered in the document's name list
};

// A hidden input: only a pair for the submission.
class THiddenFormControlObj : public TFormControlObj
{
public:
    using TFormControlObj::TFormControlObj;
    bool NameValueAt(int index, std::string& s) override;
    void SetValue(int index, const std::string& s) override;
};

// Makes a control of kind T and gives it to its form, which owns its controls; answers the control.
template <class T, class... Args> T& AddFormControl(Args&&... args);

} // namespace html

#include "html/forms/doc_form.h"

namespace html {

template <class T, class... Args> T& AddFormControl(Args&&... args)
{
    auto control = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *control;
    result.OwnerForm->AddControl(std::move(control));
    return result;
}

} // namespace html
