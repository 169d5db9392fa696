#include "zip/component/wildcards.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

using namespace zip;

namespace {

// The matching rules followed step by step, without any saving of answers: exponential, fine for short strings.
// The matcher must give the same code for every pattern and text.
struct Reference
{
    std::string p, t;

    static bool ReadSet(const std::string& p, size_t& i, TCharClass& cls)
    {
        cls = TCharClass();
        if (i < p.size() && (p[i] == '!' || p[i] == '^'))
            cls.negated = true, ++i;
        for (;;) {
            if (i >= p.size())
                return cls.members.reset(), false;
            if (p[i] == '>')
                return ++i, true;
            if (i + 1 < p.size() && p[i + 1] == '-') {
                if (i + 2 >= p.size())
                    return cls.members.reset(), false;
                for (int c = static_cast<uint8_t>(p[i]); c <= static_cast<uint8_t>(p[i + 2]); ++c)
                    cls.members.set(static_cast<size_t>(c));
                i += 3;
            } else {
                cls.members.set(static_cast<uint8_t>(p[i++]));
            }
        }
    }

    int AfterStar(size_t pi, size_t ti, const TCharClass* set)
    {
        if (!set) {
            for (; pi < p.size() && (p[pi] == '*' || p[pi] == '?'); ++pi)
                if (p[pi] == '?' && ti++ >= t.size())
                    return 3;
            if (pi >= p.size())
                return 1;
        }
        int last = 0;
        for (; ti < t.size(); ++ti) {
            if (pi < p.size() && (p[pi] == t[ti] || p[pi] == '<')) {
                last = Compare(pi, ti);
                if (last == 1)
                    return 1;
            }
            if (set && !set->Contains(static_cast<uint8_t>(t[ti])))
                return 3;
        }
        return pi >= p.size() ? 1 : last;
    }

    int Compare(size_t pi, size_t ti)
    {
        if (p.substr(pi) == "*")
            return 1;
        int r = 0;
        while (r == 0 && pi < p.size()) {
            if (ti >= t.size()) {
                r = p[pi] == '*' && pi + 1 == p.size() ? 1 : 3;
            } else if (p[pi] == '*') {
                ++pi;
                TCharClass cls;
                bool hasSet = pi < p.size() && p[pi] == '<';
                if (hasSet && (!ReadSet(p, ++pi, cls) || cls.members.none()))
                    return 3;
                r = AfterStar(pi, ti, hasSet ? &cls : nullptr);
                if (r == 0)
                    ++ti;
            } else if (p[pi] == '<') {
                if (++pi >= p.size())
                    return 6;
                bool negated = p[pi] == '!' || p[pi] == '^';
                if (negated && ++pi >= p.size())
                    return 6;
                if (p[pi] == '>')
                    return 6;
                bool found = false;
                const auto ch = static_cast<uint8_t>(t[ti]);
                while (!found) {
                    if (pi >= p.size())
                        return 6;
                    if (p[pi] == '>')
                        break;
                    if (pi + 1 < p.size() && p[pi + 1] == '-') {
                        if (pi + 2 >= p.size() || p[pi + 2] == '>')
                            return 6;
                        found = static_cast<uint8_t>(p[pi]) <= ch && ch <= static_cast<uint8_t>(p[pi + 2]);
                        pi += 3;
                    } else {
                        found = static_cast<uint8_t>(p[pi++]) == ch;
                    }
                }
                if (found == negated)
                    return 4;
                pi = p.find('>', pi);
                if (pi == std::string::npos)
                    return 6;
                ++pi, ++ti;
            } else {
                if (p[pi] != '?' && p[pi] != t[ti])
                    r = 5;
                ++pi, ++ti;
            }
        }
        return r != 0 ? r : ti == t.size() ? 1 : 2;
    }
};

} // namespace

TEST(Wildcards, ResultCodesOfTypicalPatterns)
{
    struct Case
    {
        std::string pattern, text;
        int expected;
    };
    const std::vector<Case> cases = {
        {"Index.HTM", "index.htm", 1},
        {"index.htm", "docs\\index.htm", 5},
        {"*.htm", "docs\\a.htm", 1},
        {"*", "", 1},
        {"a*", "a", 1},
        {"a?c", "abc", 1},
        {"<a-c>x", "bx", 1},
        {"<!a-c>x", "bx", 4},
        {"<^a-c>x", "dx", 1},
        {"<a-cx", "bx", 6},
        {"<>x", "bx", 6},
        {"<!", "b", 6},
        {"<a-", "b", 6},
        {"<c-a>", "b", 4}, // a range whose end lies below its start holds nothing
        {"*<0-9>", "123", 1},
        {"*<0-9>", "12a", 3},
        {"*<0-9>", "", 3},
        {"*<0-9>.txt", "42.txt", 1},
        {"*<0-9>.txt", "4a.txt", 3},
        {"*<!0-9>", "abc", 1},
        {"*<!0-9>", "ab1", 3},
        {"*<>", "abc", 3},   // an empty set after a star
        {"*<0-9", "123", 3}, // a star's set without its ">"
        {"abc", "ab", 3},
        {"ab", "abc", 2},
        {"", "", 1},
        {"*?", "", 3},
        {"*?", "a", 1},
        {"*b", "aab", 1},
        {"a*b*c", "axxbyyc", 1},
        {"messages\\123.htm", "MESSAGES\\123.HTM", 1},
        {"\xC4*", "\xE4x", 5}, // only the ASCII letters fold
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WildcardCompare(c.pattern, c.text), c.expected) << c.pattern << " / " << c.text;
        EXPECT_EQ(WildcardFits(c.pattern, c.text), c.expected == 1);
    }
}

TEST(Wildcards, ManyStarsAnswerAtOnce)
{
    const std::string name(200, 'a');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WildcardFits("a*a*a*a*a*a*a*b", name));
    EXPECT_TRUE(WildcardFits("a*a*a*a*a*a*a*a", name));
    EXPECT_FALSE(WildcardFits("*a*a*a*a*a*a*a*a*a*a*a*a*?b", std::string(2000, 'a')));
    EXPECT_TRUE(WildcardFits("*<a>*a*a*a*a*a*a*a*a*a*a*a*?a", std::string(2000, 'a')));
    std::string manyStars;
    for (int i = 0; i < 100; ++i)
        manyStars += "*a";
    EXPECT_FALSE(WildcardFits(manyStars + "*b", std::string(65535, 'a'))); // the longest name an archive holds
    EXPECT_TRUE(WildcardFits(manyStars, std::string(65535, 'a')));
    // A guard against a return of the exponential search, which takes hours here, not a timing of the matcher.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(Wildcards, SameCodesAsTheRulesFollowedStepByStep)
{
    std::mt19937 rng(77);
    const std::string patternChars = "ab**?"
                                     "?<>!-09";
    const std::string textChars = "ab09*<";
    int matches = 0;
    for (int round = 0; round < 40000; ++round) {
        std::string pattern, text;
        for (size_t n = rng() % 9; n > 0; --n)
            pattern.push_back(patternChars[rng() % patternChars.size()]);
        for (size_t n = rng() % 9; n > 0; --n)
            text.push_back(textChars[rng() % textChars.size()]);
        Reference ref{pattern, text};
        const int expected = ref.Compare(0, 0);
        ASSERT_EQ(WildcardCompare(pattern, text), expected) << "pattern '" << pattern << "' text '" << text << "'";
        matches += expected == 1;
    }
    EXPECT_GT(matches, 1000); // the cases cover matches, not only failures
}

TEST(Wildcards, AfterStarAndCharacterClasses)
{
    EXPECT_EQ(WildcardAfterStar("*.htm", "a.htm"), 1);
    EXPECT_EQ(WildcardAfterStar("*x", "abc"), 0); // no position tried
    EXPECT_EQ(WildcardAfterStar("*<0-9>", "12a"), 3);
    EXPECT_EQ(WildcardAfterStar("*??", "a"), 3);

    TCharClass cls;
    size_t pos = 1;
    EXPECT_TRUE(ReadCharClass("<!a-cx>rest", pos, cls));
    EXPECT_EQ(pos, 7u);
    EXPECT_TRUE(cls.negated);
    EXPECT_FALSE(cls.Contains('b'));
    EXPECT_FALSE(cls.Contains('x'));
    EXPECT_TRUE(cls.Contains('d'));
    pos = 1;
    EXPECT_FALSE(ReadCharClass("<a-c", pos, cls));
    EXPECT_TRUE(cls.members.none());
}

TEST(Wildcards, LongRunsOfStarsAnswerAtOnce)
{
    // Every star of a run once needed a walk at every text position of its own, which made a pattern of a few
    // thousand stars take seconds (over ten here with the sanitizers); the answers must not change with the run's
    // length.
    struct Case
    {
        std::string pattern;
        std::string text;
        int expected;
    };
    const std::string run(6000, '*');
    // In the first case no try fits, so each star of the run takes a character and the text ends first.
    const std::vector<Case> cases = {
        {run + "x", std::string(6000, 'y'), wcTextEnded},
        {run + "x", std::string(5999, 'y') + "x", wcMatch},
        {run + "?<y>", std::string(6000, 'y'), wcMatch},
        {"*?" + run + "b", std::string(6000, 'a'), wcTextEnded},
        {run, "", wcTextEnded},
    };
    const auto start = std::chrono::steady_clock::now();
    for (const auto& c : cases)
        EXPECT_EQ(WildcardCompare(c.pattern, c.text), c.expected) << c.pattern.substr(c.pattern.size() - 4);
    // A guard against a return of the walks from every star, not a timing of the matcher.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
