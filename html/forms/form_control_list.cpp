/*
 * Answers position queries by walking the list from the front, which relies on its ascending
 * order.
 */
#include "html/forms/form_control_list.h"

#include "html/forms/form_control.h"

namespace html {

TFormControlObj* TFormControlList::ControlAt(int32_t pos) const
{
    for (TFormControlObj* control : *this)
        if (control->CharPos == pos)
            return control;
    return nullptr;
}

int32_t TFormControlList::ControlHeightAt(int32_t pos, html::AlignKind& align) const
{
    const TFormControlObj* control = ControlAt(pos);
    // On -1 the output arguments stay unwritten.
    if (!control)
        return -1;
    align = control->AlignKind;
    return control->ControlHeight();
}

int32_t TFormControlList::ControlWidthAt(int32_t pos, int32_t& marginLeft, int32_t& marginRight) const
{
    const TFormControlObj* control = ControlAt(pos);
    if (!control)
        return -1;
    marginLeft = control->MarginLeft;
    marginRight = control->MarginRight;
    return control->ControlWidth();
}

int32_t TFormControlList::DistanceToNextControl(int32_t pos) const
{
    // With controls at 4 and 9, position 5 gives 4, position 9 gives 0 and position 10 gives
    // NoControlDistance.
    for (const TFormControlObj* control : *this)
        if (control->CharPos >= pos)
            return control->CharPos - pos;
    return NoControlDistance;
}

void TFormControlList::ShiftPositionsAfter(int32_t pos)
{
    for (TFormControlObj* control : *this)
        if (control->CharPos > pos)
            --control->CharPos;
}

} // namespace html
