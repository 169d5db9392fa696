/*
 * Collects characters and their source indices in two parallel arrays that grow together, with
 * Count marking the part in use. Text() builds a string from that part and keeps it until an
 * append makes it stale.
 */
#include "html/support/token_obj.h"

#include <algorithm>

namespace html {

namespace {
constexpr int32_t InitialCapacity = 300;
constexpr int32_t GrowBy = 50;
} // namespace

TokenObj::TokenObj()
{
    Resize(InitialCapacity);
}

void TokenObj::Resize(int32_t capacity)
{
    Chars.resize(static_cast<size_t>(capacity));
    Indices.resize(static_cast<size_t>(capacity));
}

void TokenObj::Append(char ch, int32_t sourceIndex)
{
    // With room for 300, the 301st character raises the capacity to 350.
    if (Count >= Capacity())
        Resize(Capacity() + GrowBy);
    Chars[static_cast<size_t>(Count)] = ch;
    Indices[static_cast<size_t>(Count)] = sourceIndex;
    ++Count;
    cacheValid_ = false;
}

void TokenObj::AppendToken(const TokenObj& other)
{
    const int32_t total = Count + other.Count;
    if (total > Capacity())
        Resize(total + GrowBy);
    // The iterators are taken after the resize, which may have moved the storage.
    std::copy_n(other.Chars.begin(), other.Count, Chars.begin() + Count);
    std::copy_n(other.Indices.begin(), other.Count, Indices.begin() + Count);
    Count = total;
    cacheValid_ = false;
}

void TokenObj::ReplaceAt(int32_t pos, char ch)
{
    if (pos < 1 || pos > Count)
        return;
    Chars[static_cast<size_t>(pos - 1)] = ch;
    // A valid cache is patched along with the array, so it needs no rebuild.
    if (cacheValid_)
        cachedText_[static_cast<size_t>(pos - 1)] = ch;
}

void TokenObj::Reset()
{
    Count = 0;
    cachedText_.clear();
    cacheValid_ = true;
}

const std::string& TokenObj::Text()
{
    if (!cacheValid_) {
        cachedText_.assign(Chars.data(), static_cast<size_t>(Count));
        cacheValid_ = true;
    }
    return cachedText_;
}

} // namespace html
