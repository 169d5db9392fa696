#pragma once
// Names of the extracting side: wildcard specs against entry names, the name part of an entry, and the test
// that keeps an entry's output inside the target folder.
#include <string>
#include <string_view>

namespace zip {

// "*.*" and the empty spec match every name; otherwise both are compared with their ASCII letters upper-cased.
bool NameMatchesSpec(std::string_view spec, std::string_view name);
// "*" matches any run of characters ("\" included), "?" any one. An empty name is matched only by an empty
// pattern or by exactly "*".
bool MatchWildChars(std::string_view name, std::string_view pattern);
// The part after the last "/", ":" or "\"; the whole name when it has none.
std::string ZipNamePart(std::string_view name);
// False for a name that could lead out of the folder it is put under: a ".." segment, a leading separator,
// a drive prefix. (A stored name with a NUL in it is refused by the driver, which sees the stored bytes.)
bool EntryNameStaysInside(std::string_view relative);

} // namespace zip
