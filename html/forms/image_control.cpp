/*
 * Sends the clicked point of an image input with its form. A click stores the hit point and
 * submits, and the name and value calls then hand out x and y once.
 */
#include "html/forms/image_control.h"

#include "html/layout/image_obj.h"
#include "platform/core/strings.h"

namespace html {

TImageFormControlObj::TImageFormControlObj(TDocState& document, TAttributeList& attributes, int32_t pos)
    : TFormControlObj(document, attributes, pos)
{
}

void TImageFormControlObj::ApplyStyle(TProperties& properties)
{
    TFormControlObj::ApplyStyle(properties);
    if (!Image)
        return;
    if (StyleHeight > 0)
        Image->SpecHeight = StyleHeight;
    if (StyleWidth > 0) {
        Image->SpecWidth = StyleWidth;
        Image->SpecWidthIsPercent = false;
    }
    Image->AlignKind = AlignKind;
}

bool TImageFormControlObj::NameValueAt(int index, std::string& s)
{
    if (ClickX < 0 || index > 1)
        return false;
    const std::string prefix = NameText.empty() ? std::string() : NameText + ".";
    if (index == 0) {
        s = prefix + "x=" + plat::IntToStr(ClickX);
    } else {
        s = prefix + "y=" + plat::IntToStr(ClickY);
        // Handing out y uses the click up, so a later submission gets false from index 0 on; x
        // must therefore be asked for before y.
        ClickX = -1;
    }
    return true;
}

void TImageFormControlObj::HandleImageClick()
{
    HandleClick(nullptr);
    ClickX = HitX;
    ClickY = HitY;
    OwnerForm->Submit("");
}

} // namespace html
