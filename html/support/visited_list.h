#pragma once
// The list of visited links, newest first, as the viewer and the frame viewer keep it; names compare without case.
#include "platform/core/stringlist.h"

#include <string>
#include <unordered_set>

namespace html {

// url becomes the first entry, moved there when it is listed already, and the list keeps at most max entries.
// Answers where url stood before: 0 leaves the list as it was, -1 means it is new.
int PutFirstVisited(plat::TStringList& list, const std::string& url, int max);
// Drops the oldest entries beyond max.
void KeepNewestVisited(plat::TStringList& list, int max);
// The entries in lower case, for looking up many links at once.
std::unordered_set<std::string> LowerCaseVisited(const plat::TStringList& list);

} // namespace html
