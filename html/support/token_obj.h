#pragma once
// A run of text characters, each with its index in the document's source text. The lexer fills one token again
// and again; text sections take its characters and indices.
#include <cstdint>
#include <string>
#include <vector>

namespace html {

class TokenObj
{
public:
    // Room for 300 characters.
    TokenObj();

    // Both hold Capacity() entries; the first Count are the token's. Read them directly.
    std::vector<char> Chars;
    std::vector<int32_t> Indices;
    int32_t Count = 0;

    int32_t Capacity() const { return static_cast<int32_t>(Chars.size()); }

    // Grows by 50 entries when full.
    void Append(char ch, int32_t sourceIndex);
    // Grows to both counts plus 50 when they do not fit.
    void AppendToken(const TokenObj& other);
    // pos counts from 1; a position outside the token changes nothing. The source index stays.
    void ReplaceAt(int32_t pos, char ch);
    // Empties the token; the capacity stays.
    void Reset();
    // The characters as one string, built again only after they changed.
    const std::string& Text();
    // Whether Text() would answer without building.
    bool CacheValid() const { return cacheValid_; }

private:
    void Resize(int32_t capacity);

    std::string cachedText_;
    bool cacheValid_ = true;
};

} // namespace html
