/*
 * Checks the forum list, the archive page range and the post range against a generated start
 * folder and against archives zipped for each case. The functions under test read and write a
 * TForumState and report through a view, here HeadlessForumView, whose fields the tests then
 * compare. FillForumList picks the current forum; the range scans depend on that name, which
 * ScanForum sets directly so that a folder outside the list can be scanned too. Paths are
 * relative, so an InFolder must be in place before a scan of a forum folder runs.
 */
#include "app/forum/forum_copies.h"

#include "platform/core/stringlist.h"
#include "support/forum_fixture.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// The forum list and labels without widgets; the list sorts as the combo box does.
class HeadlessForumView : public app::TForumView
{
public:
    HeadlessForumView()
    {
        // Sorting happens on Add, so the order in which the folder search returns names does not
        // show in the items.
        items.SetSorted(true);
        // An equal name is kept as a second item instead of being dropped or refused.
        items.Duplicates = plat::dupAccept;
    }
    void AddForumItem(const std::string& name) override { items.Add(name); }
    int ForumItemCount() const override { return items.Count(); }
    std::string ForumItem(int index) const override { return items[index]; }
    void SetForumItemIndex(int index) override { itemIndex = index; }
    void SetArchivePageCaption(const std::string& caption) override { label3 = caption; }
    void SetPostRangeCaption(const std::string& caption) override { label4 = caption; }

    std::vector<std::string> Items() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < items.Count(); ++i)
            out.push_back(items[i]);
        return out;
    }

    plat::TStringList items;
    // Stays -1 unless an item is selected, which is what the tests expect of an empty list.
    int itemIndex = -1;
    // No test expects "(..)", so a scan that fails to set its caption is noticed.
    std::string label3 = "(..)";
    std::string label4 = "(..)";
};

// The scans name everything relative to the current folder, which is the start folder.
using testing_support::InFolder;

struct Scanned
{
    std::string label3, label4;
    app::TForumState state;
};

// Both range scans of one forum folder, run in the start folder dir.
Scanned ScanForum(const fs::path& dir, const std::string& forum)
{
    InFolder in(dir);
    Scanned out;
    out.state.CurrentForum = forum;
    // A stale value that no case expects: a forum without pages must bring both ends back to 0,
    // not leave them as they were.
    out.state.ArchivePageMin = out.state.ArchivePageMax = 77;
    HeadlessForumView view;
    app::ScanArchivePages(out.state, view);
    app::ScanPostRange(out.state, view);
    out.label3 = view.label3;
    out.label4 = view.label4;
    return out;
}

// Writes an archive with Info-ZIP zip holding one small file per name (names may contain folders).
void InfoZip(const fs::path& zip, const std::vector<std::string>& names)
{
    // The entries are laid out in a folder beside the archive, "x.zip.src" for "x.zip". Folder and
    // name list are removed at the end, so that a forum folder scanned later holds just the
    // archive.
    const fs::path src = zip.parent_path() / (zip.filename().string() + ".src");
    std::string list;
    for (const auto& name : names) {
        WriteFile(src / name, "<html>" + name + "</html>");
        list += name + "\n";
    }
    fs::create_directories(zip.parent_path());
    WriteFile(src.string() + ".names", list);
    // Names come on standard input, so that one like "-4.htm" is not taken for an option.
    ASSERT_EQ(testing_support::Run("cd '" + src.string() + "' && zip -q -@ '" + fs::absolute(zip).string() + "' < '" +
                                   src.string() + ".names'"),
              0);
    fs::remove(src.string() + ".names");
    fs::remove_all(src);
}

// Both ends are included: Posts(5, 9) gives "5.htm" to "9.htm", five names.
std::vector<std::string> Posts(int from, int to)
{
    std::vector<std::string> names;
    for (int n = from; n <= to; ++n)
        names.push_back(std::to_string(n) + ".htm");
    return names;
}

} // namespace

// A post's archive is named by its number divided by 10000 without remainder: 9999 gives group 0
// and "x0xxxx.zip", 10000 gives 1, and 123456 gives 12 and "x12xxxx.zip". PostArchiveNameOfGroup
// takes that quotient directly, so 3 gives "x3xxxx.zip". The largest int checks that nothing
// overflows on the way.
TEST(ForumNames, ArchiveAndEntryNames)
{
    struct Case
    {
        std::string got, want;
    };
    const std::vector<Case> cases = {
        {app::IndexArchiveName("forumA"), "forumA\\x.zip"},
        {app::PostArchiveName("forumA", 1), "forumA\\x0xxxx.zip"},
        {app::PostArchiveName("forumA", 123), "forumA\\x0xxxx.zip"},
        {app::PostArchiveName("forumA", 9999), "forumA\\x0xxxx.zip"},
        {app::PostArchiveName("forumA", 10000), "forumA\\x1xxxx.zip"},
        {app::PostArchiveName("forumA", 123456), "forumA\\x12xxxx.zip"},
        {app::PostArchiveName("forumA", 2147483647), "forumA\\x214748xxxx.zip"},
        {app::PostArchiveNameOfGroup("forumB", 3), "forumB\\x3xxxx.zip"},
        {app::PostEntryName(123), "123.htm"},
        {app::ArchivePageEntryName(7), "seite7.dat"},
        // Without a forum folder every name begins with "\", which the file layer treats as missing.
        {app::IndexArchiveName(""), "\\x.zip"},
        {app::PostArchiveName("", 5), "\\x0xxxx.zip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(ForumCopies, ForumListOfTheGeneratedStartFolder)
{
    const fs::path dir = ForumCopy();
    ASSERT_FALSE(dir.empty());
    InFolder in(dir);
    app::TForumState state;
    HeadlessForumView view;
    app::FillForumList(state, view);
    // Forum3 is found by the search but does not begin with lower-case "forum"; the plain file does.
    EXPECT_EQ(view.Items(), (std::vector<std::string>{"forumA", "forumB", "forumnotes.txt"}));
    EXPECT_EQ(view.itemIndex, 0);
    EXPECT_EQ(state.CurrentForum, "forumA");
}

TEST(ForumCopies, ForumListIsSortedAndFiltered)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> folders, files;
        std::vector<std::string> items;
    };
    // A name counts when it begins with exactly "forum" in lower case, so "forum" alone is listed
    // while "FORUMx", "myforum" and "foru" are not. Files count as well as folders. The order
    // ignores case: "forumb" stands between "forumA" and "forumC", where a comparison by bytes
    // would put it last.
    const std::vector<Case> cases = {
        {"made in reverse order", {"forumB", "forumA"}, {}, {"forumA", "forumB"}},
        {"case of the prefix", {"FORUMx", "Forum2", "forum"}, {}, {"forum"}},
        {"hidden and other names", {".forumH", "myforum", "foru"}, {"forum.txt"}, {"forum.txt"}},
        {"mixed case after the prefix", {"forumb", "forumA", "forumC"}, {}, {"forumA", "forumb", "forumC"}},
        {"none", {"Forum3"}, {"notes.txt"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = FreshTempDir();
        for (const auto& f : c.folders)
            fs::create_directories(dir / f);
        for (const auto& f : c.files)
            WriteFile(dir / f, "x");
        InFolder in(dir);
        app::TForumState state;
        HeadlessForumView view;
        app::FillForumList(state, view);
        EXPECT_EQ(view.Items(), c.items);
        EXPECT_EQ(view.itemIndex, c.items.empty() ? -1 : 0);
        // The first item in sorted order becomes the current forum; with no items the name is
        // empty.
        EXPECT_EQ(state.CurrentForum, c.items.empty() ? "" : c.items[0]);
    }
}

TEST(ForumCopies, RangesOfTheGeneratedForums)
{
    const fs::path dir = ForumCopy();
    ASSERT_FALSE(dir.empty());
    struct Case
    {
        const char* forum;
        std::string pages, posts;
        int min, max;
    };
    // The two ranges are independent: Forum3 has an index archive with pages but no post archives.
    // Without pages the caption is "(0 .. 0)", without listed post archives "(? .. ?)", and a
    // plain file or a name that does not exist gives the same two captions as an empty forum.
    const std::vector<Case> cases = {
        // seite0.dat, Seite5.dat and seite.dat are no pages; x2xxxx.zip is missing and x1xxxx.zip is not listed.
        {"forumA", "(1 .. 12)", "(1 .. 39999)", 1, 12}, {"forumB", "(0 .. 0)", "(? .. ?)", 0, 0},
        {"Forum3", "(1 .. 12)", "(? .. ?)", 1, 12},     {"forumnotes.txt", "(0 .. 0)", "(? .. ?)", 0, 0},
        {"nothing", "(0 .. 0)", "(? .. ?)", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forum);
        const Scanned got = ScanForum(dir, c.forum);
        EXPECT_EQ(got.label3, c.pages);
        EXPECT_EQ(got.label4, c.posts);
        EXPECT_EQ(got.state.ArchivePageMin, c.min);
        EXPECT_EQ(got.state.ArchivePageMax, c.max);
    }
}

TEST(ForumCopies, ArchivePageRangeOfInfoZipArchives)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> entries; // empty: no index archive at all, or junk
        std::string label;
        std::string junk = {}; // written as x.zip when given
    };
    // A page is an entry "seite<number>.dat" at the top level of the archive, matched with its
    // case and with a number above 0. Both ends are tracked over all entries, so 40, 7, 9, 3 gives
    // 3 and 40 in whatever order they are stored. In the hexadecimal case "$10" is 16, which makes
    // the range 4 .. 16.
    const std::vector<Case> cases = {
        {"pages and decoys",
         {"index.htm", "seite1.dat", "seite12.dat", "seite0.dat", "Seite5.dat", "seite.dat"},
         "(1 .. 12)"},
        {"no pages", {"index.htm", "style.css"}, "(0 .. 0)"},
        {"lowest page found last", {"seite40.dat", "seite7.dat", "seite9.dat", "seite3.dat"}, "(3 .. 40)"},
        {"not integers", {"seite-2.dat", "seite2a.dat", "seite5.DAT", "seite6.dat.bak", "seite.dat"}, "(0 .. 0)"},
        // The standard conversion: surrounding blanks and "$" hexadecimal are integers too.
        {"blanks and hexadecimal", {"seite 4.dat", "seite$10.dat"}, "(4 .. 16)"},
        {"pages in a folder", {"sub/seite99.dat", "seite8.dat"}, "(8 .. 8)"},
        {"no index archive", {}, "(0 .. 0)"},
        {"index archive that is no zip", {}, "(0 .. 0)", "seite1.dat seite2.dat, but no archive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = FreshTempDir();
        fs::create_directories(dir / "forumZ");
        // With neither entries nor junk no x.zip is written, which is the case without an index
        // archive.
        if (!c.entries.empty())
            InfoZip(dir / "forumZ/x.zip", c.entries);
        else if (!c.junk.empty())
            WriteFile(dir / "forumZ/x.zip", c.junk);
        EXPECT_EQ(ScanForum(dir, "forumZ").label3, c.label);
    }
}

TEST(ForumCopies, PostArchiveCountsOnlyPostEntries)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> entries;
        int lo, hi;
    };
    // Post numbers must be above 0 and the ".htm" in lower case, and entries in folders are passed
    // over. In the last case -4 is dropped, "+6" reads as 6 and "007" as 7, hence 6 and 7. An
    // archive without any post gives -1 for both ends.
    const std::vector<Case> cases = {
        {"posts and decoys", {"0.htm", "abc.htm", "12.htm", "sub/7.htm", "3.htm", "8.HTM", "5.html"}, 3, 12},
        {"decoys only", {"0.htm", "abc.htm", "sub/7.htm", "8.HTM"}, -1, -1},
        {"one post", {"10000.htm"}, 10000, 10000},
        {"signs and leading zeros", {"-4.htm", "+6.htm", "007.htm"}, 6, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path zip = FreshTempDir() / "x0xxxx.zip";
        InfoZip(zip, c.entries);
        // Neither result is ever 99, so the call must set both values itself, also when it finds
        // nothing.
        int lo = 99, hi = 99;
        app::ScanPostArchive(lo, hi, zip.string());
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
    }
    const fs::path dir = FreshTempDir();
    WriteFile(dir / "junk.zip", std::string(3000, 'j'));
    // Besides junk bytes and a path that does not exist, this tries a folder and a file that can
    // be opened but whose start cannot be read. Each must end as -1 and -1, like an archive
    // without posts.
    for (const fs::path& p : {dir / "junk.zip", dir / "missing.zip", dir, fs::path("/proc/self/mem")}) {
        int lo = 99, hi = 99;
        app::ScanPostArchive(lo, hi, p.string());
        EXPECT_EQ(lo, -1) << p;
        EXPECT_EQ(hi, -1) << p;
    }
}

// The lower end comes from the archive with the lowest number and the upper end from the one with
// the highest. A question mark means that no post archive was listed; -1 means that one was listed
// but gave no posts. So a damaged x3xxxx.zip beside a good x0xxxx.zip gives "(1 .. -1)".
TEST(ForumCopies, PostRangeFromTheLowestAndHighestArchive)
{
    const fs::path forum = ForumCopy();
    ASSERT_FALSE(forum.empty());
    // Names of files in the forum folder: a generated archive, an Info-ZIP archive of posts, or junk bytes.
    struct File
    {
        std::string name;
        std::string generated;          // copied from the generated forumA
        std::vector<std::string> posts; // else zipped with Info-ZIP
        std::string junk;               // else written as is
    };
    struct Case
    {
        const char* what;
        std::vector<File> files;
        std::string label;
    };
    const File x0{"x0xxxx.zip", "x0xxxx.zip", {}, {}};
    const File x3{"x3xxxx.zip", "x3xxxx.zip", {}, {}};
    const File index{"x.zip", "x.zip", {}, {}};
    // In the odd names case "x4abcd.zip" yields the number 4, so "x4xxxx.zip" is looked for and
    // not found, while the "y" of "xyxxxx.zip" is no number; both ends become -1. Once the real
    // "x4xxxx.zip" lies beside it, that one is read and gives 40001 .. 40002, and the posts 1 and
    // 2 in the odd file do not count.
    const std::vector<Case> cases = {
        {"generated x0 and x3", {index, x0, x3}, "(1 .. 39999)"},
        {"only the index archive", {index}, "(? .. ?)"},
        {"highest archive damaged", {index, x0, {"x3xxxx.zip", "", {}, std::string(5000, 'd')}}, "(1 .. -1)"},
        {"highest archive without posts",
         {index, x0, {"x3xxxx.zip", "", {"0.htm", "abc.htm", "8.HTM"}, ""}},
         "(1 .. -1)"},
        {"lowest archive damaged", {{"x0xxxx.zip", "", {}, "junk"}, x3}, "(-1 .. 39999)"},
        // The archives in between are not listed, whatever they hold.
        {"middle archive ignored",
         {{"x0xxxx.zip", "", Posts(5, 9), ""},
          {"x1xxxx.zip", "", {"1.htm", "99999.htm"}, ""},
          {"x3xxxx.zip", "", Posts(30000, 30010), ""}},
         "(5 .. 30010)"},
        {"one archive", {{"x12xxxx.zip", "", Posts(120001, 120003), ""}}, "(120001 .. 120003)"},
        // Only the part between "x" and the last eight characters is read; the archive is then named by its number.
        {"odd names", {{"x4abcd.zip", "", Posts(40001, 40002), ""}, {"xyxxxx.zip", "", Posts(1, 2), ""}}, "(-1 .. -1)"},
        {"odd name beside the real one",
         {{"x4abcd.zip", "", Posts(1, 2), ""}, {"x4xxxx.zip", "", Posts(40001, 40002), ""}},
         "(40001 .. 40002)"},
        {"upper-case names", {{"X0XXXX.ZIP", "", Posts(11, 12), ""}}, "(11 .. 12)"},
        {"a folder named like an archive", {{"x7xxxx.zip/", "", {}, ""}}, "(-1 .. -1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = FreshTempDir();
        const fs::path copy = dir / "forumQ";
        fs::create_directories(copy);
        for (const auto& f : c.files) {
            if (!f.generated.empty())
                fs::create_symlink(forum / "forumA" / f.generated, copy / f.name);
            else if (!f.posts.empty())
                InfoZip(copy / f.name, f.posts);
            else if (f.name.back() == '/')
                fs::create_directories(copy / f.name);
            else
                WriteFile(copy / f.name, f.junk);
        }
        EXPECT_EQ(ScanForum(dir, "forumQ").label4, c.label);
    }
}

// With no forum folder the names begin with "\": they name nothing, and the start folder's own x.zip is not read.
TEST(ForumCopies, NoForumFolderScansNothing)
{
    const fs::path dir = FreshTempDir();
    // Decoys in the start folder itself: if they were read, the captions would be "(3 .. 3)" and
    // "(1 .. 3)". Neither name begins with "forum", so FillForumList finds nothing and leaves the
    // current forum empty.
    InfoZip(dir / "x.zip", {"seite3.dat"});
    InfoZip(dir / "x0xxxx.zip", Posts(1, 3));
    InFolder in(dir);
    app::TForumState state;
    HeadlessForumView view;
    app::FillForumList(state, view);
    EXPECT_EQ(state.CurrentForum, "");
    EXPECT_EQ(view.itemIndex, -1);
    app::ScanArchivePages(state, view);
    app::ScanPostRange(state, view);
    EXPECT_EQ(view.label3, "(0 .. 0)");
    EXPECT_EQ(view.label4, "(? .. ?)");
}
