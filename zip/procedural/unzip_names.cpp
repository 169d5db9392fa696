/*
 * Tests entry names against wildcard specs, cuts out their last part and checks that they stay
 * under a folder. NameMatchesSpec upper-cases both sides and hands them to MatchWildChars, which
 * itself compares bytes exactly.
 */
#include "zip/procedural/unzip_names.h"

#include "platform/core/strings.h"

#include <vector>

namespace zip {

bool NameMatchesSpec(std::string_view spec, std::string_view name)
{
    if (spec.empty() || spec == "*.*")
        return true;
    return MatchWildChars(plat::UpperCase(name), plat::UpperCase(spec));
}

bool MatchWildChars(std::string_view name, std::string_view pattern)
{
    // The recursive rule, computed bottom-up: row i holds whether name from i matches pattern from j, so a
    // pattern with many stars stays linear in each dimension.
    const size_t n = name.size(), m = pattern.size();
    auto onlyStar = [&](size_t j) { return j + 1 == m && pattern[j] == '*'; };
    std::vector<char> next(m + 1), row(m + 1);
    // Row n, with the name used up: the end of the pattern matches, and so does one closing star,
    // hence "a**" does not match "a".
    for (size_t j = 0; j <= m; ++j)
        next[j] = j == m || onlyStar(j);
    for (size_t i = n; i-- > 0;) {
        row[m] = false;
        // next holds the row for i + 1; a star that is not last either takes nothing (row[j + 1])
        // or one more character (next[j]).
        for (size_t j = m; j-- > 0;) {
            if (onlyStar(j))
                row[j] = true;
            else if (pattern[j] == '*')
                row[j] = row[j + 1] || next[j];
            else
                row[j] = (pattern[j] == '?' || pattern[j] == name[i]) && next[j + 1];
        }
        row.swap(next);
    }
    return next[0];
}

std::string ZipNamePart(std::string_view name)
{
    const size_t at = name.find_last_of("/:\\");
    return std::string(at == std::string_view::npos ? name : name.substr(at + 1));
}

bool EntryNameStaysInside(std::string_view relative)
{
    if (!relative.empty() && (relative[0] == '\\' || relative[0] == '/'))
        return false;
    if (relative.size() >= 2 && relative[1] == ':' &&
        ((relative[0] >= 'A' && relative[0] <= 'Z') || (relative[0] >= 'a' && relative[0] <= 'z')))
        return false;
    size_t start = 0;
    // Both separators split segments, and only a segment that is exactly ".." fails here: "a/../b"
    // is refused, "a..b" passes.
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = relative.size();
        if (relative.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace zip
