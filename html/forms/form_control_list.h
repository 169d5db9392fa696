#pragma once
// The form controls of one text section in ascending character position, as the section appends them while it
// builds its text; the text layout asks it what stands at a position. It does not own the controls.
#include "html/style/style_props.h"

#include <cstdint>
#include <vector>

namespace html {

class TFormControlObj;

class TFormControlList : public std::vector<TFormControlObj*>
{
public:
    // Answered by DistanceToNextControl when no control lies at or after the position.
    static constexpr int32_t NoControlDistance = 9999;

    // The first control at the position; nullptr when none.
    TFormControlObj* ControlAt(int32_t pos) const;
    // Its height and vertical alignment; -1 when none.
    int32_t ControlHeightAt(int32_t pos, html::AlignKind& align) const;
    // Its width and margins; -1 when none.
    int32_t ControlWidthAt(int32_t pos, int32_t& marginLeft, int32_t& marginRight) const;
    int32_t DistanceToNextControl(int32_t pos) const;
    // A character before pos went: the controls after it move one position back.
    void ShiftPositionsAfter(int32_t pos);
};

} // namespace html
