/*
 * Checks how a string list joins and splits text, orders its lines, looks them up and reports bad
 * indexes. The tests build a fresh list through its public calls and read it back as one text, by
 * index, or through Lines, which copies the strings out so that a whole list compares at once. In
 * the sorted tests the order is switched on while the list is still empty, so it governs each Add
 * that follows.
 */
#include "platform/core/exceptions.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {
std::vector<std::string> Lines(const TStrings& l)
{
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i)
        out.push_back(l[i]);
    return out;
}
} // namespace

TEST(StringList, TextJoinsWithCrLfAfterEveryLine)
{
    TStringList l;
    EXPECT_EQ(l.Text(), "");
    l.Add("a");
    l.Add("");
    l.Add("b");
    EXPECT_EQ(l.Text(), "a\r\n\r\nb\r\n");
}

TEST(StringList, SetTextSplitsAtEveryLineEnd)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> lines;
    };
    // CR LF counts as one line end but LF CR as two, hence the empty line inside "a\n\rb". A
    // closing line end opens no further line: "\r\n" is one empty line, "" is none.
    const std::vector<Case> cases = {
        {"a\r\nb\r\n", {"a", "b"}}, {"a\nb", {"a", "b"}},     {"a\rb\r", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}}, {"\r\n", {""}},           {"", {}},
        {"a\r\n\r\n", {"a", ""}},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.SetText(c.text);
        EXPECT_EQ(Lines(l), c.lines) << c.text;
    }
}

TEST(StringList, SortedDuplicatesRules)
{
    struct Case
    {
        TDuplicates rule;
        std::vector<std::string> want;
        bool raises;
    };
    const std::vector<Case> cases = {
        {dupIgnore, {"a", "B", "c"}, false},
        {dupAccept, {"a", "b", "B", "c"}, false}, // an equal key goes before the ones already there
        {dupError, {"a", "B", "c"}, true},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.SetSorted(true);
        // The rule is in place before the first Add. Case is ignored by default, so "b" later
        // meets "B" as a duplicate.
        l.Duplicates = c.rule;
        l.Add("c");
        l.Add("B");
        l.Add("a");
        if (c.raises)
            EXPECT_THROW(l.Add("b"), EListError);
        else
            l.Add("b");
        EXPECT_EQ(Lines(l), c.want) << c.rule;
    }
}

TEST(StringList, FindAndIndexOf)
{
    TStringList l;
    l.SetSorted(true);
    for (const char* s : {"forumB", "forumA", "forumC"})
        l.Add(s);
    int index = -1;
    EXPECT_TRUE(l.Find("FORUMB", index));
    EXPECT_EQ(index, 1);
    // A miss still sets index, to the place where the string would go: after "forumA" (0), before
    // "forumB" (1).
    EXPECT_FALSE(l.Find("forumAA", index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(l.IndexOf("forumc"), 2);
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("forumc"), -1);
    // A sorted list picks positions itself, so inserting at a chosen index raises.
    EXPECT_THROW(l.Insert(0, "x"), EListError);
}

TEST(StringList, IndexErrorsAndObjects)
{
    TStringList l;
    int marker = 0;
    l.AddObject("x", &marker);
    EXPECT_EQ(l.Objects(0), &marker);
    EXPECT_THROW(l.Strings(1), EListError);
    EXPECT_THROW(l.Delete(-1), EListError);
    try {
        l.Strings(3);
    } catch (const EListError& e) {
        // The message carries the index asked for. The literal is split because the "b" would
        // otherwise be read as a further hex digit of \xFC.
        EXPECT_EQ(e.Message(), "Listenindex \xFC" "berschreitet das Maximum (3)");
    }
    // An index equal to Count is valid for Insert and appends.
    l.Insert(1, "y");
    l.Delete(0);
    EXPECT_EQ(Lines(l), std::vector<std::string>{"y"});
}
