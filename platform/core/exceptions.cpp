/*
 * Fills one placeholder in a message pattern. The text behind it is copied unscanned, so a second
 * %s stays as written, as does a % followed by another character.
 */
#include "platform/core/exceptions.h"

namespace plat {

std::string FormatMessage(std::string_view pattern, std::string_view argument)
{
    std::string out;
    out.reserve(pattern.size() + argument.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd')) {
            out.append(argument);
            out.append(pattern.substr(i + 2));
            return out;
        }
        out.push_back(pattern[i]);
    }
    return out;
}

} // namespace plat
