/*
 * Builds the object behind a PANEL tag, sizes it and prints it. The tag constructor reads the
 * attributes into a child window, hands that to the host's create event, and only then takes over
 * the box size and joins the document's panel list. CreateClone makes a copy for another document
 * that stays linked to the screen panel; both ends hold that link, so whichever goes first clears
 * it at the other. Measure turns a percentage or ratio into pixels, and PrintPaint draws with the
 * resulting box.
 */
#include "html/layout/panel_obj.h"

#include "html/doc/document_owner.h"
#include "html/doc/document_state.h"
#include "html/images/image_drawing.h"
#include "html/style/style_units.h"
#include "html/support/attributes.h"
#include "html/support/drawing.h"
#include "html/view/paint_panel.h"
#include "platform/core/strings.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"

#include <algorithm>
#include <cctype>

namespace html {

namespace {

// A component name as the class library accepts it: a letter or "_", then letters, digits and "_".
bool IsValidIdent(const std::string& name)
{
    // An empty name is refused before name[0] is read. The casts matter: a char may be negative,
    // and the ctype functions are undefined for such values.
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// RATIO as a number; 0 for a text that is none.
double RatioFromAttribute(const std::string& text)
{
    const NumberAndUnit nu = SplitNumberAndUnit(plat::Trim(text));
    return nu.WholeNumber ? nu.Number : 0;
}

// Null for a document without a viewer, so event handlers may get a null sender.
TSender SenderOf(const TDocState& document)
{
    return document.Viewer ? document.Viewer->Sender() : nullptr;
}

} // namespace

TEmbeddedPanel::~TEmbeddedPanel()
{
    // Sets the field directly instead of calling SetSourcePanel, which would erase from
    // printCopies_ while this loop walks it.
    for (TPanelObj* copy : printCopies_)
        copy->SourcePanel = nullptr;
}

TPanelObj::TPanelObj(TDocState& document) : Document(&document) {}

std::unique_ptr<TEmbeddedPanel> TPanelObj::MakePanel() const
{
    auto panel = std::make_unique<TEmbeddedPanel>();
    if (Document->PaintPanel)
        panel->SetParent(Document->PaintPanel);
    // The size is what a tag without WIDTH and HEIGHT keeps, unless the host changes it.
    panel->SetBounds(-4000, -4000, 30, 20);
    panel->SetBevelOuter(plat::bvNone);
    panel->SetBorderStyle(plat::bsSingle);
    panel->SetColor(plat::clWhite);
    return panel;
}

TPanelObj::TPanelObj(TDocState& document, TAttributeList& attributes, int32_t textPos) : TPanelObj(document)
{
    TextPos = textPos;
    Panel = MakePanel();
    AlignKind = AlignBottom;
    // The side space without HSPACE; RightSpace takes the same value after the loop.
    LeftSpace = 3;

    std::string name, type, src;
    for (int i = 0; i < attributes.Count(); ++i) {
        const TAttribute& a = *attributes.Items(i);
        switch (a.Symbol) {
        case NameSy:
            name = a.TextValue;
            // An unusable name is kept off the window, but the create event below still gets it as
            // written.
            if (IsValidIdent(name))
                Panel->Name = name;
            break;
        case SrcSy:
            src = a.TextValue;
            break;
        case AltSy:
            Alt = a.TextValue;
            break;
        case AlignSy:
            AlignFromAttribute(a.TextValue, AlignKind);
            break;
        case WidthSy:
            // Sizes below 0 make no window; a percentage is at most the whole width.
            if (a.TextValue.find('%') != std::string::npos) {
                // 0% becomes 1 and 250% becomes 100. The window keeps its default width until
                // Measure knows the available width.
                SpecWidth = std::clamp<int32_t>(a.NumValue, 1, 100);
                SpecWidthIsPercent = true;
            } else {
                SpecWidth = std::max<int32_t>(0, a.NumValue);
                Panel->SetWidth(SpecWidth);
            }
            break;
        case TypeSy:
            type = a.TextValue;
            break;
        case HeightSy:
            Panel->SetHeight(std::max<int32_t>(0, a.NumValue));
            break;
        case HSpaceSy:
            LeftSpace = SpaceFromAttribute(a.NumValue);
            break;
        case VSpaceSy:
            TopSpace = SpaceFromAttribute(a.NumValue);
            break;
        case RatioSy:
            Ratio = RatioFromAttribute(a.TextValue);
            break;
        default:
            break;
        }
    }
    // Copied after the loop, so the result does not depend on where HSPACE and VSPACE stand in the
    // tag.
    RightSpace = LeftSpace;
    BottomSpace = TopSpace;

    if (document.OnPanelCreate)
        document.OnPanelCreate(SenderOf(document), name, type, src, Panel.get());
    // The host may have resized the panel.
    BoxWidth = Panel->Width();
    BoxHeight = Panel->Height();
    // Only this constructor joins the list; CreateClone uses the private one, so print copies are
    // not in it.
    if (document.PanelList)
        document.PanelList->push_back(this);
}

std::unique_ptr<TPanelObj> TPanelObj::CreateClone(TDocState& document, const TPanelObj& source)
{
    std::unique_ptr<TPanelObj> copy(new TPanelObj(document));
    copy->CopyCommon(source);
    copy->Alt = source.Alt;
    copy->Panel = copy->MakePanel();
    const TEmbeddedPanel& screen = *source.Panel;
    copy->Panel->SetBounds(screen.Left(), screen.Top(), screen.Width(), screen.Height());
    copy->Panel->ShowPanel = screen.ShowPanel;
    copy->Panel->SetColor(screen.Color());
    // Never shown: it only carries what printing needs, while the screen panel stays in view.
    copy->Panel->Hide();
    copy->SpecWidth = source.SpecWidth;
    copy->SpecWidthIsPercent = source.SpecWidthIsPercent;
    copy->Ratio = source.Ratio;
    // Goes through the setter so that the screen panel knows this copy and can clear the pointer
    // when it is destroyed.
    copy->SetSourcePanel(source.Panel.get());
    // Sender and event come from the source's document, not from the one the copy belongs to.
    copy->PrintSender = SenderOf(*source.Document);
    copy->PrintEvent = source.Document->OnPanelPrint;
    return copy;
}

// Keeps both ends in step: a copy stands in printCopies_ of exactly the panel its SourcePanel
// names. The old entry goes first, so linking the same panel again leaves no duplicate.
void TPanelObj::SetSourcePanel(TEmbeddedPanel* panel)
{
    if (SourcePanel)
        std::erase(SourcePanel->printCopies_, this);
    SourcePanel = panel;
    if (panel)
        panel->printCopies_.push_back(this);
}

TPanelObj::~TPanelObj()
{
    // The order counts: the object leaves the list and its source panel first, then the host hears
    // of it while Panel still exists. Freeing Panel last makes it clear SourcePanel in the copies
    // that print from it.
    UnlinkFromDocument();
    SetSourcePanel(nullptr);
    if (Document->OnPanelDestroy)
        Document->OnPanelDestroy(SenderOf(*Document), Panel.get());
    Panel.reset();
}

void TPanelObj::UnlinkFromDocument()
{
    if (Document->PanelList)
        std::erase(*Document->PanelList, this);
}

void TPanelObj::Measure(int32_t availWidth)
{
    // With 600 available, WIDTH=50% gives 300. A width of 0 or less leaves the box as it was.
    if (SpecWidthIsPercent && availWidth > 0) {
        BoxWidth = plat::MulDiv(availWidth, SpecWidth, 100);
        Panel->SetWidth(BoxWidth);
    }
    // Runs after the percentage so that it sees the new width: a ratio of 0.5 on a box 300 wide
    // gives a height of 150.
    if (Ratio > 0) {
        BoxHeight = plat::Round(Ratio * BoxWidth);
        Panel->SetHeight(BoxHeight);
    }
}

void TPanelObj::PrintPaint(plat::TCanvas& canvas, int32_t x, int32_t y)
{
    if (!Panel->ShowPanel)
        return;
    // The host paints the screen panel's picture; once that panel is gone the copy prints its box instead.
    if (PrintEvent && SourcePanel) {
        auto bitmap = std::make_unique<plat::TBitmap>(BoxWidth, BoxHeight);
        PrintEvent(PrintSender, SourcePanel, bitmap.get());
        StretchDibDraw(canvas, x, y, BoxWidth, BoxHeight, bitmap.get());
        return;
    }
    // Pen and brush are saved by value because the canvas is shared with whatever is drawn next;
    // both go back at the end.
    const plat::TPen savedPen = canvas.Pen();
    const plat::TBrush savedBrush = canvas.Brush();
    canvas.Pen().SetColor(plat::clBlack);
    canvas.Pen().SetStyle(plat::psSolid);
    canvas.Brush().SetColor(Panel->Color());
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Rectangle(x, y, x + BoxWidth, y + BoxHeight);
    // The text keeps 15 clear on each side: a box of 100 by 60 leaves it 70 by 30.
    DrawWrappedText(canvas, x + 15, y + 15, x + BoxWidth - 15, y + BoxHeight - 15, Alt);
    canvas.SetPen(savedPen);
    canvas.SetBrush(savedBrush);
}

} // namespace html
