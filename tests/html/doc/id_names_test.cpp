#include "html/doc/id_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;

namespace {

// A document object that notes when it goes.
class Section : public TIDObject
{
public:
    Section(int32_t y, bool* gone = nullptr) : y_(y), gone_(gone) {}
    ~Section() override
    {
        if (gone_)
            *gone_ = true;
    }
    int32_t PositionY() override { return y_; }

private:
    int32_t y_;
    bool* gone_;
};

// Source index i sits at document position i + 100; positions up to 199 are laid out, each on a line of 10
// pixels.
class Positions : public TSourcePositionMap
{
public:
    int32_t SourceToDocPos(int32_t sourceIndex, bool atEnd) override
    {
        asked.push_back(sourceIndex);
        // Starts as true, so finding it false later proves that the call passed false.
        askedAtEnd = atEnd;
        return sourceIndex + 100;
    }
    bool CaretToPoint(plat::TCanvas*, int32_t pos, int32_t& x, int32_t& y) override
    {
        // False stands for a position that is not laid out yet; x and y are then left unset.
        if (pos > 199)
            return false;
        x = 5;
        y = pos * 10;
        return true;
    }
    std::vector<int32_t> asked;
    bool askedAtEnd = true;
};

std::vector<std::string> Names(const TIDNameList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.Strings(i));
    return names;
}

} // namespace

TEST(NamedPositions, SecondRegistrationOfANameReplacesTheFirst)
{
    Positions doc;
    TIDNameList list(&doc);
    list.AddCharPosition("intro", 1);
    // Differs from the first name in case alone, so it takes over the entry, and the list shows
    // the newer spelling.
    list.AddCharPosition("Intro", 2);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Strings(0), "Intro");
    EXPECT_EQ(static_cast<TChPosObj*>(list.Objects(0))->SourcePos, 2);

    Section section(77);
    // An entry may change its kind: the source position gives way to an object under the same
    // name.
    list.AddObject("INTRO", &section);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Objects(0), &section);
    EXPECT_EQ(list.Objects(0)->PositionY(), 77);
}

TEST(NamedPositions, NamesSortAndMatchWithoutRegardToCaseOnTheAnsiPage)
{
    Positions doc;
    TIDNameList list(&doc);
    Section a(1), b(2), c(3), d(4);
    list.AddObject("zeta", &a);
    list.AddObject("Alpha", &b);
    list.AddObject("mid", &d);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "mid", "zeta"}));
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);
    EXPECT_EQ(list.IndexOf("ZETA"), 2);
    EXPECT_EQ(list.IndexOf("beta"), -1);
    int index = -1;
    EXPECT_FALSE(list.Find("beta", index));
    // When the name is not found, the index is the place where it would be inserted: "beta"
    // belongs between "Alpha" and "mid".
    EXPECT_EQ(index, 1);
    list.AddObject("\xE4rger", &c);         // "ärger"
    // Case is ignored for letters beyond ASCII too, so byte C4 has to match E4. The ASSERT keeps
    // an index of -1 from reaching Objects below.
    ASSERT_GE(list.IndexOf("\xC4RGER"), 0); // "ÄRGER"
    EXPECT_EQ(list.Objects(list.IndexOf("\xC4RGER")), &c);
}

TEST(NamedPositions, ClearFreesSourcePositionsOnly)
{
    Positions doc;
    bool sectionGone = false;
    {
        Section section(10, &sectionGone);
        TIDNameList list(&doc);
        list.AddObject("s", &section);
        list.AddCharPosition("c", 4);
        // The same section stands under two names, so Clear meets it twice and must free it
        // neither time.
        list.AddObject("c2", &section);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_FALSE(sectionGone);
        // Replacing an entry of the tree leaves its object alone too.
        list.AddObject("x", &section);
        Section other(11);
        list.AddObject("x", &other);
        EXPECT_FALSE(sectionGone);
        EXPECT_EQ(section.PositionY(), 10);
    }
    // Shows that the flag does work, which gives the earlier checks for false their meaning.
    EXPECT_TRUE(sectionGone);
}

TEST(NamedPositions, ObjectThatGoesRemovesItsEntriesByObject)
{
    Positions doc;
    TIDNameList list(&doc);
    Section keep(1), go(2);
    list.AddObject("a", &go);
    list.AddObject("b", &keep);
    list.AddObject("c", &go);
    // Both entries of the object go, though another one stands between them.
    list.RemoveObject(&go);
    EXPECT_EQ(Names(list), std::vector<std::string>{"b"});
}

TEST(NamedPositions, SourcePositionAnswersTheCaretLineOrZero)
{
    Positions doc;
    TIDNameList list(&doc);
    list.AddCharPosition("near", 5);
    list.AddCharPosition("beyond", 150);
    // Source index 5 is document position 105, and 105 * 10 gives 1050. Index 150 leads to 250,
    // past the laid-out 199, so its answer is 0.
    EXPECT_EQ(list.Objects(list.IndexOf("near"))->PositionY(), 1050);
    EXPECT_EQ(doc.asked, std::vector<int32_t>{5});
    EXPECT_FALSE(doc.askedAtEnd);
    EXPECT_EQ(list.Objects(list.IndexOf("beyond"))->PositionY(), 0);

    // Without a map there is nothing to ask, and the position is 0 as well.
    TChPosObj orphan(nullptr, 3);
    EXPECT_EQ(orphan.PositionY(), 0);
}
