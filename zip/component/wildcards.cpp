#include "zip/component/wildcards.h"

#include "platform/core/strings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zip {

namespace {

// The rule for a star tries every later text position, and each try may meet further stars, so followed naively
// it takes exponential time. The answer of a star at a given text position depends on nothing else, so each star
// keeps a table of its answers for every text position, filled from the end of the text backwards: the answer
// at position i is decided by the try at i and the answer at i + 1. A second table per star holds the answer of
// the match going on behind the star, so that no walk through the pattern passes more than one star.
class Matcher
{
public:
    Matcher(std::string_view pattern, std::string_view text)
        : pat_(pattern), txt_(text), m_(pat_.size()), n_(txt_.size())
    {
    }

    int Compare()
    {
        if (m_ == 1 && pat_[0] == '*')
            return wcMatch;
        return Walk(0, 0);
    }

    int AfterStarAtStart()
    {
        if (pat_.empty() || pat_[0] != '*') {
            starred_ = "*" + std::string(pat_); // the pattern given starts behind a star without a set
            pat_ = starred_;
            m_ = pat_.size();
        }
        Prepare();
        const Star& star = stars_[starAt_[0]];
        return star.valid ? AfterStar(starAt_[0], 0) : wcTextEnded;
    }

private:
    struct Star
    {
        size_t after = 0; // behind the star, or behind its set
        size_t loop = 0;  // where the pattern goes on once the star's leading "*" and "?" are skipped
        size_t skip = 0;  // text characters those "?" take
        bool hasSet = false;
        bool valid = true; // a set that is empty or not closed lets the star find no place
        TCharClass cls;
    };

    // Table entries: 1 and 3 end the search; EndNone | r means the text ran out with r the last try's answer.
    static constexpr uint8_t EndNone = 0x80;
    static constexpr uint8_t NotWalked = 0xFF; // a Walk from behind a star not taken yet

    static int Value(uint8_t entry) { return entry == EndNone ? 0 : entry & 0x7F; }

    // Both strings count as lower-cased (ASCII letters only); folding on access spares the copies.
    static char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
    char P(size_t i) const { return Fold(pat_[i]); }
    char T(size_t i) const { return Fold(txt_[i]); }

    // WildcardCompare from pattern position p and text position t.
    int Walk(size_t p, size_t t)
    {
        while (p < m_) {
            if (t == n_)
                return P(p) == '*' && p == m_ - 1 ? wcMatch : wcTextEnded;
            const char c = P(p);
            if (c == '*') {
                Prepare();
                const int k = starAt_[p];
                if (!stars_[k].valid)
                    return wcTextEnded;
                const int r = AfterStar(k, t);
                if (r != 0)
                    return r;
                // No text position was tried: go on behind the star as if it had taken one character.
                return GoOn(k, t + 1);
            }
            if (c == '<') {
                const int r = MatchSet(p, static_cast<uint8_t>(T(t)));
                if (r != 0)
                    return r;
                ++t;
                continue;
            }
            if (c != '?' && c != T(t))
                return wcCharMismatch;
            ++p;
            ++t;
        }
        return t == n_ ? wcMatch : wcTextLeft;
    }

    // A set in the running pattern at p (its "<"); on a hit p moves behind the ">" and the answer is 0.
    int MatchSet(size_t& p, uint8_t ch) const
    {
        if (++p >= m_)
            return wcMalformedSet;
        bool negated = false;
        if (P(p) == '!' || P(p) == '^') {
            negated = true;
            if (++p >= m_)
                return wcMalformedSet;
        }
        if (P(p) == '>')
            return wcMalformedSet;
        bool found = false;
        while (!found) {
            if (p >= m_)
                return wcMalformedSet;
            if (P(p) == '>')
                break;
            const auto lo = static_cast<uint8_t>(P(p));
            if (p + 1 < m_ && P(p + 1) == '-') {
                if (p + 2 >= m_ || P(p + 2) == '>')
                    return wcMalformedSet;
                found = lo <= ch && ch <= static_cast<uint8_t>(P(p + 2));
                p += 3;
            } else {
                found = lo == ch;
                p += 1;
            }
        }
        if (found == negated)
            return wcSetMismatch;
        while (p < m_ && P(p) != '>')
            ++p;
        if (p >= m_)
            return wcMalformedSet;
        ++p;
        return 0;
    }

    int AfterStar(int k, size_t t) const
    {
        const Star& s = stars_[k];
        if (!s.hasSet) {
            if (t + s.skip > n_)
                return wcTextEnded; // a "?" behind the star found no character
            if (s.loop == m_)
                return wcMatch;
            t += s.skip;
        }
        return Value(tables_[k * (n_ + 1) + t]);
    }

    // Reads every star of the pattern and fills the stars' tables, the last star first: a try from a star only
    // meets stars further on.
    void Prepare()
    {
        if (prepared_)
            return;
        prepared_ = true;
        const std::string lowered = plat::LowerCase(pat_);
        starAt_.assign(m_, -1);
        for (size_t p = 0; p < m_; ++p) {
            if (P(p) != '*')
                continue;
            starAt_[p] = static_cast<int>(stars_.size());
            Star s;
            s.after = p + 1;
            if (s.after < m_ && P(s.after) == '<') {
                s.hasSet = true;
                size_t q = s.after + 1;
                s.valid = ReadCharClass(lowered, q, s.cls) && s.cls.members.any();
                s.after = q;
                s.loop = q;
            }
            stars_.push_back(s);
        }
        // Only a star without a set skips the "*" and "?" behind it. Read from the last star back, so that a run
        // of stars is read once and not once for each of its stars.
        for (size_t k = stars_.size(); k-- > 0;) {
            Star& s = stars_[k];
            if (s.hasSet)
                continue;
            size_t q = s.after;
            for (; q < m_ && P(q) == '?'; ++q)
                ++s.skip;
            s.loop = q;
            if (q < m_ && P(q) == '*') {
                const Star& next = stars_[static_cast<size_t>(starAt_[q])];
                s.loop = next.hasSet ? q + 1 : next.loop;
                s.skip += next.hasSet ? 0 : next.skip;
            }
        }
        tables_.resize(stars_.size() * (n_ + 1));
        // Walks from behind a star are asked for at few text positions: each is taken when first asked for.
        goOn_.assign(stars_.size() * (n_ + 1), NotWalked);
        for (size_t k = stars_.size(); k-- > 0;) {
            if (!stars_[k].valid)
                continue;
            // A table depends on nothing but where the pattern goes on and the set: the stars of a run share one.
            const size_t next = k + 1;
            if (next < stars_.size() && !stars_[k].hasSet && !stars_[next].hasSet &&
                stars_[next].loop == stars_[k].loop)
                std::copy_n(&tables_[next * (n_ + 1)], n_ + 1, &tables_[k * (n_ + 1)]);
            else
                FillTable(k);
        }
    }

    // Walk from behind star k at text position t, kept once taken.
    int GoOn(int k, size_t t)
    {
        uint8_t& entry = goOn_[static_cast<size_t>(k) * (n_ + 1) + t];
        if (entry == NotWalked)
            entry = static_cast<uint8_t>(Walk(stars_[static_cast<size_t>(k)].after, t));
        return entry;
    }

    void FillTable(size_t k)
    {
        const Star& s = stars_[k];
        uint8_t* table = &tables_[k * (n_ + 1)];
        // At the end of the text: a match when nothing of the pattern follows the star.
        table[n_] = s.loop == m_ ? uint8_t{wcMatch} : EndNone;
        for (size_t i = n_; i-- > 0;) {
            const auto ch = static_cast<uint8_t>(T(i));
            int tried = 0;
            if (s.loop < m_ && (P(s.loop) == T(i) || P(s.loop) == '<')) {
                tried = Walk(s.loop, i);
                if (tried == wcMatch) {
                    table[i] = wcMatch;
                    continue;
                }
            }
            // The character is taken by the star, which a set must allow.
            if (s.hasSet && !s.cls.Contains(ch)) {
                table[i] = wcTextEnded;
                continue;
            }
            uint8_t later = table[i + 1];
            table[i] = later == EndNone && tried != 0 ? static_cast<uint8_t>(EndNone | tried) : later;
        }
    }

    std::string_view pat_, txt_;
    std::string starred_;
    size_t m_, n_;
    bool prepared_ = false;
    std::vector<int> starAt_;
    std::vector<Star> stars_;
    // Per star, one entry for every text position 0 to n.
    std::vector<uint8_t> tables_;
    std::vector<uint8_t> goOn_; // Walk from behind the star
};

} // namespace

bool ReadCharClass(std::string_view pattern, size_t& pos, TCharClass& charClass)
{
    charClass = TCharClass();
    const size_t m = pattern.size();
    if (pos < m && (pattern[pos] == '!' || pattern[pos] == '^')) {
        charClass.negated = true;
        ++pos;
    }
    while (pos < m && pattern[pos] != '>') {
        const auto lo = static_cast<uint8_t>(pattern[pos]);
        if (pos + 1 < m && pattern[pos + 1] == '-') {
            if (pos + 2 >= m) {
                pos = m; // the range's end is missing: the set is not closed
                break;
            }
            for (unsigned c = lo; c <= static_cast<uint8_t>(pattern[pos + 2]); ++c)
                charClass.members.set(c);
            pos += 3;
        } else {
            charClass.members.set(lo);
            ++pos;
        }
    }
    if (pos >= m) {
        charClass.members.reset();
        pos = m;
        return false;
    }
    ++pos;
    return true;
}

int WildcardCompare(std::string_view pattern, std::string_view text)
{
    return Matcher(pattern, text).Compare();
}

bool WildcardFits(std::string_view pattern, std::string_view text)
{
    return WildcardCompare(pattern, text) == wcMatch;
}

int WildcardAfterStar(std::string_view pattern, std::string_view text)
{
    return Matcher(pattern, text).AfterStarAtStart();
}

} // namespace zip
