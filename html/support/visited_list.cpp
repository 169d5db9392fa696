/*
 * Keeps a list of URLs in most-recent-first order by inserting at index 0 and trimming from the
 * end.
 */
#include "html/support/visited_list.h"

#include "platform/core/strings.h"

namespace html {

int PutFirstVisited(plat::TStringList& list, const std::string& url, int max)
{
    const int i = list.IndexOf(url);
    // Already in front: nothing moves, and the list is not trimmed either.
    if (i == 0)
        return 0;
    if (i > 0)
        list.Delete(i);
    list.Insert(0, url);
    KeepNewestVisited(list, max);
    // The index from before the move, or -1 for a new entry.
    return i;
}

void KeepNewestVisited(plat::TStringList& list, int max)
{
    while (list.Count() > max)
        list.Delete(list.Count() - 1);
}

std::unordered_set<std::string> LowerCaseVisited(const plat::TStringList& list)
{
    std::unordered_set<std::string> names;
    names.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        names.insert(plat::LowerCase(list[i]));
    return names;
}

} // namespace html
