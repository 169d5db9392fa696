/*
 * Runs TZipExtractor against archives packed by zip, 7zz and a Python script, and checks counts,
 * stream contents, events, exceptions and files on disk. Made() builds the archives in a folder of
 * its own. Most tests go through ExtractFrom, which names one of them to an extractor and extracts
 * into a stream that already holds five bytes; tests of extraction to disk set a target folder,
 * fill FilesList and call ExtractSelected. The archives are shared by the tests of a process, so a
 * test that needs to alter one works on a copy in a folder from FreshTempDir. Settings and
 * handlers are put on the extractor before the extraction they are meant to affect.
 */
#include "deflate_samples.h"
#include "platform/core/files.h"
#include "platform/core/hooks.h"
#include "platform/core/streams.h"
#include "support/paths.h"
#include "zip/component/zip_extractor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace testing_support;
using namespace zip;
namespace fs = std::filesystem;

namespace {

// The source tree every zip program packs, and the archives made of it.
struct Fixtures
{
    fs::path dir;
    std::map<std::string, std::string> files; // stored path (with "/") -> content

    // Joins the names without checking that the archive exists, so a misspelt name shows up later,
    // as an open failure in the test that uses it.
    std::string Path(const std::string& archive) const { return (dir / archive).string(); }
};

// Built once per process, by whichever test asks first. Tests that install hooks call it before they do, and the
// build runs under recorders of its own all the same: its probes pump and may show boxes, and a test's pump hook
// that reached back into Made() while its static is being built would abort the program.
const Fixtures& Made()
{
    // A local static is initialised by the first call, and later calls get the same object. A
    // failed EXPECT in the lambda is therefore reported in the test that asked first, while later
    // tests go on with whatever archives were made. An exception leaves the static uninitialised,
    // and the next call builds again.
    static const Fixtures f = [] {
        const plat::HookRecorder quiet;
        Fixtures x;
        // Beside the test's own folder, which a later FreshTempDir call in the same test empties.
        x.dir = FreshTempDir().parent_path() / ("unzip-fixtures." + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run may bear the same name and is
        // cleared first.
        fs::remove_all(x.dir);
        fs::create_directories(x.dir);
        // The keys use "/" because the packing programs are given the names in that form; tests
        // ask the extractor for the same entries with "\". At 70000 bytes big.htm needs three
        // output blocks, 32768 + 32768 + 4464, and empty.txt covers an entry without data.
        x.files = {{"index.htm", SampleText(5000, 1)},
                   {"img/top.gif", RandomBytes(3000, 2)},
                   {"empty.txt", ""},
                   {"big.htm", SampleText(70000, 3)},
                   {"sub/deep/page.htm", SampleText(900, 4)}};
        const fs::path src = x.dir / "src";
        for (const auto& [name, data] : x.files) {
            // For a name without a folder the parent is src itself, so the first pass, which
            // handles big.htm in map order, creates src too.
            fs::create_directories((src / name).parent_path());
            WriteFile(src / name, data);
        }
        // Commands run from inside src so that the stored names are relative, such as
        // "sub/deep/page.htm". The archives go to "../", outside the tree being packed.
        const std::string cd = "cd '" + src.string() + "' && ";
        const std::string all = " index.htm img/top.gif empty.txt big.htm sub/deep/page.htm";
        EXPECT_EQ(Run(cd + "zip -q -X ../infozip.zip" + all), 0);
        // The pipe matters: zip cannot seek back in it to fill the CRC and sizes into a local
        // header, so it has to write them after the data.
        EXPECT_EQ(Run(cd + "zip -q -X - index.htm big.htm | cat > ../infozip-stream.zip"), 0); // data descriptors
        EXPECT_EQ(Run(cd + "7zz a -tzip -bd -bb0 ../7z.zip" + all + " > /dev/null"), 0);
        // The writers draw each encryption header at random, and one header in 256 lets a wrong password pass
        // its check byte. Draw again until the empty password fails the check for every entry, as it nearly
        // always does, so the tests of a missing password do not depend on the draw.
        const std::vector<std::pair<std::string, std::string>> encrypted = {
            {"infozip-crypt.zip", "zip -q -X -P secret ../infozip-crypt.zip index.htm big.htm"},
            {"infozip-crypt0.zip", "zip -q -X -0 -P secret ../infozip-crypt0.zip index.htm big.htm"}, // stored
            {"7z-crypt.zip",
             "7zz a -tzip -bd -bb0 -mem=ZipCrypto -psecret ../7z-crypt.zip index.htm big.htm > /dev/null"}};
        for (const auto& [archive, command] : encrypted) {
            bool refused = false;
            // A draw with two entries is accepted with a chance of 255/256 squared, about 99.2
            // percent. Eight refusals in a row therefore point to something other than bad luck.
            for (int attempt = 0; attempt < 8 && !refused; ++attempt) {
                // Both programs update an archive that already exists, so the old one is removed
                // to make each attempt start from nothing. On the first attempt there is no file,
                // and remove simply returns false.
                fs::remove(x.dir / archive);
                EXPECT_EQ(Run(cd + command), 0) << archive;
                TZipExtractor probe;
                int badPassword = 0;
                probe.OnSkippingFile = [&](TZipExtractor&, TSkipReason reason, const std::string&, int, bool&) {
                    badPassword += reason == srBadPassword;
                };
                plat::TMemoryStream sink;
                probe.SetZipName(x.Path(archive));
                // The pattern "*" selects both entries, so a single run puts the empty password to
                // both headers.
                probe.ExtractToStream(&sink, "*");
                // Each archive holds two entries, and the handler adds 1 for each one skipped for
                // its password. A total of 2 means both were refused; with 1, one check byte let
                // the empty password through and the archive is made again.
                refused = badPassword == 2;
            }
            EXPECT_TRUE(refused) << archive << ": the empty password passed the check of every draw";
        }
        // Archives that the tests name but no command above creates, such as blocks.zip,
        // corrupt.zip and set.zip, have to come from this script, which gets the folder as its
        // argument.
        EXPECT_EQ(Run("python3 '" + (SourceDir() / "tools" / "make_unzip_fixtures.py").string() + "' '" +
                      x.dir.string() + "'"),
                  0);
        return x;
    }();
    return f;
}

// Extraction into a stream that already holds "keep:", as the application's shared stream may.
struct Extracted
{
    // The return value of ExtractToStream. It is 0 both when no entry matched and when the one
    // that matched was skipped or failed, so tests look at the stream or the handlers to tell
    // these apart.
    int count;
    // The whole stream including the prefix: tests compare with "keep:" plus the text, or take 5
    // off the size to get the number of bytes extracted.
    std::string stream;
};

// The caller owns the extractor, so its password, handlers and the directory it has read carry
// over from one call to the next. An exception from the extraction passes straight through, and
// what the stream had received by then is lost with it.
Extracted ExtractFrom(TZipExtractor& z, const std::string& archive, const std::string& name)
{
    plat::TMemoryStream s;
    s.WriteBuffer("keep:", 5);
    z.SetZipName(Made().Path(archive));
    const int n = z.ExtractToStream(&s, name);
    // The view is copied into a string because the stream it looks into is destroyed on return.
    return {n, std::string(s.View())};
}

} // namespace

TEST(ZipExtractor, ExtractsEntriesWrittenByEveryZipProgram)
{
    const auto& f = Made();
    const std::string page = f.files.at("index.htm"), big = f.files.at("big.htm");
    struct Case
    {
        const char* archive;
        const char* name;
        int count;
        // Empty has two meanings. With a count of 0, or "empty" in the name, nothing may be added
        // to the stream; in the other rows it means that the text is not compared and there must
        // just be some.
        std::string content;
    };
    // Names match regardless of case and with "\" between folders, so "Index.HTM" finds index.htm
    // while "img/top.gif" finds nothing. When a name matches two entries, as in twice.zip, both
    // are written one after the other and the count is 2.
    const std::vector<Case> cases = {
        {"infozip.zip", "index.htm", 1, page},
        {"infozip.zip", "Index.HTM", 1, page},
        {"infozip.zip", "img\\top.gif", 1, f.files.at("img/top.gif")},
        {"infozip.zip", "img/top.gif", 0, ""},
        {"infozip.zip", "empty.txt", 1, ""},
        {"infozip.zip", "big.htm", 1, big},
        {"infozip.zip", "sub\\deep\\page.htm", 1, f.files.at("sub/deep/page.htm")},
        {"infozip.zip", "missing.htm", 0, ""},
        {"infozip-stream.zip", "big.htm", 1, big},
        {"7z.zip", "INDEX.htm", 1, page},
        {"7z.zip", "img\\top.gif", 1, f.files.at("img/top.gif")},
        {"7z.zip", "empty.txt", 1, ""},
        {"7z.zip", "big.htm", 1, big},
        {"blocks.zip", "stored.htm", 1, ""},
        {"blocks.zip", "fixed.htm", 1, ""},
        {"blocks.zip", "dynamic.htm", 1, ""},
        {"blocks.zip", "storedblocks.htm", 1, ""},
        {"blocks.zip", "empty.htm", 1, ""},
        {"blocks.zip", "big.htm", 1, ""},
        {"descriptors.zip", "signed.htm", 1, ""},
        {"descriptors.zip", "bare.htm", 1, ""},
        {"descriptors.zip", "after.htm", 1, "after the descriptors"},
        {"twice.zip", "a\\same.htm", 2, "first second"},
    };
    TZipExtractor z;
    for (const auto& c : cases) {
        // One extractor serves the whole table, so the rows also cover repeated use of an archive
        // and the change to another.
        const Extracted got = ExtractFrom(z, c.archive, c.name);
        EXPECT_EQ(got.count, c.count) << c.archive << " " << c.name;
        // The generated archives' texts are checked by their CRC; the others by content too.
        if (c.count == 0 || !c.content.empty() || std::string(c.name).find("empty") != std::string::npos)
            EXPECT_TRUE(got.stream == "keep:" + c.content) << c.archive << " " << c.name << ": " << got.stream.size();
        else
            EXPECT_GT(got.stream.size(), 5u) << c.archive << " " << c.name;
    }
}

TEST(ZipExtractor, EmptyNameOrNoStreamAnswersZeroWithoutOpening)
{
    TZipExtractor z;
    // The file does not exist, so an attempt to open it would throw. An answer of 0 thus shows
    // that the name and the stream are checked first, and the last call, with both given, shows
    // that the open really fails.
    z.SetZipName((Made().dir / "no-such.zip").string());
    plat::TMemoryStream s;
    // A name made of blanks, tabs and line ends counts as empty.
    for (const char* name : {"", "   ", "\t \r\n"})
        EXPECT_EQ(z.ExtractToStream(&s, name), 0) << '"' << name << '"';
    EXPECT_EQ(z.ExtractToStream(nullptr, "index.htm"), 0);
    EXPECT_FALSE(z.ArchiveIsOpen());
    EXPECT_THROW(z.ExtractToStream(&s, "index.htm"), plat::EFOpenError);
}

TEST(ZipExtractor, KeepsTheDirectoryWhileTheFileTimeIsUnchanged)
{
    const auto& f = Made();
    const fs::path work = FreshTempDir() / "work.zip";
    fs::copy_file(f.Path("infozip.zip"), work);
    // Taken before the file is overwritten, since the copy gives it a new time.
    const int32_t time = plat::FileAge(work.string());
    TZipExtractor z;
    plat::TMemoryStream s;
    z.SetZipName(work.string());
    EXPECT_EQ(z.ExtractToStream(&s, "index.htm"), 1);

    // Another archive under the same name and time: the directory read first still answers.
    fs::copy_file(f.Path("blocks.zip"), work, fs::copy_options::overwrite_existing);
    // The contents now differ and only the time is put back. While the same archive stays current,
    // the time alone decides whether its directory is read again.
    ASSERT_TRUE(plat::FileSetDate(work.string(), time));
    z.SetZipName(work.string());
    // dynamic.htm is in blocks.zip and not in infozip.zip, so 0 means that the directory read
    // earlier was searched.
    EXPECT_EQ(z.ExtractToStream(&s, "dynamic.htm"), 0);

    // A new time: read again.
    ASSERT_TRUE(plat::FileSetDate(work.string(), time + (1 << 16))); // one day later
    // SetZipName is not called again here: the extraction call itself notices the new time.
    EXPECT_EQ(z.ExtractToStream(&s, "dynamic.htm"), 1);
}

TEST(ZipExtractor, AnArchiveNamedAgainIsReadAgainWhenItsFileChanged)
{
    // The post archive is read, then the index archive, then the post archive again, as a post view does.
    const auto& f = Made();
    const std::string original = ReadFile(f.Path("infozip.zip"));
    std::string renamed = original; // the same size: one letter of a name changed in both its headers
    // Offset 4 is the "x", so index.htm becomes indey.htm. The changed text no longer matches,
    // which lets the search resume from the same position without finding it again.
    for (size_t at = renamed.find("index.htm"); at != std::string::npos; at = renamed.find("index.htm", at))
        renamed[at + 4] = 'y';
    struct Case
    {
        const char* change;
        // Gets the path of the post archive and the time it had before the change, so that a row
        // can put that time back or move it on by a day.
        std::function<void(const fs::path&, int32_t time)> rewrite;
        const char* name;
        int count;
    };
    // A different size under the old time and a later time at the same size must each cause a new
    // reading. The last two rows look at one change from both sides: the new name is found and the
    // old one is gone.
    const std::vector<Case> cases = {
        {"none", [](const fs::path&, int32_t) {}, "index.htm", 1},
        {"other size, same time",
         [&](const fs::path& p, int32_t time) {
             fs::copy_file(f.Path("blocks.zip"), p, fs::copy_options::overwrite_existing);
             // ASSERT_TRUE returns from the function it stands in, which is the lambda. A failure
             // is recorded, but the test still goes on to the extraction.
             ASSERT_TRUE(plat::FileSetDate(p.string(), time));
         },
         "dynamic.htm", 1},
        {"same size, other time",
         [&](const fs::path& p, int32_t time) {
             WriteFile(p, renamed);
             ASSERT_TRUE(plat::FileSetDate(p.string(), time + (1 << 16)));
         },
         "indey.htm", 1},
        {"same size, other time, old name asked", [&](const fs::path& p, int32_t time) {
             WriteFile(p, renamed);
             ASSERT_TRUE(plat::FileSetDate(p.string(), time + (1 << 16)));
         },
         "index.htm", 0},
    };
    for (const auto& c : cases) {
        // FreshTempDir empties the folder for each row. The copy below relies on that, because
        // copy_file without an overwrite option throws when its target exists.
        const fs::path dir = FreshTempDir();
        const fs::path post = dir / "x1xxxx.zip", index = dir / "x.zip";
        WriteFile(post, original);
        fs::copy_file(f.Path("blocks.zip"), index);
        const int32_t time = plat::FileAge(post.string());
        TZipExtractor z;
        plat::TMemoryStream s;
        z.SetZipName(post.string());
        ASSERT_EQ(z.ExtractToStream(&s, "index.htm"), 1) << c.change;
        z.SetZipName(index.string());
        ASSERT_EQ(z.ExtractToStream(&s, "fixed.htm"), 1) << c.change;
        // The file changes while the index archive is the current one, so the difference can be
        // noticed only when the post archive is named again.
        c.rewrite(post, time);
        z.SetZipName(post.string());
        EXPECT_EQ(z.ExtractToStream(&s, c.name), c.count) << c.change;
    }
}

TEST(ZipExtractor, AnArchiveNamedAgainAnswersAsWhenFirstRead)
{
    const auto& f = Made();
    const fs::path dir = FreshTempDir();
    fs::copy_file(f.Path("blocks.zip"), dir / "a.zip");
    fs::copy_file(f.Path("infozip.zip"), dir / "b.zip");
    TZipExtractor z;
    plat::TMemoryStream s;
    z.SetZipName((dir / "a.zip").string());
    ASSERT_EQ(z.ExtractToStream(&s, "fixed.htm"), 1);
    z.SetZipName((dir / "b.zip").string());
    ASSERT_EQ(z.ExtractToStream(&s, "index.htm"), 1);

    // Back to the first archive in another order: the index follows the order, and only the entry asked for
    // now is selected.
    z.SortMode = ByName;
    // The sort mode is changed before the archive is named again, so a directory kept from the
    // first reading has to be put into the new order.
    z.SetZipName((dir / "a.zip").string());
    ASSERT_EQ(z.ExtractToStream(&s, "Dynamic.HTM"), 1);
    // In archive order index 0 would be stored.htm, as the sort mode test shows.
    EXPECT_EQ(z.EntryFileName(0), "big.htm");
    // fixed.htm was selected when this archive was first read. It must have lost its mark, and
    // dynamic.htm must have one although it was asked for in other letter case.
    for (int i = 0; i < z.EntryCount(); ++i)
        EXPECT_EQ(z.Entry(i).Selected, z.EntryFileName(i) == "dynamic.htm") << z.EntryFileName(i);

    // A file that is gone is not answered from what was kept.
    fs::remove(dir / "b.zip");
    z.SetZipName((dir / "b.zip").string());
    EXPECT_THROW(z.ExtractToStream(&s, "index.htm"), plat::EFOpenError);
}

TEST(ZipExtractor, NamesDifferingInCaseAreDifferentArchives)
{
    const auto& f = Made();
    const fs::path dir = FreshTempDir();
    fs::copy_file(f.Path("infozip.zip"), dir / "forumA.zip");
    // Needs a file system that tells case apart; on another the target would already exist and
    // copy_file would throw.
    fs::copy_file(f.Path("blocks.zip"), dir / "foruma.zip");
    TZipExtractor z;
    plat::TMemoryStream s;
    z.SetZipName((dir / "forumA.zip").string());
    EXPECT_EQ(z.ExtractToStream(&s, "index.htm"), 1);
    z.SetZipName((dir / "foruma.zip").string());
    // If both names were taken for one archive, the directory of forumA.zip would answer and
    // index.htm would be found.
    EXPECT_EQ(z.ExtractToStream(&s, "index.htm"), 0);
    EXPECT_EQ(z.ExtractToStream(&s, "fixed.htm"), 1);
}

TEST(ZipExtractor, DecryptsWithTheRightPasswordAndSkipsWithoutIt)
{
    const std::string page = Made().files.at("index.htm");
    for (const char* archive : {"infozip-crypt.zip", "infozip-crypt0.zip", "7z-crypt.zip"}) {
        TZipExtractor z;
        std::vector<int> skipReasons;
        z.OnSkippingFile = [&](TZipExtractor&, TSkipReason reason, const std::string&, int, bool&) {
            skipReasons.push_back(reason);
        };
        // Without a password or an OnBadPassword handler the entry is skipped and nothing is
        // written. Made() has redrawn the archives until this holds, so the result does not vary
        // from run to run.
        Extracted got = ExtractFrom(z, archive, "index.htm");
        EXPECT_EQ(got.count, 0) << archive;
        EXPECT_EQ(got.stream, "keep:") << archive;
        EXPECT_EQ(skipReasons, std::vector<int>{srBadPassword}) << archive;

        // The password takes effect on the archive already in use; the earlier refusal must not be
        // remembered.
        z.Password = "secret";
        got = ExtractFrom(z, archive, "index.htm");
        EXPECT_EQ(got.count, 1) << archive;
        EXPECT_TRUE(got.stream == "keep:" + page) << archive;
        // ZIP encryption derives its keys from the password anew for each entry, so a second entry
        // would fail if state were left over from the first.
        EXPECT_EQ(ExtractFrom(z, archive, "big.htm").count, 1) << archive;

        // A handler that supplies the password on request.
        TZipExtractor asking;
        int asked = 0;
        // The password is passed by reference, and what the handler stores there is used for the
        // next try. Since it is right at once, the handler must be asked exactly once.
        asking.OnBadPassword = [&](TZipExtractor&, int, std::string& pw) {
            ++asked;
            pw = "secret";
        };
        EXPECT_EQ(ExtractFrom(asking, archive, "index.htm").count, 1) << archive;
        EXPECT_EQ(asked, 1) << archive;
    }
}

TEST(ZipExtractor, OpenFailuresFollowTheIncompleteArchiveMode)
{
    struct Case
    {
        const char* archive;
        TIncompleteZipMode mode;
        const char* message; // nullptr: opens
    };
    // The mode decides what noend.zip leads to: EIncompleteZip, ENotAZipFile, or with izAssumeBad
    // a salvage that succeeds. In nothing.zip the salvage finds no entry and ends in EBadZipFile.
    // Its text is the same as that of ENotAZipFile, which is why the class is compared along with
    // the message.
    const std::vector<Case> cases = {
        {"noend.zip", izAssumeMulti, "Incomplete Zip File"},
        {"noend.zip", izAssumeNotAZip, "Not a valid zip file!"},
        {"nothing.zip", izAssumeBad, "Not a valid zip file!"},
        {"nothing.zip", izAssumeMulti, "Incomplete Zip File"},
        {"centraldisk1.zip", izAssumeMulti, "Incomplete Zip File"}, // directory on a disk after the last
        {"noend.zip", izAssumeBad, nullptr},
    };
    for (const auto& c : cases) {
        TZipExtractor z;
        z.IncompleteZipMode = c.mode;
        std::string message;
        // Starts at -1 so that an exception cannot be mistaken for an extraction that found
        // nothing.
        int count = -1;
        try {
            count = ExtractFrom(z, c.archive, "page.htm").count;
        } catch (const EIncompleteZip& e) {
            message = "EIncompleteZip:" + e.Message();
        } catch (const ENotAZipFile& e) {
            message = "ENotAZipFile:" + e.Message();
        } catch (const EBadZipFile& e) {
            message = "EBadZipFile:" + e.Message();
        }
        if (!c.message) {
            EXPECT_EQ(count, 1) << c.archive;
            EXPECT_TRUE(z.Salvaging());
            continue;
        }
        const std::string expected = std::string(c.mode == izAssumeMulti     ? "EIncompleteZip:"
                                                 : c.mode == izAssumeNotAZip ? "ENotAZipFile:"
                                                                             : "EBadZipFile:") +
                                     c.message;
        EXPECT_EQ(message, expected) << c.archive << " mode " << int(c.mode);
    }
}

TEST(ZipExtractor, AnEmptyFileIsAnArchiveWithoutEntries)
{
    const fs::path empty = FreshTempDir() / "empty.zip";
    WriteFile(empty, "");
    TZipExtractor z;
    plat::TMemoryStream s;
    z.SetZipName(empty.string());
    // Must return instead of throwing: a file of zero bytes has no end record, yet it is not
    // treated as damaged.
    EXPECT_EQ(z.ExtractToStream(&s, "*"), 0);
    EXPECT_EQ(z.EntryCount(), 0);
}

TEST(ZipExtractor, SalvagesADamagedCentralDirectory)
{
    struct Case
    {
        const char* archive;
        const char* name;
        int count;
    };
    // In the ZIP format a descriptor is 12 bytes, a CRC and two sizes, or 16 with a signature in
    // front. The first archive has both forms ahead of three.htm, so taking one for the other
    // would lose the place of what follows.
    const std::vector<Case> cases = {
        {"damaged-central.zip", "one.htm", 1},   // its descriptor has no signature
        {"damaged-central.zip", "two.htm", 1},   // this one has
        {"damaged-central.zip", "three.htm", 1}, // found only by stepping over both
        {"duplicate-offset.zip", "a.htm", 1},
    };
    for (const auto& c : cases) {
        TZipExtractor z;
        EXPECT_EQ(ExtractFrom(z, c.archive, c.name).count, c.count) << c.archive << " " << c.name;
        EXPECT_TRUE(z.Salvaging()) << c.archive;
        // The count covers the whole archive, so a lost entry fails the test even in a row that
        // asks for another one.
        EXPECT_EQ(z.EntryCount(), 3) << c.archive;
    }
}

TEST(ZipExtractor, ABadCrcCountsZeroAndKeepsTheDecodedBytes)
{
    TZipExtractor z;
    std::vector<std::pair<int32_t, int32_t>> reports;
    z.OnBadCRC = [&](TZipExtractor&, int32_t calc, int32_t stored, int) { reports.push_back({calc, stored}); };
    const Extracted got = ExtractFrom(z, "badcrc.zip", "bad.htm");
    EXPECT_EQ(got.count, 0);
    // The check comes after the data is written, and the bytes are not taken back. A caller has to
    // go by the count, not by the size of the stream.
    EXPECT_EQ(got.stream.size(), 5u + 70000u);
    ASSERT_EQ(reports.size(), 1u);
    // The stored CRC is off in its lowest bit alone, so the exclusive or of the two values gives
    // 1. This shows that the handler receives both the calculated and the stored value in full.
    EXPECT_EQ(reports[0].first ^ reports[0].second, 1);
    // A bad entry does not spoil the extractor: the next entry of the same archive still comes
    // out.
    EXPECT_EQ(ExtractFrom(z, "badcrc.zip", "good.htm").count, 1);
}

TEST(ZipExtractor, AnEndRecordClaimingALaterDiskFailsAtOnce)
{
    TZipExtractor z;
    try {
        // Nothing in the test supplies another disk, so the request for one ends in an exception
        // and not in a count of 0.
        ExtractFrom(z, "disk1.zip", "page.htm");
        FAIL() << "no exception";
    } catch (const EUserCanceled& e) {
        EXPECT_EQ(e.Message(), "User canceled loading new disk.");
    }
}

TEST(ZipExtractor, AnUnknownMethodShowsItsMessageAndWritesNothing)
{
    Made();
    plat::HookRecorder hooks;
    TZipExtractor z;
    // The method is reported in a message box and not by an exception, so the call returns
    // normally.
    const Extracted got = ExtractFrom(z, "unknown.zip", "odd.htm");
    EXPECT_EQ(got.count, 0);
    EXPECT_EQ(got.stream, "keep:");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Unknown Compression Method");
    EXPECT_EQ(hooks.boxes[0].caption, "Zip Error");
}

TEST(ZipExtractor, RefusesNestedCallsFromInsideItsMessagePump)
{
    const Fixtures& made = Made();
    plat::HookRecorder hooks;
    TZipExtractor z;
    std::vector<std::string> refused;
    plat::TMemoryStream other;
    // Runs in the middle of the extraction below, each time the extractor pumps messages. EZipBusy
    // is caught inside the loop, so both calls are tried at each pump and the outer extraction
    // carries on undisturbed.
    hooks.onPump = [&] {
        for (int k = 0; k < 2; ++k)
            try {
                if (k == 0)
                    z.SetZipName(made.Path("7z.zip"));
                else
                    z.ExtractToStream(&other, "index.htm");
            } catch (const EZipBusy& e) {
                refused.push_back(e.Message());
            }
    };
    const Extracted got = ExtractFrom(z, "infozip.zip", "big.htm");
    EXPECT_EQ(got.count, 1);
    // Without a single pump the equality below would hold as 0 == 0 and prove nothing.
    EXPECT_GT(hooks.pumps, 0);
    // Two calls are tried per pump and both must be refused: three pumps, for example, give six
    // messages.
    EXPECT_EQ(refused.size(), static_cast<size_t>(2 * hooks.pumps));
    EXPECT_EQ(other.Size(), 0);
    // A refused SetZipName must leave the name as it was, just as the refused extraction wrote
    // nothing to its stream.
    EXPECT_EQ(z.ZipName(), made.Path("infozip.zip"));
    hooks.onPump = nullptr;
    EXPECT_EQ(ExtractFrom(z, "7z.zip", "index.htm").count, 1); // usable again once the run is over
}

TEST(ZipExtractor, EntryIndexOutOfRangeNamesTheIndex)
{
    TZipExtractor z;
    // No entry is called "none", but the call still reads the directory, which fills the index.
    ExtractFrom(z, "blocks.zip", "none");
    ASSERT_EQ(z.EntryCount(), 6);
    // Six entries have the indexes 0 to 5, so these are the nearest values outside on either side.
    for (int index : {-1, 6})
        try {
            z.EntryFileName(index);
            FAIL() << index;
        } catch (const plat::EListError& e) {
            EXPECT_EQ(e.Message(), "Index " + std::to_string(index) + " is out of range");
        }
}

TEST(ZipExtractor, ExtractsToFilesInsideTheTargetFolderOnly)
{
    // The target lies one level down, so a file escaping through ".." would land in the test's own
    // folder, where the checks at the end look for it. Extraction has to create the target itself.
    const fs::path out = FreshTempDir() / "out";
    TZipExtractor z;
    z.SetZipName(Made().Path("escape.zip"));
    z.SetDestDir(out.string());
    z.RecreateDirs = true;
    z.FilesList().Add("*");
    std::vector<std::string> skipped;
    z.OnSkippingFile = [&](TZipExtractor&, TSkipReason reason, const std::string& name, int, bool&) {
        skipped.push_back(std::to_string(reason) + " " + name);
    };
    EXPECT_EQ(z.ExtractSelected(), 1);
    EXPECT_EQ(ReadFile(out / "ok" / "fine.htm"), "fine");
    // The 3 is the number of the skip reason, as the handler prints it in front of the stored
    // name.
    EXPECT_EQ(skipped, (std::vector<std::string>{"3 ..\\up.htm", "3 sub\\..\\..\\up2.htm", "3 c:\\drive.htm"}));
    EXPECT_FALSE(fs::exists(out.parent_path() / "up.htm"));
    EXPECT_FALSE(fs::exists(out.parent_path() / "up2.htm"));
}

TEST(ZipExtractor, OverwriteModesDecideAboutExistingFiles)
{
    struct Case
    {
        TUZOverwriteMode mode;
        bool promptAnswer;
        bool overwritten;
    };
    // In the Always and first ifNewer rows the prompt's answer is false and the file is still
    // replaced, so the mode alone must have decided.
    const std::vector<Case> cases = {
        {Always, false, true},   {Never, false, false},  {Prompt, true, true},
        {Prompt, false, false},  {ifNewer, false, true}, // the entry (2004) is newer than the file (2000)
        {ifOlder, false, false},
    };
    for (const auto& c : cases) {
        const fs::path out = FreshTempDir();
        WriteFile(out / "fixed.htm", "old");
        // A DOS date holds the years since 1980 from bit 25, the month from bit 21 and the day
        // from bit 16, so 20, 1 and 1 give 2000-01-01. The lower 16 bits are the time, here
        // midnight.
        plat::FileSetDate((out / "fixed.htm").string(), (20 << 25) | (1 << 21) | (1 << 16)); // 2000-01-01
        TZipExtractor z;
        z.SetZipName(Made().Path("blocks.zip"));
        z.SetDestDir(out.string());
        z.OverwriteMode = c.mode;
        z.OnPromptForOverwrite = [&](TZipExtractor&, bool& yes, int, std::string&) { yes = c.promptAnswer; };
        int skips = 0;
        z.OnSkippingFile = [&](TZipExtractor&, TSkipReason reason, const std::string&, int, bool&) {
            EXPECT_EQ(reason, srNoOverwrite);
            ++skips;
        };
        z.FilesList().Add("fixed.htm");
        EXPECT_EQ(z.ExtractSelected(), c.overwritten ? 1 : 0) << int(c.mode);
        EXPECT_EQ(ReadFile(out / "fixed.htm") != "old", c.overwritten) << int(c.mode);
        // A file that is kept is reported once to the skip handler and not counted as extracted.
        EXPECT_EQ(skips, c.overwritten ? 0 : 1) << int(c.mode);
    }
}

TEST(ZipExtractor, ACorruptedEntryLeavesOnlyItsFullOutputBlocks)
{
    TZipExtractor z;
    const Extracted got = ExtractFrom(z, "corrupt.zip", "corrupt.htm");
    EXPECT_EQ(got.count, 0);
    const size_t written = got.stream.size() - 5;
    EXPECT_GT(written, 0u);
    // Output is written in blocks of 32768 bytes, and the block being filled when decoding fails
    // is dropped. The length is therefore a multiple of the block size.
    EXPECT_EQ(written % 32768, 0u);
    // The same text, whole, from an archive where it is intact.
    const std::string whole = ExtractFrom(z, "blocks.zip", "big.htm").stream.substr(5);
    // Compares the start of the whole text with what follows the five-byte prefix: what was
    // written before the failure must be right.
    EXPECT_TRUE(whole.compare(0, written, got.stream, 5, written) == 0);
}

TEST(ZipExtractor, AnEntryDecodingToMoreThanItsSizeWritesNoMoreThanThatSize)
{
    // 70000 bytes of text whose headers state 40000, with the CRC of all 70000.
    TZipExtractor z;
    const Extracted got = ExtractFrom(z, "oversize.zip", "big.htm");
    EXPECT_EQ(got.count, 0);
    const size_t written = got.stream.size() - 5;
    EXPECT_GT(written, 0u);
    // The first block of 32768 bytes fits within the stated 40000, and a second full one would
    // reach 65536. The bounds leave open how much of the remainder is written, as long as 40000 is
    // not passed.
    EXPECT_LE(written, 40000u);
    const std::string whole = ExtractFrom(z, "blocks.zip", "big.htm").stream.substr(5);
    EXPECT_TRUE(whole.compare(0, written, got.stream, 5, written) == 0);
}

TEST(ZipExtractor, DataRunningPastTheEndOfTheFileEndsTheRun)
{
    TZipExtractor z;
    try {
        // Unlike a corrupted entry, which just counts 0, input that ends too early stops the run
        // with an exception.
        ExtractFrom(z, "short.zip", "short.htm");
        FAIL() << "no exception";
    } catch (const EFatalUnzipError& e) {
        EXPECT_EQ(e.Message(), "Premature end of file reached");
    }
}

TEST(ZipExtractor, ReadsAnOddDirectoryWithoutSalvaging)
{
    const std::vector<const char*> archives = {
        "split.zip",      // the directory in a separate copy beside the entries
        "falseextra.zip", // a record's extra length reaching into the next record
    };
    for (const char* archive : archives) {
        TZipExtractor z;
        EXPECT_EQ(ExtractFrom(z, archive, "second.htm").count, 1) << archive;
        EXPECT_EQ(z.EntryCount(), 2) << archive;
        // A salvage could find both entries as well, so the flag has to show that the directory
        // itself was read.
        EXPECT_FALSE(z.Salvaging()) << archive;
    }
}

TEST(ZipExtractor, SortModeOrdersTheIndexOnly)
{
    struct Case
    {
        TZipSortMode mode;
        const char* first;
    };
    // Size order does not begin with the smallest: empty.htm, which has no data, is in the same
    // archive, yet storedblocks.htm comes first.
    const std::vector<Case> cases = {
        {ByNone, "stored.htm"}, {ByName, "big.htm"}, {ByUnCompressedSize, "storedblocks.htm"}};
    for (const auto& c : cases) {
        TZipExtractor z;
        z.SortMode = c.mode;
        // Entries are looked up by name, so the extraction must succeed whatever the order.
        EXPECT_EQ(ExtractFrom(z, "blocks.zip", "fixed.htm").count, 1);
        EXPECT_EQ(z.EntryFileName(0), c.first) << int(c.mode);
    }
}

TEST(ZipExtractor, ReadsCommentsOnDemand)
{
    TZipExtractor z;
    ExtractFrom(z, "comments.zip", "none");
    EXPECT_EQ(z.ArchiveComment(), "archive note");
    EXPECT_EQ(z.EntryComment(0), "");
    EXPECT_EQ(z.EntryComment(1), "entry note");
    EXPECT_FALSE(z.EndRecord().CommentsModified);
    // Storing the text the entry already has must not mark the comments as modified. This is
    // checked before the real change, because afterwards the flag would be set anyway.
    z.StoreEntryComment(1, "entry note");
    EXPECT_FALSE(z.EndRecord().CommentsModified);
    z.StoreEntryComment(1, "changed");
    EXPECT_TRUE(z.EndRecord().CommentsModified);
    EXPECT_EQ(z.EntryComment(1), "changed");
}

TEST(ZipExtractor, RaisesTheRunEventsInOrder)
{
    struct Case
    {
        bool stopNow;
        bool skip;
        int count;
        std::vector<std::string> events;
    };
    // Stopping at the info event leaves out the start and end events, and skipping leaves out the
    // end event. The complete event comes in each case, with the number of entries extracted. The
    // blank after "start 0" is followed by the name, which is empty because the output is a
    // stream.
    const std::vector<Case> cases = {
        {false, false, 1, {"info 1 5000", "start 0 ", "end 0", "complete 1"}},
        {true, false, 0, {"info 1 5000", "complete 0"}},
        {false, true, 0, {"info 1 5000", "start 0 ", "complete 0"}},
    };
    for (const auto& c : cases) {
        TZipExtractor z;
        std::vector<std::string> events;
        z.OnStartUnZipInfo = [&](TZipExtractor&, int n, int64_t bytes, bool& stop) {
            events.push_back("info " + std::to_string(n) + " " + std::to_string(bytes));
            stop = c.stopNow;
        };
        z.OnStartUnZip = [&](TZipExtractor&, int index, std::string& name, bool& skip) {
            events.push_back("start " + std::to_string(index) + " " + name);
            skip = c.skip;
        };
        z.OnEndUnZip = [&](TZipExtractor&, int index, const std::string&) {
            events.push_back("end " + std::to_string(index));
        };
        z.OnUnZipComplete = [&](TZipExtractor&, int n) { events.push_back("complete " + std::to_string(n)); };
        EXPECT_EQ(ExtractFrom(z, "blocks.zip", "dynamic.htm").count, c.count);
        // ByNone: dynamic.htm is the third entry, index 2.
        for (auto& e : events)
            if (e.rfind("start ", 0) == 0 || e.rfind("end ", 0) == 0)
                e.replace(e.find(' ') + 1, 1, "0");
        // The loop above has put 0 over the one-digit index in the recorded events, so the table
        // does not depend on the entry's place in the archive.
        EXPECT_EQ(events, c.events);
    }
}

TEST(ZipExtractor, ReadsASetOfNumberedFiles)
{
    TZipExtractor z;
    // The archive is named as set.zip, but ZipName moves on to the numbered file as the set is
    // read. A caller that needs the original name has to keep it.
    const Extracted got = ExtractFrom(z, "set.zip", "second.htm");
    EXPECT_EQ(got.count, 1);
    EXPECT_EQ(z.SpanMode(), 2);
    EXPECT_EQ(z.ZipName(), Made().Path("set.001")); // the disk that was read last
    EXPECT_EQ(got.stream.size(), 5u + 70000u);
}

TEST(ZipExtractor, ASelfExtractorIsSalvagedFromBehindItsStub)
{
    const std::string archive = ReadFile(Made().Path("noend.zip"));
    struct Case
    {
        const char* name;
        // Bytes put in front of the archive, so that its entries no longer begin at the start of
        // the file.
        std::string stub;
        int count; // -1: not a valid zip file
    };
    // The same bytes fail as plain.EXE and open as plain.zip, so the extension decides, whatever
    // its letter case, whether entries at the very start are accepted. Behind 14000 bytes of stub
    // they are found in an .exe too.
    const std::vector<Case> cases = {
        {"plain.EXE", "", -1},
        {"stub.exe", std::string(14000, 'M'), 1},
        {"plain.zip", "", 1},
        // A local signature whose version's high byte no writer gives is stepped over.
        {"signature.zip", std::string("MZ PK\x03\x04\x14\x0A", 9) + std::string(40, '\xFF'), 1},
    };
    for (const auto& c : cases) {
        const fs::path file = FreshTempDir() / c.name;
        WriteFile(file, c.stub + archive);
        TZipExtractor z;
        z.IncompleteZipMode = izAssumeBad;
        z.SetZipName(file.string());
        plat::TMemoryStream s;
        // Keeps its -1 when EBadZipFile is thrown, the result the first row expects; an exception
        // of another kind fails the test.
        int count = -1;
        try {
            count = z.ExtractToStream(&s, "page.htm");
        } catch (const EBadZipFile&) {
        }
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(ZipExtractor, WithoutRecreateDirsEveryFileLandsInTheTargetFolder)
{
    const fs::path out = FreshTempDir() / "out";
    TZipExtractor z;
    z.SetZipName(Made().Path("escape.zip"));
    z.SetDestDir(out.string());
    z.FilesList().Add("*");
    EXPECT_EQ(z.ExtractSelected(), 4);
    for (const char* name : {"up.htm", "up2.htm", "drive.htm", "fine.htm"})
        EXPECT_TRUE(fs::exists(out / name)) << name;
    EXPECT_FALSE(fs::exists(out.parent_path() / "up.htm"));
}

TEST(ZipExtractor, FolderEntriesAreSelectedOnlyWhenFoldersAreRecreated)
{
    struct Case
    {
        bool recreateDirs;
        const char* pattern;
        int count;
    };
    // Creating a folder counts as one extraction, hence 2 for "*" with folders recreated. Without
    // them the folder entry is left out even when it is asked for by name.
    const std::vector<Case> cases = {
        {false, "*", 1},
        {true, "*", 2}, // sub\ and sub\x.htm
        {false, "sub\\", 0},
        {true, "sub\\", 1},
    };
    for (const auto& c : cases) {
        const fs::path out = FreshTempDir() / "out";
        TZipExtractor z;
        z.SetZipName(Made().Path("folders.zip"));
        z.SetDestDir(out.string());
        z.RecreateDirs = c.recreateDirs;
        z.FilesList().Add(c.pattern);
        EXPECT_EQ(z.ExtractSelected(), c.count) << c.recreateDirs << " " << c.pattern;
        // Without RecreateDirs x.htm goes straight into the target, so sub must not appear
        // although the file was extracted.
        EXPECT_EQ(fs::is_directory(out / "sub"), c.recreateDirs) << c.recreateDirs << " " << c.pattern;
    }
}

TEST(ZipExtractor, ReportsProgressAfterEachOutputBlock)
{
    TZipExtractor z;
    std::vector<int> file, total;
    z.OnFilePercentDone = [&](TZipExtractor&, int p) { file.push_back(p); };
    z.OnTotalPercentDone = [&](TZipExtractor&, int p) { total.push_back(p); };
    EXPECT_EQ(ExtractFrom(z, "blocks.zip", "big.htm").count, 1);
    // Percentages are rounded, not cut off: 32768 of 70000 is 46.8 and gives 47, and 65536 is 93.6
    // and gives 94.
    EXPECT_EQ(file, (std::vector<int>{47, 94, 100})); // 32768, 65536 and 70000 of 70000 bytes
    // With a single entry selected, the total advances exactly as the file does.
    EXPECT_EQ(total, file);
}

TEST(ZipExtractor, ADecryptHandlerReplacesTheDecryptionOfCompressedInput)
{
    struct Case
    {
        const char* archive;
        int count; // with a handler that leaves the bytes as they are
    };
    // Deflated data reaches the decoder still encrypted; stored data is decrypted on output regardless.
    const std::vector<Case> cases = {{"infozip-crypt.zip", 0}, {"infozip-crypt0.zip", 1}};
    for (const auto& c : cases) {
        TZipExtractor z;
        z.Password = "secret";
        int calls = 0;
        z.OnDecrypt = [&](TZipExtractor&, uint8_t*, int, const std::string& password) {
            EXPECT_EQ(password, "secret");
            ++calls;
        };
        EXPECT_EQ(ExtractFrom(z, c.archive, "index.htm").count, c.count) << c.archive;
        // The rows mirror each other. The handler is called for the deflated entry, which then
        // fails because its bytes stay encrypted; for the stored entry it is not called, and the
        // extractor's own decryption gives the right data.
        EXPECT_EQ(calls > 0, c.count == 0) << c.archive;
    }
}
