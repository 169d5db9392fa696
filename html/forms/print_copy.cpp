// The form controls of a print copy: pictures of the screen's controls taken when the copy is made. The copy owns
// them and never reaches a window of the screen document, which a reload can free while the copy prints.
#include "html/forms/control_picture.h"
#include "html/forms/form_control.h"

namespace html {

namespace {

class TPrintControlObj : public TFormControlObj
{
public:
    TPrintControlObj(TDocState& document, const TFormControlObj& source)
        : TFormControlObj(document), picture_(source.Picture())
    {
        TopY = source.TopY;
        CharPos = source.CharPos;
        NameText = source.NameText;
        ValueText = source.ValueText;
        IdText = source.IdText;
        AlignKind = source.AlignKind;
        MarginLeft = source.MarginLeft;
        MarginRight = source.MarginRight;
        StyleHeight = source.StyleHeight;
        StyleWidth = source.StyleWidth;
        picture_.Width = source.ControlWidth();
        picture_.Height = source.ControlHeight();
    }

    void PrintPaint(plat::TCanvas& canvas, int32_t x, int32_t y) override { PrintPicture(canvas, x, y, picture_); }
    int32_t ControlWidth() const override { return picture_.Width; }
    int32_t ControlHeight() const override { return picture_.Height; }
    TControlPicture Picture() const override { return picture_; }

private:
    TControlPicture picture_;
};

} // namespace

std::unique_ptr<TFormControlObj> TFormControlObj::CreatePrintCopy(TDocState& copyDocument) const
{
    return std::make_unique<TPrintControlObj>(copyDocument, *this);
}

} // namespace html
