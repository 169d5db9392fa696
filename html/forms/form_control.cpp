#include "html/forms/form_control.h"

#include "html/doc/build_state.h"
#include "html/doc/document_owner.h"
#include "html/doc/document_state.h"
#include "html/forms/control_picture.h"
#include "html/support/attributes.h"
#include "html/view/paint_panel.h"
#include "platform/gui/canvas.h"
#include "platform/gui/controls.h"

#include <algorithm>

namespace html {

namespace {

// Windows wait above the panel until the first paint places them.
constexpr int UnplacedTop = -400;
// Where unplaced windows are parked while a control of the document has the focus: off the panel, still shown, so
// that the focus can move to them.
constexpr int ParkedLeft = -4000;

// The form that a control joins: the open one of the parse, or a new one without attributes, which becomes the
// open one.
TDocForm& OpenForm(TDocState& document)
{
    TBuildState* build = document.BuildState;
    if (build && build->PendingForm)
        return *build->PendingForm;
    TDocForm& form = TDocForm::Create(document, nullptr);
    if (build)
        build->PendingForm = &form;
    return form;
}

} // namespace

TFormControlObj::TFormControlObj(TDocState& document) : CharPos(0), Document(&document) {}

TFormControlObj::TFormControlObj(TDocState& document, TAttributeList& attributes, int32_t pos)
    : CharPos(pos), Document(&document)
{
    // Its form and the document's list.
    TDocForm& form = OpenForm(document);
    if (document.FormControlList)
        document.FormControlList->push_back(this);
    OwnerForm = &form;

    // What every control takes from its element; an ID makes the control a target of links.
    for (int i = 0; i < attributes.Count(); ++i) {
        const TAttribute& a = *attributes.Items(i);
        switch (a.Symbol) {
        case NameSy:
            NameText = a.TextValue;
            break;
        case ValueSy:
            ValueText = a.TextValue;
            break;
        case IdSy:
            IdText = a.TextValue;
            break;
        case OnClickSy:
            OnClickText = a.TextValue;
            break;
        case OnFocusSy:
            OnFocusText = a.TextValue;
            break;
        case OnBlurSy:
            OnBlurText = a.TextValue;
            break;
        case OnChangeSy:
            OnChangeText = a.TextValue;
            break;
        default:
            break;
        }
    }
    const std::string id = attributes.IdValue();
    if (!id.empty() && document.IDNameList) {
        document.IDNameList->AddObject(id, this);
        named_ = true;
    }
    AlignKind = AlignBottom;
}

TFormControlObj::~TFormControlObj()
{
    TDocState& doc = *Document;
    if (doc.FormControlList)
        std::erase(*doc.FormControlList, this);
    if (named_ && doc.IDNameList)
        doc.IDNameList->RemoveObject(this);
    if (WinCtl)
        WinCtl->SetParent(nullptr);
    WinCtl.reset();
}

void TFormControlObj::AdoptWindow(std::unique_ptr<plat::TWinControl> window, plat::TWinControl* focusTarget)
{
    if (Document->PaintPanel)
        window->SetParent(Document->PaintPanel);
    window->SetTop(UnplacedTop);
    plat::TWinControl& target = focusTarget ? *focusTarget : *window;
    target.OnEnter = [this](plat::TComponent* sender) { HandleEnter(sender); };
    target.OnExit = [this](plat::TComponent* sender) { HandleExit(sender); };
    target.OnClick = [this](plat::TComponent* sender) { HandleClick(sender); };
    WinCtl = std::move(window);
}

void TFormControlObj::TakeStyleFont(TProperties& properties)
{
    // The style keeps its own font; the window takes a copy and the temporary one goes.
    const std::unique_ptr<TMyFont> font = properties.MakeFont();
    WinCtl->SetFont(*font);
}

void* TFormControlObj::Sender() const
{
    return SenderOf(Document->Viewer);
}

void TFormControlObj::RaiseChange() const
{
    if (Document->OnObjectChange)
        Document->OnObjectChange(Sender(), const_cast<TFormControlObj*>(this), OnChangeText);
}

void TFormControlObj::HandleEnter(plat::TComponent*)
{
    TDocState& doc = *Document;
    if (doc.IsPrintCopy)
        return;
    HasFocus = true;
    if (doc.PaintPanel)
        doc.PaintPanel->Invalidate();
    // The viewer scrolls the control into view.
    if (doc.OnControlEnter)
        doc.OnControlEnter(this);
    // While a control has the focus, the unplaced ones stay reachable for the focus, parked off the panel.
    if (doc.FormControlList)
        for (TFormControlObj* control : *doc.FormControlList)
            if (!control->Placed && control->WinCtl) {
                control->WinCtl->Show();
                control->WinCtl->SetLeft(ParkedLeft);
            }
    if (doc.OnObjectFocus && !OnFocusText.empty())
        doc.OnObjectFocus(Sender(), this, OnFocusText);
    if (!OnChangeText.empty())
        SaveValue();
}

void TFormControlObj::HandleExit(plat::TComponent*)
{
    TDocState& doc = *Document;
    doc.HideUnplacedControls();
    HasFocus = false;
    if (!OnChangeText.empty())
        CheckChanged();
    if (doc.OnObjectBlur && !OnBlurText.empty())
        doc.OnObjectBlur(Sender(), this, OnBlurText);
    if (doc.PaintPanel)
        doc.PaintPanel->Invalidate();
}

void TFormControlObj::HandleClick(plat::TComponent*)
{
    if (Document->OnObjectClick)
        Document->OnObjectClick(Sender(), this, OnClickText);
}

void TFormControlObj::ApplyStyle(TProperties& properties)
{
    // Percentages of a control's box refer to 200 pixels either way.
    TBoxVariants variants;
    properties.BoxVariants(variants);
    TBoxValues box;
    ConvertMarginsAndSize(variants, 200, properties.EmPixels, properties.ExPixels, box);
    if (box[piMarginLeft] != UnsetLength)
        MarginLeft = box[piMarginLeft];
    if (box[piMarginRight] != UnsetLength)
        MarginRight = box[piMarginRight];
    if (box[piWidth] > 0)
        StyleWidth = box[piWidth];
    if (box[piHeight] > 0)
        StyleHeight = box[piHeight];
    html::AlignKind kind;
    if (properties.VerticalAlignment(kind))
        AlignKind = kind;
}

void TFormControlObj::PrintPaint(plat::TCanvas& canvas, int32_t x, int32_t y)
{
    PrintPicture(canvas, x, y, Picture());
}

void TFormControlObj::PrintPicture(plat::TCanvas& canvas, int32_t x, int32_t y, const TControlPicture& picture) const
{
    PaintControlPicture(canvas, x, y, picture, Document->PrintMonoBlack);
}

bool TFormControlObj::NameValueAt(int, std::string&)
{
    return false;
}

int32_t TFormControlObj::ControlWidth() const
{
    return WinCtl ? WinCtl->Width() : 0;
}

int32_t TFormControlObj::ControlHeight() const
{
    return WinCtl ? WinCtl->Height() : 0;
}

TControlPicture TFormControlObj::Picture() const
{
    TControlPicture picture;
    picture.Width = ControlWidth();
    picture.Height = ControlHeight();
    if (WinCtl)
        picture.Font.Assign(WinCtl->Font());
    return picture;
}

bool THiddenFormControlObj::NameValueAt(int index, std::string& s)
{
    if (index != 0)
        return false;
    s = NameText + "=" + ValueText;
    return true;
}

void THiddenFormControlObj::SetValue(int, const std::string& s)
{
    ValueText = s;
}

} // namespace html
