#pragma once
// URLs of the form scheme "://" host path: the directory part, joining a relative reference to a base, and the
// test for an absolute reference.
#include <string>
#include <string_view>

namespace html {

// The URL up to and including the last "/" after the host (query cut off); the URL with "/" appended when there
// is none.
std::string UrlDirectory(std::string_view url);

// rel resolved against base: an absolute path replaces the base's path, anything else is appended to the base's
// directory; "/../" and "/./" are folded, and a ".." at the root is dropped.
std::string JoinUrl(std::string_view base, std::string_view rel);

// True for a reference whose first "://" stands before its first "/", and for one containing "mailto:".
bool IsAbsoluteUrl(std::string_view s);

} // namespace html
