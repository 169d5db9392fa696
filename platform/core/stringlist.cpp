/*
 * Provides list algorithms over the abstract accessors, and a vector-backed list that adds sorting
 * and duplicate handling. The base methods work through virtual calls, so loading a text or
 * another list goes through AddObject and obeys the target's sorting and duplicate rules. Binary
 * search relies on the items standing in CompareStrings order. Switching sorting on or changing
 * case sensitivity therefore re-sorts, and writing text at a chosen index of a sorted list raises
 * EListError.
 */
#include "platform/core/stringlist.h"

#include "platform/core/exceptions.h"
#include "platform/core/strings.h"

#include <algorithm>

namespace plat {

int TStrings::CompareStrings(std::string_view a, std::string_view b) const
{
    return CompareText(a, b);
}

// Linear search for the lowest match. CompareStrings is virtual, so a derived list's case setting
// applies here too.
int TStrings::IndexOf(std::string_view s) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Strings(i), s) == 0)
            return i;
    return -1;
}

void TStrings::AddStrings(const TStrings& other)
{
    for (int i = 0; i < other.Count(); ++i)
        AddObject(other.Strings(i), other.Objects(i));
}

void TStrings::Assign(const TStrings& other)
{
    // Self-assignment must stop here, since Clear would empty the source before it is copied.
    if (&other == this)
        return;
    Clear();
    AddStrings(other);
}

std::string TStrings::Text() const
{
    // Two extra bytes per line cover the CR LF, so the appends below need no reallocation.
    size_t total = 0;
    for (int i = 0; i < Count(); ++i)
        total += Strings(i).size() + 2;
    std::string out;
    out.reserve(total);
    for (int i = 0; i < Count(); ++i) {
        out += Strings(i);
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(std::string_view text)
{
    Clear();
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        Add(std::string(text.substr(start, i - start)));
        // CR is skipped before LF, so CR LF ends one line but LF CR ends two. "a", CR LF, CR LF,
        // "b" gives "a", "" and "b".
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
    }
}

void TStringList::Check(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(FormatMessage(msg::ListIndexError, IntToStr(index)));
}

const std::string& TStringList::Strings(int index) const
{
    Check(index);
    return items_[static_cast<size_t>(index)].text;
}

void TStringList::PutString(int index, std::string s)
{
    if (sorted_)
        throw EListError(std::string(msg::SortedListError));
    Check(index);
    items_[static_cast<size_t>(index)].text = std::move(s);
}

void* TStringList::Objects(int index) const
{
    Check(index);
    return items_[static_cast<size_t>(index)].object;
}

void TStringList::PutObject(int index, void* object)
{
    Check(index);
    items_[static_cast<size_t>(index)].object = object;
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const
{
    return caseSensitive_ ? CompareStr(a, b) : CompareText(a, b);
}

bool TStringList::Find(std::string_view s, int& index) const
{
    // Finds the first of equal keys, so a dupAccept list answers the lowest index.
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = CompareStrings(items_[static_cast<size_t>(mid)].text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Without dupAccept one hit is enough: lo = mid with hi = mid - 1 ends the loop.
                // With dupAccept the search goes on to the left.
                if (Duplicates != dupAccept)
                    lo = mid;
            }
        }
    }
    // On a miss this is the first item greater than s: "c" in a, b, d gives 2.
    index = lo;
    return found;
}

int TStringList::IndexOf(std::string_view s) const
{
    if (!sorted_)
        return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

int TStringList::AddObject(std::string s, void* object)
{
    // An unsorted list appends and ignores Duplicates; in a sorted one Find replaces index with
    // the insert position.
    int index = Count();
    if (sorted_) {
        if (Find(s, index)) {
            // The existing item keeps its own object; the one passed in is dropped.
            if (Duplicates == dupIgnore)
                return index;
            if (Duplicates == dupError)
                throw EListError(std::string(msg::DuplicateString));
        }
    }
    items_.insert(items_.begin() + index, Item{std::move(s), object});
    return index;
}

void TStringList::InsertObject(int index, std::string s, void* object)
{
    if (sorted_)
        throw EListError(std::string(msg::SortedListError));
    // index equal to Count() is allowed and appends.
    if (index < 0 || index > Count())
        throw EListError(FormatMessage(msg::ListIndexError, IntToStr(index)));
    items_.insert(items_.begin() + index, Item{std::move(s), object});
}

void TStringList::Delete(int index)
{
    Check(index);
    items_.erase(items_.begin() + index);
}

void TStringList::Sort()
{
    // Stable, so items with equal text keep their relative order.
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted && !sorted_)
        Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    // Set before sorting, because Sort compares through this flag.
    caseSensitive_ = caseSensitive;
    if (sorted_)
        Sort();
}

} // namespace plat
