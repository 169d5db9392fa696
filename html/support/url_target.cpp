/*
 * Gives each link set through SetLink the next number from a shared counter, while copies keep the
 * number of their source.
 */
#include "html/support/url_target.h"

namespace html {

int32_t NextLinkId = 10;

void TUrlTarget::SetLink(std::string_view url, std::string_view target)
{
    Url = url;
    Target = target;
    LinkId = NextLinkId++;
}

void TUrlTarget::CopyFrom(const TUrlTarget& other)
{
    Url = other.Url;
    Target = other.Target;
    LinkId = other.LinkId;
}

void TUrlTarget::Reset()
{
    Url.clear();
    Target.clear();
    LinkId = 0;
}

} // namespace html
