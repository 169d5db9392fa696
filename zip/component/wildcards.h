#pragma once
// Matching of archive entry names against the component's patterns: "*", "?" and character sets in angle
// brackets ("<a-z>", "<!0-9>"), without regard to the case of ASCII letters.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zip {

// Result codes of WildcardCompare.
enum WildcardResult : int {
    wcMatch = 1,        // the pattern matches the whole text
    wcTextLeft = 2,     // the pattern ended while text was left
    wcTextEnded = 3,    // the text ended before the pattern, or a star found no place
    wcSetMismatch = 4,  // a character set did not match
    wcCharMismatch = 5, // a literal character did not match
    wcMalformedSet = 6, // a malformed character set
};

// The set that follows a star.
struct TCharClass
{
    std::bitset<256> members;
    bool negated = false;
    bool Contains(uint8_t c) const { return members[c] != negated; }
};

bool WildcardFits(std::string_view pattern, std::string_view text);
int WildcardCompare(std::string_view pattern, std::string_view text);
// The rest of a pattern that begins at a star (with or without its set) against the rest of a text; 0 when the
// star found no text position to try.
int WildcardAfterStar(std::string_view pattern, std::string_view text);
// Reads a set from pos, which stands behind its "<"; pos ends behind the ">". A set without its ">" comes back
// empty and answers false.
bool ReadCharClass(std::string_view pattern, size_t& pos, TCharClass& charClass);

} // namespace zip
