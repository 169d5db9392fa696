#pragma once
// A link: its address, its target frame and the id that tells links apart.
#include <cstdint>
#include <string>
#include <string_view>

namespace html {

// The next link id to hand out. It starts at 10 and only grows, also across documents.
extern int32_t NextLinkId;

class TUrlTarget
{
public:
    std::string Url;    // as written in HREF
    std::string Target; // the TARGET frame name; empty when none was given
    int32_t LinkId = 0; // shared by every font run of one link

    // A new link: takes the next link id.
    void SetLink(std::string_view url, std::string_view target);
    void CopyFrom(const TUrlTarget& other);
    // At the end of a link.
    void Reset();
};

} // namespace html
