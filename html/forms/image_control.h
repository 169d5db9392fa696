#pragma once
// An image input of a form: the text shows its image, and a click on it submits the form with the point clicked.
#include "html/forms/form_control.h"

#include <cstdint>
#include <string>

namespace html {

class TImageObj;

class TImageFormControlObj : public TFormControlObj
{
public:
    // The text section links the control and its image both ways.
    TImageFormControlObj(TDocState& document, TAttributeList& attributes, int32_t pos);

    // The style's size and alignment go to the image as well.
    void ApplyStyle(TProperties& properties) override;
    // The x and y pairs, only in the submission that its own click made.
    bool NameValueAt(int index, std::string& s) override;
    // The mouse was released on the image at the point the hit test stored.
    void HandleImageClick();

    TImageObj* Image = nullptr;
    int32_t ClickX = -1, ClickY = 0; // ClickX -1: no click waits for its submission
    int32_t HitX = 0, HitY = 0;
};

} // namespace html
