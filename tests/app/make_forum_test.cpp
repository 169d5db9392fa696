/*
 * Runs the Python generator for forum copies and inspects its output with the zipinfo and unzip
 * command line tools, so the archives are judged by a reader independent of the program. Two tests
 * call the generator directly to control its options and folder; the others examine the copy that
 * ForumCopy returns. Entry order, decoy entries and missing archives are checked exactly, because
 * tests of the window and of page requests rely on them.
 */
#include "support/capture.h"
#include "support/forum_fixture.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// The -1 option prints bare entry names, one per line, in the archive's own order, so callers can
// compare positions as well as contents.
std::vector<std::string> ZipinfoNames(const fs::path& zip)
{
    return CaptureLines("zipinfo -1 '" + zip.string() + "'");
}

// Returns the result of the run, 0 for success. The script's output is discarded, so a refusal
// shows only in that value.
int Generate(const fs::path& dir, const std::string& options)
{
    return testing_support::Run("python3 '" + (SourceDir() / "tools/make_forum.py").string() + "' '" + dir.string() +
                                "' " + options + " >/dev/null 2>&1");
}

} // namespace

// Folders a and b share a seed and must agree in every file's bytes and modification time. Folder
// c differs only in its seed and must give another post archive, which proves that the seed has an
// effect.
TEST(MakeForum, OutputIsByteIdenticalFromRunToRun)
{
    const fs::path tmp = FreshTempDir();
    ASSERT_EQ(Generate(tmp / "a", "--posts 120 --seed 7"), 0);
    ASSERT_EQ(Generate(tmp / "b", "--posts 120 --seed 7"), 0);
    ASSERT_EQ(Generate(tmp / "c", "--posts 120 --seed 8"), 0);
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(tmp / "a")) {
        if (!e.is_regular_file())
            continue;
        ++files;
        const fs::path rel = fs::relative(e.path(), tmp / "a");
        EXPECT_EQ(ReadFile(e.path()), ReadFile(tmp / "b" / rel)) << rel;
        EXPECT_EQ(fs::last_write_time(e.path()), fs::last_write_time(tmp / "b" / rel)) << rel;
    }
    // With 120 posts there is a single post archive. The count also guards the loop above, which
    // would pass without comparing anything if the folder were empty.
    EXPECT_EQ(files, 5); // three index archives, one post archive, the notes
    EXPECT_NE(ReadFile(tmp / "a/forumA/x0xxxx.zip"), ReadFile(tmp / "c/forumA/x0xxxx.zip"));
}

// Tries the values just outside the range at either end that must be refused: 0 and 200001.
TEST(MakeForum, RefusesPostCountsOutOfRange)
{
    const fs::path tmp = FreshTempDir();
    EXPECT_NE(Generate(tmp / "a", "--posts 0"), 0);
    EXPECT_NE(Generate(tmp / "a", "--posts 200001"), 0);
}

TEST(MakeForum, WritesTheStartFolderLayout)
{
    const fs::path dir = ForumCopy();
    ASSERT_FALSE(dir.empty());
    for (const char* folder : {"forumA", "forumB", "Forum3"})
        EXPECT_TRUE(fs::is_directory(dir / folder)) << folder;
    EXPECT_TRUE(fs::is_regular_file(dir / "forumnotes.txt"));
    // Directory iteration has no fixed order, so the names are collected in a set before
    // comparing.
    std::set<std::string> inA;
    for (const auto& e : fs::directory_iterator(dir / "forumA"))
        inA.insert(e.path().filename().string());
    // x2xxxx.zip is absent on purpose: other tests ask for posts 20000 and 25000 to reach a
    // missing archive.
    EXPECT_EQ(inA, (std::set<std::string>{"x.zip", "x0xxxx.zip", "x1xxxx.zip", "x3xxxx.zip"}));
    std::set<std::string> inB;
    for (const auto& e : fs::directory_iterator(dir / "forumB"))
        inB.insert(e.path().filename().string());
    EXPECT_EQ(inB, (std::set<std::string>{"x.zip"}));
    // unzip -t reads each entry and checks its CRC, so 0 means that the whole archive can be
    // extracted.
    for (const char* zip : {"forumA/x.zip", "forumA/x0xxxx.zip", "forumA/x1xxxx.zip", "forumA/x3xxxx.zip",
                            "forumB/x.zip", "Forum3/x.zip"})
        EXPECT_EQ(testing_support::Run("unzip -tqq '" + (dir / zip).string() + "'"), 0) << zip;
}

TEST(MakeForum, IndexArchivesHoldPagesDecoysStyleAndImage)
{
    const fs::path dir = ForumCopy();
    std::vector<std::string> want = {"index.htm", "style.css", "img/top.gif"};
    for (int k = 1; k <= 12; ++k)
        want.push_back("seite" + std::to_string(k) + ".dat");
    // Decoys near the page names: number 0, a capital S and no number at all. Forum A's page range
    // is still expected to be 1 to 12.
    want.insert(want.end(), {"seite0.dat", "Seite5.dat", "seite.dat"});
    EXPECT_EQ(ZipinfoNames(dir / "forumA/x.zip"), want);
    EXPECT_EQ(ZipinfoNames(dir / "forumB/x.zip"), (std::vector<std::string>{"index.htm", "style.css", "img/top.gif"}));
    EXPECT_EQ(Capture("unzip -p '" + (dir / "forumA/x.zip").string() + "' img/top.gif").substr(0, 6), "GIF89a");
}

TEST(MakeForum, PostArchivesHoldTheirPostsAndTheDecoys)
{
    const fs::path dir = ForumCopy();
    const auto x0 = ZipinfoNames(dir / "forumA/x0xxxx.zip");
    // Posts 1 to 9999 plus four decoys. Two of them, 0.htm and abc.htm, come first, so post n sits
    // at index n + 1: 1.htm at 2 and 9999.htm at 10000. The other two follow at 10001 and 10002.
    ASSERT_EQ(x0.size(), 9999u + 4u);
    EXPECT_EQ(x0.front(), "0.htm");
    EXPECT_EQ(x0[1], "abc.htm");
    EXPECT_EQ(x0[2], "1.htm");
    EXPECT_EQ(x0[10000], "9999.htm");
    EXPECT_EQ(x0[10001], "sub/7.htm");
    EXPECT_EQ(x0[10002], "8.HTM");
    const auto x3 = ZipinfoNames(dir / "forumA/x3xxxx.zip");
    ASSERT_EQ(x3.size(), 10000u);
    EXPECT_EQ(x3.front(), "30000.htm");
    EXPECT_EQ(x3.back(), "39999.htm");
    // Both methods occur, as in real forum copies.
    const std::string listing = Capture("zipinfo '" + (dir / "forumA/x1xxxx.zip").string() + "'");
    // zipinfo marks stored entries "stor" and normally deflated ones "defN".
    EXPECT_NE(listing.find(" stor "), std::string::npos);
    EXPECT_NE(listing.find(" defN "), std::string::npos);
}

TEST(MakeForum, PostsAreWindows1252HtmlWithEveryLinkForm)
{
    const fs::path dir = ForumCopy();
    std::string all;
    // Joins the first 30 posts, as a link form need only occur in one of them.
    for (int n = 1; n <= 30; ++n)
        all += Capture("unzip -p '" + (dir / "forumA/x0xxxx.zip").string() + "' " + std::to_string(n) + ".htm");
    for (const char* link : {"href=\"messages/", "href=\"index.htm\"", "href=\"#antworten\"", "href=\"seite",
                             "href=\"http://", "href=\"mailto:", "href=\"style.css\"", "src=\"img/top.gif\""})
        EXPECT_NE(all.find(link), std::string::npos) << link;
    EXPECT_NE(all.find("<li><a href=\"2.htm\">"), std::string::npos); // a bare "N.htm" link
    EXPECT_NE(all.find("charset=windows-1252"), std::string::npos);
    // Umlauts as single bytes (0xE4 0xF6 0xFC 0xDF ...), never as UTF-8 sequences.
    EXPECT_NE(all.find_first_of("\xE4\xF6\xFC\xDF"), std::string::npos);
    // In UTF-8 the letters ä, ö, ü and ß all begin with byte 0xC3, so its absence rules out that
    // encoding for them.
    EXPECT_EQ(all.find("\xC3"), std::string::npos);
}
