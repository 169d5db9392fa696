/*
 * Extracts small archives built on the spot to a folder on disk and checks what is there
 * afterwards, along with the extractor's count and reports. The tests set the options on a
 * TZipExtractor first and then hand it to ExtractAll, which selects the entries with "*", runs the
 * extraction and gathers the results in an Outcome. Two tests take the Tree of the output folder
 * before the run and compare it afterwards, so that stray files show as well as missing ones.
 * Tests with a table of cases use a new folder and a new extractor per case, so nothing carries
 * over.
 */
#include "platform/core/files.h"
#include "platform/core/hooks.h"
#include "support/paths.h"
#include "zip/component/zip_extractor.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace testing_support;
using namespace zip;
namespace fs = std::filesystem;

namespace {

// Every path below dir, relative to it, folders with a trailing "/"; links are listed, not followed.
std::set<std::string> Tree(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(dir)) {
        std::string name = fs::relative(item.path(), dir).string();
        // is_directory follows a link, so without the second test a link to a folder would be
        // marked as a folder.
        if (item.is_directory() && !item.is_symlink())
            name += '/';
        names.insert(name);
    }
    return names;
}

// While it lives, writes beyond limit bytes fail as on a full disk (EFBIG instead of the signal).
class FileSizeLimit
{
public:
    // The signal is ignored before the limit drops, because the default action of SIGXFSZ would
    // end the process at the first write too far. Only the soft limit changes; the hard one is
    // kept, so the old value can be set again without special rights.
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = saved_;
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // The limit and the signal handler belong to the whole process, so a copy would restore them a
    // second time at the end of its own life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

struct Outcome
{
    // Stays -1 when ExtractSelected throws, which keeps a failed run apart from one that extracted
    // nothing.
    int count = -1;
    bool cantWrite = false;
    std::vector<std::string> ended, skipped;
};

// The handlers set here refer to the local result and stay on z, so a caller must set both anew
// before z extracts again.
Outcome ExtractAll(TZipExtractor& z, const fs::path& archive, const fs::path& out)
{
    Outcome run;
    z.SetZipName(archive.string());
    z.SetDestDir(out.string());
    z.FilesList().Add("*");
    z.OnEndUnZip = [&](TZipExtractor&, int, const std::string& name) { run.ended.push_back(name); };
    // The reason is kept as its number before the name, as in "3 linkdir\planted.txt", so one
    // comparison covers both.
    z.OnSkippingFile = [&](TZipExtractor&, TSkipReason reason, const std::string& name, int, bool&) {
        run.skipped.push_back(std::to_string(reason) + " " + name);
    };
    // Just the write failure becomes a flag; another exception leaves this function and fails the
    // test.
    try {
        run.count = z.ExtractSelected();
    } catch (const ECantWriteUCF& e) {
        EXPECT_EQ(e.Message(), "Cant write uncompressed file");
        run.cantWrite = true;
    }
    return run;
}

} // namespace

// With 5000 bytes against a limit of 1000, a direct write could leave the first 1000 bytes behind.
// The test asks for the exception, no end report, and a folder and old content as they were
// before.
TEST(ZipExtractionToFiles, AFailedFinalWriteLeavesNoCutFile)
{
    // The page fits the write buffer whole, so the disk refuses it only when the file is finished.
    const std::string page(5000, 'p');
    struct Case
    {
        const char* note;
        const char* before; // the target's content beforehand, nullptr: none
    };
    const std::vector<Case> cases = {{"new file", nullptr}, {"overwritten file", "old page"}};
    for (const auto& c : cases) {
        const fs::path dir = FreshTempDir();
        const fs::path out = dir / "out";
        fs::create_directories(out);
        WriteFile(dir / "pages.zip", ZipBuilder().Add("page.htm", page).Build());
        if (c.before)
            WriteFile(out / "page.htm", c.before);
        const std::set<std::string> tree = Tree(out);
        plat::HookRecorder hooks;
        TZipExtractor z;
        z.OverwriteMode = Always;
        Outcome run;
        {
            // The limit also hits the test's own writes, so the archive is written before this
            // block and the checks, which may print, come after it.
            const FileSizeLimit limit(1000);
            run = ExtractAll(z, dir / "pages.zip", out);
        }
        EXPECT_TRUE(run.cantWrite) << c.note;
        EXPECT_TRUE(run.ended.empty()) << c.note;
        EXPECT_EQ(Tree(out), tree) << c.note;
        if (c.before) {
            EXPECT_EQ(ReadFile(out / "page.htm"), c.before) << c.note;
        }
        EXPECT_TRUE(hooks.errors.empty()) << c.note;
    }
}

// Places a link to a folder outside in the output folder and extracts entries whose paths lead
// through it. Nothing may arrive outside, while entries beside the link are still extracted.
TEST(ZipExtractionToFiles, NeverWritesThroughALinkedFolder)
{
    const fs::path dir = FreshTempDir();
    const fs::path out = dir / "out", outside = dir / "outside";
    fs::create_directories(out);
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, out / "linkdir");
    BuiltEntry folder;
    folder.name = "linkdir/made/";
    WriteFile(dir / "links.zip", ZipBuilder()
                                     .Add("linkdir/planted.txt", "planted")
                                     .Add("linkdir/sub/deeper.txt", "deeper")
                                     .Add(folder)
                                     .Add("LinkDir/cased.txt", "cased")
                                     .Add("real/fine.txt", "fine")
                                     .Build());
    TZipExtractor z;
    // The paths checked below, such as real/fine.txt, need the entries' folders to be kept.
    z.RecreateDirs = true;
    const Outcome run = ExtractAll(z, dir / "links.zip", out);
    EXPECT_TRUE(fs::is_empty(outside));
    // The whole list is compared, so it also shows that the folder entry linkdir/made/ is not
    // reported as skipped, although nothing was made for it.
    EXPECT_EQ(run.skipped, (std::vector<std::string>{"3 linkdir\\planted.txt", "3 linkdir\\sub\\deeper.txt"}));
    // A folder named like the link in other letter case is a folder of its own: names are exact when writing.
    EXPECT_EQ(ReadFile(out / "LinkDir" / "cased.txt"), "cased");
    EXPECT_EQ(ReadFile(out / "real" / "fine.txt"), "fine");
    // The three are linkdir/made/, LinkDir/cased.txt and real/fine.txt.
    EXPECT_EQ(run.count, 3); // the folder entry counts, as every folder entry does
}

// Even with OverwriteMode at Always, a link or a folder in the target's place is skipped, and the
// extraction goes on to the next entry.
TEST(ZipExtractionToFiles, ALinkOrAFolderAtTheTargetIsLeftAlone)
{
    struct Case
    {
        const char* note;
        bool link; // else a folder
    };
    const std::vector<Case> cases = {{"a link to a file outside", true}, {"a folder", false}};
    for (const auto& c : cases) {
        const fs::path dir = FreshTempDir();
        const fs::path out = dir / "out";
        fs::create_directories(out);
        WriteFile(dir / "victim.txt", "untouched");
        if (c.link)
            fs::create_symlink(dir / "victim.txt", out / "page.htm");
        else
            fs::create_directories(out / "page.htm");
        WriteFile(dir / "one.zip", ZipBuilder().Add("page.htm", "new").Add("next.htm", "next").Build());
        // Both targets differ here from a plain page.htm: the folder is listed as "page.htm/", and
        // the link as "../victim.txt", because fs::relative resolves links.
        const std::set<std::string> tree = Tree(out);
        TZipExtractor z;
        z.OverwriteMode = Always;
        const Outcome run = ExtractAll(z, dir / "one.zip", out);
        EXPECT_EQ(run.count, 1) << c.note;
        // The name in this report starts with the destination folder, unlike the reports for
        // entries behind a linked folder, which give the archive's path alone.
        EXPECT_EQ(run.skipped, std::vector<std::string>{"3 " + out.string() + "\\page.htm"}) << c.note;
        EXPECT_EQ(ReadFile(dir / "victim.txt"), "untouched") << c.note;
        std::set<std::string> expected = tree;
        expected.insert("next.htm");
        EXPECT_EQ(Tree(out), expected) << c.note;
    }
}

TEST(ZipExtractionToFiles, AReadOnlyFileIsReplacedOnlyWhenAllowed)
{
    struct Case
    {
        bool replaceReadOnly;
        const char* after;
        int count;
    };
    // Refused, the old text stays with a count of 0 and one skip; allowed, the new text is there
    // with a count of 1 and no skip.
    const std::vector<Case> cases = {{false, "old", 0}, {true, "new", 1}};
    for (const auto& c : cases) {
        const fs::path dir = FreshTempDir();
        const fs::path out = dir / "out";
        fs::create_directories(out);
        WriteFile(dir / "one.zip", ZipBuilder().Add("page.htm", "new").Build());
        WriteFile(out / "page.htm", "old");
        // All three write bits go, so the file is read-only for owner, group and others alike.
        fs::permissions(out / "page.htm", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        TZipExtractor z;
        z.OverwriteMode = Always;
        z.ReplaceReadOnly = c.replaceReadOnly;
        const Outcome run = ExtractAll(z, dir / "one.zip", out);
        EXPECT_EQ(run.count, c.count) << c.replaceReadOnly;
        EXPECT_EQ(ReadFile(out / "page.htm"), c.after) << c.replaceReadOnly;
        EXPECT_EQ(run.skipped.size(), c.count == 0 ? 1u : 0u) << c.replaceReadOnly;
    }
}

TEST(ZipExtractionToFiles, AFileGetsTheEntrysTimeAndReadOnlyAttribute)
{
    const fs::path dir = FreshTempDir();
    const fs::path out = dir / "out";
    BuiltEntry ro;
    ro.name = "ro.txt";
    ro.data = "read only";
    // In DOS attributes 0x01 is read-only and 0x20 is archive.
    ro.externalAttributes = 0x21;
    // The high half 0x3098 holds the date: 24 years after 1980, month 4, day 24. The low half
    // 0x645C holds 12 hours, 34 minutes and 28 steps of two seconds.
    ro.dosDateTime = 0x3098645C; // 2004-04-24 12:34:56
    WriteFile(dir / "attr.zip", ZipBuilder().Add(ro).Add("rw.txt", "writable").Build());
    TZipExtractor z;
    const Outcome run = ExtractAll(z, dir / "attr.zip", out);
    EXPECT_EQ(run.count, 2);
    EXPECT_EQ(Tree(out), (std::set<std::string>{"ro.txt", "rw.txt"}));
    EXPECT_EQ(plat::FileAge((out / "ro.txt").string()), static_cast<int32_t>(0x3098645C));
    EXPECT_EQ(fs::status(out / "ro.txt").permissions() & fs::perms::owner_write, fs::perms::none);
    // The counterpart without the attribute shows that files are not simply all made read-only.
    EXPECT_NE(fs::status(out / "rw.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}
