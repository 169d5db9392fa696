/*
 * Checks the path functions, which work on names as text, and the file functions, which turn
 * backslash names into disk names and look them up. Tests that touch the disk build a fresh
 * temporary folder, write what they need with forward slashes and hold an InFolder so that
 * relative names resolve there. The same files are then reached through backslash names, often in
 * another case.
 */
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace plat;
namespace fs = std::filesystem;
using testing_support::InFolder;

namespace {

// Collects the names in the order the search gives them, so the expected lists fix the order too.
// Folders get a trailing slash to tell them from files.
std::vector<std::string> Search(const std::string& pattern, int attr)
{
    std::vector<std::string> names;
    TSearchRec rec;
    // FindFirst and FindNext return 0 as long as rec holds a match, and the same rec carries the
    // search from one call to the next. FindClose follows even when nothing was found.
    for (int r = FindFirst(pattern, attr, rec); r == 0; r = FindNext(rec))
        names.push_back(rec.Name + ((rec.Attr & faDirectory) ? "/" : ""));
    FindClose(rec);
    return names;
}

} // namespace

TEST(Paths, PartsTreatBackslashSlashAndColonAsDelimiters)
{
    struct Case
    {
        const char* name;
        const char* path;
        const char* dir;
        const char* file;
        const char* ext;
    };
    // The path runs up to and including the last delimiter, and the folder drops that delimiter
    // except after a drive colon or for the root alone. The extension starts at the last dot of
    // the file name, so "a.b\c" has none and "b.tar.gz" has ".gz".
    const std::vector<Case> cases = {
        {"forumA\\x0xxxx.zip", "forumA\\", "forumA", "x0xxxx.zip", ".zip"},
        {"C:\\a\\b.tar.gz", "C:\\a\\", "C:\\a", "b.tar.gz", ".gz"},
        {"C:x.txt", "C:", "C:", "x.txt", ".txt"},
        {"\\top", "\\", "\\", "top", ""},
        {"a.b\\c", "a.b\\", "a.b", "c", ""},
        {"/tmp/z.htm", "/tmp/", "/tmp", "z.htm", ".htm"},
        {"noext", "", "", "noext", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    }
    EXPECT_EQ(ChangeFileExt("a\\b.zip", ".zfc"), "a\\b.zfc");
    // The dot belongs to the folder, so the new extension is appended and nothing is replaced.
    EXPECT_EQ(ChangeFileExt("a.d\\b", ".zfc"), "a.d\\b.zfc");
    EXPECT_EQ(IncludeTrailingBackslash("forumA"), "forumA\\");
    EXPECT_EQ(IncludeTrailingBackslash("forumA\\"), "forumA\\");
    EXPECT_EQ(ExcludeTrailingBackslash("forumA\\"), "forumA");
}

TEST(Paths, WindowsRootsDrivesAndSharesNameNothing)
{
    // An empty result means the name has no place on the disk. The existence checks below must
    // then answer false, even on a system that has such a file under forward slashes.
    for (const char* name : {"\\etc\\passwd", "\\\\server\\share\\x", "C:\\Windows", "c:x", ""})
        EXPECT_EQ(ToDiskPath(name), "") << name;
    EXPECT_EQ(ToDiskPath("forumA\\x.zip"), "forumA/x.zip");
    EXPECT_FALSE(FileExists("\\etc\\passwd"));
    EXPECT_FALSE(DirectoryExists("\\"));
}

TEST(Files, BackslashNamesReachTheDiskAndCaseFallsBack)
{
    auto dir = testing_support::FreshTempDir();
    testing_support::WriteFile(dir / "forumA" / "X.zip", "zip");
    testing_support::WriteFile(dir / "two" / "a.txt", "1");
    testing_support::WriteFile(dir / "two" / "A.txt", "2");
    testing_support::WriteFile(dir / "two" / "b.TXT", "3");
    // Needs a name: an unnamed object would be destroyed at the end of this line, before the
    // checks run.
    InFolder in(dir);
    EXPECT_TRUE(FileExists("forumA\\X.zip"));
    EXPECT_TRUE(FileExists("forumA\\x.zip"));  // the one name that matches without regard to case
    // Ignoring case applies to the folder part as well as to the file name.
    EXPECT_TRUE(FileExists("FORUMA\\x.ZIP"));
    EXPECT_TRUE(DirectoryExists("forumA"));
    EXPECT_FALSE(FileExists("forumA"));
    TMemoryStream m;
    m.LoadFromFile("two\\A.txt");  // an exact match wins
    EXPECT_EQ(m.View(), "2");
    // Neither a.txt nor A.txt matches exactly, and with two candidates the lookup picks neither.
    EXPECT_FALSE(FileExists("two\\a.TXT")); // two candidates differ only in case
    EXPECT_TRUE(FileExists("two\\B.txt"));
    EXPECT_EQ(FileSizeOf("forumA\\x.zip"), 3);
}

TEST(Files, SearchIsCaseInsensitiveHidesDotFilesAndAsksForFolders)
{
    auto dir = testing_support::FreshTempDir();
    fs::create_directories(dir / "forumB");
    fs::create_directories(dir / "ForumA");
    fs::create_directories(dir / ".forumhidden");
    testing_support::WriteFile(dir / "forumnotes.txt", "n");
    testing_support::WriteFile(dir / "forumB" / "x1xxxx.zip", "z");
    testing_support::WriteFile(dir / "ForumA" / "X0XXXX.ZIP", "z");
    InFolder in(dir);
    // faDirectory adds folders to the plain files and does not replace them; with 0 only files are
    // left.
    EXPECT_EQ(Search("forum*", faDirectory), (std::vector<std::string>{"ForumA/", "forumB/", "forumnotes.txt"}));
    EXPECT_EQ(Search("forum*", 0), (std::vector<std::string>{"forumnotes.txt"}));
    EXPECT_EQ(Search(".forum*", faDirectory), std::vector<std::string>{});
    // A dot name needs faHidden even when the pattern itself begins with a dot.
    EXPECT_EQ(Search(".forum*", faDirectory | faHidden), std::vector<std::string>{".forumhidden/"});
    // The name comes back as it is on disk and without the folder part of the pattern.
    EXPECT_EQ(Search("ForumA\\x*.zip", faAnyFile), std::vector<std::string>{"X0XXXX.ZIP"});
    EXPECT_EQ(Search("*.*", 0), std::vector<std::string>{"forumnotes.txt"});
    EXPECT_EQ(Search("missing\\*", faAnyFile), std::vector<std::string>{});
    TSearchRec rec;
    EXPECT_NE(FindFirst("nothing*", faAnyFile, rec), 0);
}

TEST(Files, MaskMatchingTable)
{
    struct Case
    {
        const char* name;
        const char* mask;
        bool match;
    };
    // A star may match nothing, a question mark needs exactly one character, and "*.*" also takes
    // names without a dot. The last row has seven stars and no b to find, so a matcher that tried
    // every split would take very long.
    const std::vector<Case> cases = {
        {"x12xxxx.zip", "x*xxxx.zip", true}, {"X.ZIP", "x*.zip", true}, {"x.zi", "x*.zip", false},
        {"abc", "a?c", true},                {"ac", "a?c", false},      {"anything", "*", true},
        {"a.b", "*.*", true},                {"noext", "*.*", true},    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "a*a*a*a*a*a*a*b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(Files, DosDatesAndFolderOperations)
{
    auto dir = testing_support::FreshTempDir();
    InFolder in(dir);
    // The high word 30A5 holds 24 years after 1980, month 5 and day 5. The low word 6B2C holds 13
    // hours, 25 minutes and 12 units of two seconds, which makes 24 seconds.
    int32_t d = DateTimeToFileDate(FileDateToUnix(0x30A56B2C));
    EXPECT_EQ(d, 0x30A56B2C); // 2004-05-05 13:25:24, round trip through local time
    EXPECT_TRUE(ForceDirectories("a\\b\\c"));
    EXPECT_TRUE(DirectoryExists("a\\b\\c"));
    testing_support::WriteFile(dir / "a" / "f.txt", "x");
    EXPECT_TRUE(FileSetDate("a\\f.txt", 0x30A56B2C));
    EXPECT_EQ(FileAge("a\\f.txt"), 0x30A56B2C);
    EXPECT_EQ(FileAge("a\\none"), -1);
    EXPECT_TRUE(RenameFile("a\\f.txt", "a\\g.txt"));
    EXPECT_FALSE(RenameFile("a\\g.txt", "a\\b")); // target exists
    EXPECT_TRUE(DeleteFile("a\\g.txt"));
    // The second call fails because the file is already gone.
    EXPECT_FALSE(DeleteFile("a\\g.txt"));
    EXPECT_TRUE(RemoveDir("a\\b\\c"));
    // The dot is dropped and the double dot takes b away again. The file need not exist, as x.zip
    // was never written.
    EXPECT_EQ(ExpandFileName("a\\.\\b\\..\\x.zip"), GetCurrentDir() + "/a/x.zip");
    EXPECT_GT(DiskFree(), 0);
}
