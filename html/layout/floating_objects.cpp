/*
 * Turns the alignment and spacing attributes of images and panels into an alignment kind and a
 * capped distance in pixels.
 */
#include "html/layout/floating_objects.h"

#include "platform/core/strings.h"

#include <algorithm>
#include <cstdlib>

namespace html {

void AlignFromAttribute(std::string_view value, html::AlignKind& kind)
{
    const std::string upper = plat::UpperCase(value);
    if (upper == "TOP")
        kind = TFloatingObj::AlignTop;
    else if (upper == "MIDDLE" || upper == "ABSMIDDLE")
        kind = TFloatingObj::AlignMiddle;
    else if (upper == "LEFT")
        kind = TFloatingObj::AlignLeft;
    else if (upper == "RIGHT")
        kind = TFloatingObj::AlignRight;
}

int32_t SpaceFromAttribute(int32_t value)
{
    // A value of -12 gives 12, and 55 is cut to 40.
    return static_cast<int32_t>(std::min<int64_t>(40, std::llabs(static_cast<int64_t>(value))));
}

} // namespace html
