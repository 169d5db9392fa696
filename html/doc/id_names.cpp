/*
 * Maps names to positioned objects in a sorted vector, where lookup and insertion share one binary
 * search. An entry points to its object and also owns it when the list made it. Such a source
 * position stores no Y but asks the document at each call.
 */
#include "html/doc/id_names.h"

#include "platform/core/codepage.h"

namespace html {

int32_t TChPosObj::PositionY()
{
    if (!Document)
        return 0;
    const int32_t pos = Document->SourceToDocPos(SourcePos, false);
    int32_t x = 0, y = 0;
    return Document->CaretToPoint(nullptr, pos, x, y) ? y : 0;
}

TIDNameList::~TIDNameList()
{
    Clear();
}

bool TIDNameList::Find(std::string_view name, int& index) const
{
    int lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = plat::AnsiCompareText(entries_[static_cast<size_t>(mid)].Name, name);
        if (c == 0) {
            index = mid;
            return true;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // On a miss lo is the insertion point: looking for b among a, c gives 1.
    index = lo;
    return false;
}

int TIDNameList::IndexOf(std::string_view name) const
{
    int index;
    return Find(name, index) ? index : -1;
}

void TIDNameList::Add(std::string_view name, TIDObject* object, std::unique_ptr<TChPosObj> owned)
{
    int index;
    // Erasing the old entry leaves index as the right slot, so the insert keeps the order without
    // a second search.
    if (Find(name, index))
        entries_.erase(entries_.begin() + index); // frees a source position of the list's own
    entries_.insert(entries_.begin() + index, Entry{std::string(name), object, std::move(owned)});
}

void TIDNameList::AddObject(std::string_view name, TIDObject* object)
{
    Add(name, object, nullptr);
}

void TIDNameList::AddCharPosition(std::string_view name, int32_t sourcePos)
{
    auto position = std::make_unique<TChPosObj>(Document, sourcePos);
    // Taken before the move below empties position; the object's address stays the same.
    TIDObject* object = position.get();
    Add(name, object, std::move(position));
}

void TIDNameList::RemoveObject(const TIDObject* object)
{
    // One object may stand under several names, and all of those entries go.
    std::erase_if(entries_, [object](const Entry& e) { return e.Object == object; });
}

void TIDNameList::Clear()
{
    entries_.clear();
}

} // namespace html
