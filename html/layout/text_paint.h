#pragma once
// What a laid-out paragraph does afterwards besides its own members (text_paint.cpp): the helpers its search and
// link queries share with others.
#include <cstddef>
#include <memory>
#include <string_view>

namespace html {

class TUrlTarget;

// The offset of the first byte at or after from that is a or b; npos when there is none.
size_t ScanEither(std::string_view s, size_t from, char a, char b);

// A new link target that the caller owns, copied from target.
std::unique_ptr<TUrlTarget> CopyLinkTarget(const TUrlTarget& target);

} // namespace html
