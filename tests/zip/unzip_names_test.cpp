/*
 * Checks the helpers around the procedural unzip code: matching of wildcards and file specs,
 * splitting and vetting of entry names, the saved percentage, archive totals and folder chains.
 * The first four tests run literal cases and need no files. The last two work in a fresh temporary
 * folder, where ZipBuilder supplies an archive whose sizes are known beforehand.
 */
#include "zip/procedural/unzip.h"

#include "platform/core/files.h"

#include "support/paths.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace testing_support;
using namespace zip;

// MatchWildChars takes the name first and the pattern second, the reverse of NameMatchesSpec. In
// the last case the final B can't match, so a matcher that retried each star at each position
// would need exponential time.
TEST(UnzipNames, WildcardsMatchAsTheRecursiveRuleDoes)
{
    struct Case
    {
        std::string name;
        const char* pattern;
        bool match;
    };
    const std::vector<Case> cases = {
        {"MESSAGES\\12.HTM", "*.HTM", true}, // "*" crosses "\"
        {"MESSAGES\\12.HTM", "12.HTM", false},
        {"MESSAGES\\12.HTM", "*\\12.HTM", true},
        {"", "*", true},
        {"", "", true},
        {"", "?", false},
        {"", "**", false},     // only a lone "*" matches an empty name
        {"AB", "AB**", false}, // ... also at the end of a longer one
        {"ABC", "AB**", true},
        {"ABC", "A?C", true},
        {"AC", "A?C", false},
        {"ABC", "*B*", true},
        {"ABC", "*D*", false},
        {"abc", "ABC", false}, // case counts here; the name test upper-cases both first
        {std::string(200, 'A'), "*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*A*B", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchWildChars(c.name, c.pattern), c.match) << c.name << " against " << c.pattern;
}

// "*.*" also accepts a name without a dot, so it can't be going through the plain wildcard rule,
// and an empty spec accepts any name as well.
TEST(UnzipNames, SpecsIgnoreCaseAndAllStandsForEverything)
{
    EXPECT_TRUE(NameMatchesSpec("*.*", "noextension"));
    EXPECT_TRUE(NameMatchesSpec("", "anything\\at.all"));
    EXPECT_TRUE(NameMatchesSpec("*.htm", "messages\\12.HTM"));
    EXPECT_FALSE(NameMatchesSpec("*.htm", "seite1.dat"));
}

TEST(UnzipNames, NamePartAndNamesThatStayInside)
{
    // The cut falls behind the last "/", "\" or ":", whichever comes last; here that is the colon.
    EXPECT_EQ(ZipNamePart("a/b\\c:d.txt"), "d.txt");
    EXPECT_EQ(ZipNamePart("plain"), "plain");
    EXPECT_EQ(ZipNamePart("dir\\"), "");
    struct Case
    {
        const char* name;
        bool inside;
    };
    // A part that is exactly ".." is refused even where the path would resolve inside, as in
    // "a/../b"; dots within a longer part, as in "..a", are harmless.
    const std::vector<Case> cases = {
        {"a.txt", true},  {"sub\\a.txt", true}, {"..a\\b..", true},      {"sub\\", true},
        {"..", false},    {"..\\a", false},     {"a\\..\\..\\b", false}, {"a/../b", false},
        {"\\abs", false}, {"/abs", false},      {"C:x", false},          {"c:\\x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EntryNameStaysInside(c.name), c.inside) << c.name;
}

// The result is 100 minus the truncated quotient, so growth comes out negative; an uncompressed
// size of 0 gives 0 instead of a division.
TEST(UnzipNames, PercentSavedInSixtyFourBits)
{
    struct Case
    {
        int64_t compressed, uncompressed;
        int percent;
    };
    const std::vector<Case> cases = {
        {0, 0, 0},
        {5, 0, 0},
        {50, 100, 50},
        {100, 100, 0},
        {150, 100, -50},
        {1, 3, 67},                   // 100 - 33
        {3000000000, 4000000000, 25}, // the product does not fit 32 bits
        {0, 4000000000, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentSaved(c.compressed, c.uncompressed), c.percent) << c.compressed << "/" << c.uncompressed;
}

TEST(UnzipNames, TotalsOfAnArchiveOrTheFileSize)
{
    const fs::path dir = FreshTempDir();
    BuiltEntry big;
    big.name = "big.txt";
    big.data = std::string(10000, 'q');
    big.method = zmDeflated;
    WriteFile(dir / "t.zip", ZipBuilder().Add("a.txt", "12345").Add(big).Build());
    WriteFile(dir / "plain.txt", std::string(777, 'x'));
    // Starts at a value no call returns, which shows that the output is written; the missing file
    // later resets it from 777 to 0.
    int64_t compressed = -1;
    EXPECT_EQ(GetZipTotals((dir / "t.zip").string(), compressed), 10005);
    EXPECT_EQ(compressed, static_cast<int64_t>(5 + ZipBuilder::RawDeflate(big.data).size()));
    EXPECT_EQ(GetZipTotals((dir / "plain.txt").string(), compressed), 777);
    EXPECT_EQ(compressed, 777);
    EXPECT_EQ(GetZipTotals((dir / "missing.zip").string(), compressed), 0);
    EXPECT_EQ(compressed, 0);
}

TEST(UnzipNames, FolderChainsAreMadeWithoutChangingTheCurrentFolder)
{
    // The current folder is shared by the whole process, hence the comparison before and after. A
    // trailing backslash is accepted, and a plain file in the way makes the chain fail.
    const fs::path dir = FreshTempDir();
    const std::string before = plat::GetCurrentDir();
    EXPECT_EQ(CreateFolderChain((dir / "x" / "y" / "z").string() + "\\"), 0);
    EXPECT_TRUE(fs::is_directory(dir / "x" / "y" / "z"));
    EXPECT_EQ(plat::GetCurrentDir(), before);
    EXPECT_EQ(CreateFolderChain((dir / "x" / "y").string()), 0); // there already
    WriteFile(dir / "file", "f");
    EXPECT_EQ(CreateFolderChain((dir / "file" / "sub").string()), -1);
    EXPECT_EQ(CreateFolderChain(""), -1);
    EXPECT_EQ(CreateFolderChain("C:\\drive"), -1);
}
