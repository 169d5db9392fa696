/*
 * Covers three small holders of parsed data: the attribute list of a tag, the growing token buffer
 * and the link target. The list and the token both cache derived values, so many checks change the
 * data after a first read to see whether the old answer stays. Link ids come from the global
 * NextLinkId, which runs on through the whole process, so the tests compare ids with each other or
 * start a new process.
 */
#include "html/support/attributes.h"

#include "html/style/property_index.h"
#include "html/style/style_props.h"
#include "html/support/token_obj.h"
#include "html/support/url_target.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

void AddAttribute(TAttributeList& list, THtmlSymbol symbol, std::string text, int32_t num = 0)
{
    list.Add(std::make_unique<TAttribute>(symbol, num, std::move(text)));
}

} // namespace

TEST(AttributeList, AccessorsAnswerEmptyWithoutTheirAttribute)
{
    TAttributeList list;
    AddAttribute(list, HrefSy, "x.htm");
    EXPECT_EQ(list.ClassValue(), "");
    EXPECT_EQ(list.IdValue(), "");
    EXPECT_EQ(list.TitleValue(), "");
    EXPECT_EQ(list.StyleProperties(), nullptr);
    // Nothing was cached: an ID that arrives later is found.
    AddAttribute(list, IdSy, "Late");
    EXPECT_EQ(list.IdValue(), "late");
}

TEST(AttributeList, ClassAndIdComeLowerCasedTitleAsWritten)
{
    TAttributeList list;
    AddAttribute(list, ClassSy, "Note\xC4");
    AddAttribute(list, IdSy, "MixedCase");
    AddAttribute(list, TitleSy, "A Title");
    EXPECT_EQ(list.ClassValue(), "note\xC4"); // only A to Z change
    EXPECT_EQ(list.IdValue(), "mixedcase");
    EXPECT_EQ(list.TitleValue(), "A Title");
}

TEST(AttributeList, IdIsCachedUntilFreeItems)
{
    TAttributeList list;
    AddAttribute(list, IdSy, "First");
    EXPECT_EQ(list.IdValue(), "first");
    // Changing the attribute behind the list's back tells a cached answer from one read again.
    list[0]->TextValue = "Changed";
    EXPECT_EQ(list.IdValue(), "first");
    list.FreeItems();
    EXPECT_EQ(list.Count(), 0);
    AddAttribute(list, IdSy, "Second");
    EXPECT_EQ(list.IdValue(), "second");
}

TEST(AttributeList, FindSymbolAnswersFirstOccurrence)
{
    TAttributeList list;
    AddAttribute(list, WidthSy, "10", 10);
    AddAttribute(list, WidthSy, "20", 20);
    TAttribute* found = nullptr;
    ASSERT_TRUE(list.FindSymbol(WidthSy, found));
    EXPECT_EQ(found->NumValue, 10);
    // Starts at the attribute already found, so a failed search that cleared its out parameter
    // would show.
    TAttribute* untouched = found;
    EXPECT_FALSE(list.FindSymbol(HeightSy, untouched));
    EXPECT_EQ(untouched, found);
}

TEST(AttributeList, EachStyleCallReplacesTheListsPropertiesAndWithoutStyleKeepsThem)
{
    TAttributeList list;
    AddAttribute(list, StyleSy, "color:red;FONT-WEIGHT:bold");
    // A weak pointer leaves ownership with the list. A shared one would keep the first properties
    // alive and make the expired check below fail.
    const std::weak_ptr<TProperties> first = list.StyleProperties();
    ASSERT_FALSE(first.expired());
    // Colours hold red in the low byte, so red is 0x0000FF.
    EXPECT_EQ(first.lock()->Values[piColor], StyleValue(int32_t(0x0000FF)));
    EXPECT_EQ(first.lock()->Values[piFontWeight], StyleValue("bold"));

    const std::shared_ptr<TProperties> second = list.StyleProperties();
    EXPECT_TRUE(first.expired()); // freed when the second was made
    EXPECT_EQ(list.StyleProp(), second);

    list.FreeItems();
    AddAttribute(list, ClassSy, "x");
    EXPECT_EQ(list.StyleProperties(), nullptr);
    EXPECT_EQ(list.StyleProp(), second); // kept until the list goes
}

TEST(TokenObj, GrowsByFiftyAndToNeededSizePlusFifty)
{
    TokenObj token;
    EXPECT_EQ(token.Capacity(), 300);
    for (int i = 0; i < 300; ++i)
        token.Append('a', i);
    EXPECT_EQ(token.Capacity(), 300);
    // Character 301 no longer fits in 300, so the capacity grows by one step of 50.
    token.Append('b', 300);
    EXPECT_EQ(token.Capacity(), 350);
    EXPECT_EQ(token.Count, 301);

    TokenObj small, large;
    // Indices from 1000 mark the characters of the first token, so the seam shows after the
    // append: entry 9 is its last, 1009, and entry 409 is the other token's last, 399.
    for (int i = 0; i < 10; ++i)
        small.Append('s', 1000 + i);
    for (int i = 0; i < 400; ++i)
        large.Append(static_cast<char>('0' + i % 10), i);
    // The 10 + 400 characters need 410, more than the 300 available, so the capacity becomes 410 +
    // 50 = 460.
    small.AppendToken(large);
    EXPECT_EQ(small.Capacity(), 460);
    EXPECT_EQ(small.Count, 410);
    EXPECT_EQ(small.Text().substr(8, 4), "ss01");
    EXPECT_EQ(small.Indices[9], 1009);
    EXPECT_EQ(small.Indices[409], 399);

    // Filling the capacity exactly does not grow it.
    TokenObj exact, rest;
    for (int i = 0; i < 100; ++i)
        exact.Append('e', i);
    for (int i = 0; i < 200; ++i)
        rest.Append('r', i);
    exact.AppendToken(rest);
    EXPECT_EQ(exact.Count, 300);
    EXPECT_EQ(exact.Capacity(), 300);
}

TEST(TokenObj, ReplaceAtKeepsValidCacheAndIgnoresPositionsOutside)
{
    TokenObj token;
    for (char c : std::string("abc"))
        token.Append(c, 7);
    // Reading the text builds the cache, which ReplaceAt must then keep in step with the
    // characters.
    EXPECT_EQ(token.Text(), "abc");
    // Positions count from 1, so 4 lies past the end of "abc" and 0 before its start. Position 2
    // below is the b, whose index is Indices[1].
    token.ReplaceAt(4, 'x');
    token.ReplaceAt(0, 'x');
    EXPECT_EQ(token.Text(), "abc");
    token.ReplaceAt(2, 'Z');
    EXPECT_TRUE(token.CacheValid());
    EXPECT_EQ(token.Text(), "aZc");
    EXPECT_EQ(token.Indices[1], 7);
    // On an invalid cache the change shows after the rebuild.
    token.Append('d', 8);
    EXPECT_FALSE(token.CacheValid());
    token.ReplaceAt(1, 'Y');
    EXPECT_EQ(token.Text(), "YZcd");
}

TEST(TokenObj, ResetEmptiesButKeepsCapacity)
{
    TokenObj token;
    // 320 characters force one growth to 350, which sets the kept capacity apart from the initial
    // 300.
    for (int i = 0; i < 320; ++i)
        token.Append('q', i);
    token.Reset();
    EXPECT_EQ(token.Count, 0);
    EXPECT_EQ(token.Capacity(), 350);
    EXPECT_EQ(token.Text(), "");
    token.Append('n', 0);
    EXPECT_EQ(token.Text(), "n");
}

TEST(UrlTarget, LinksInARowGetConsecutiveIdsCopiesShareThem)
{
    TUrlTarget a, b, c;
    a.SetLink("a.htm", "");
    b.SetLink("b.htm", "main");
    c.SetLink("a.htm", "");
    // Ids are compared with the first one, since earlier tests in the process may have drawn some.
    // The third link repeats the first URL and still gets its own id.
    EXPECT_EQ(b.LinkId, a.LinkId + 1);
    EXPECT_EQ(c.LinkId, a.LinkId + 2);
    EXPECT_EQ(NextLinkId, a.LinkId + 3);

    TUrlTarget copy;
    copy.CopyFrom(b);
    EXPECT_EQ(copy.Url, "b.htm");
    EXPECT_EQ(copy.Target, "main");
    EXPECT_EQ(copy.LinkId, b.LinkId);
    copy.Reset();
    EXPECT_EQ(copy.Url, "");
    EXPECT_EQ(copy.Target, "");
    EXPECT_EQ(copy.LinkId, 0);
}

TEST(UrlTargetDeathTest, FirstLinkAfterStartGetsTen)
{
    // A fresh run of the test program: no link has been made there yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process reports through its exit code, 0 when the first id is 10. In this process
    // the counter may already have moved on.
    EXPECT_EXIT(
        {
            TUrlTarget first;
            first.SetLink("x.htm", "");
            std::exit(first.LinkId == 10 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
