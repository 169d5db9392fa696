/*
 * Runs the extraction driver end to end: a test writes or generates an archive, runs
 * UnzipMatchingWith, UnzipMatching or ExtractEntryAt on it, then checks the return value, the
 * reports and the files on disk. A Recorder's handler turns reports into Seen values, so a whole
 * run can be compared with an expected list in one assertion. The busy flag, the installed
 * callbacks and the flat mode belong to the unit and not to an object, so the fixture resets that
 * state around a test. The int that a run returns is either a count of handled entries or a uzr
 * code.
 */
#include "zip/procedural/unzip.h"

#include "platform/core/files.h"
#include "platform/core/hooks.h"
#include "platform/core/keystate.h"
#include "platform/core/ticks.h"
#include "zip/common/zip_format.h"

#include "legacy_support.h"
#include "support/capture.h"
#include "support/paths.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace testing_support;
using namespace zip;

namespace {

// An owned copy of one report, so it can be compared after the run has ended. The expected lists
// use positional braces and depend on this field order.
struct Seen
{
    // What this holds depends on the report. Start and done reports repeat the status here, a
    // urProgress report carries a byte count, and a urEntryFailed report carries the uzr reason. A
    // fatal report is the other way round: urFatal is here and the uzr reason is in status.
    int64_t code;
    int32_t status;
    std::string name;
    // The entry's zip method, such as 8 for deflated; 0 in the archive start and end reports. A
    // file the user chose to keep is marked with MethodKept instead.
    uint16_t method;
    bool operator==(const Seen&) const = default;
};

// Lets the test library print readable values when two report lists differ. It has to stay in the
// same namespace as Seen to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << "{" << s.code << ", " << s.status << ", " << s.name << ", " << s.method << "}";
}

struct Recorder
{
    std::vector<Seen> seen;
    // The returned handler holds a pointer to this Recorder, so the object must stay alive and in
    // place until the run that uses the handler is over.
    TReportHandler Handler()
    {
        return [this](int64_t code, const TEntryReport& r) { seen.push_back({code, r.Status, r.Name, r.Method}); };
    }
    // The reports without the progress ones, which depend on how the output is cut into parts.
    std::vector<Seen> Steps() const
    {
        std::vector<Seen> out;
        // The test is on status, not on code, because the code of a progress report is a byte
        // count and could equal any constant.
        for (const auto& s : seen)
            if (s.status != urProgress)
                out.push_back(s);
        return out;
    }
};

// Every run starts from the unit's start-up state.
class UnzipDriver : public ::testing::Test
{
protected:
    // The target is just a path at this point. Tests that need files in it beforehand create the
    // folder themselves.
    void SetUp() override
    {
        ResetUnzipState();
        dir = FreshTempDir();
        target = (dir / "target").string();
    }
    // The checks come before the reset, which would otherwise hide a leftover. They hold after
    // failed and aborted runs too: the busy flag must be down and both callbacks released,
    // whichever way a run ended.
    void TearDown() override
    {
        EXPECT_FALSE(UnzipState().ExtractBusy);
        EXPECT_FALSE(UnzipState().ReportHandler);
        EXPECT_FALSE(UnzipState().OverwriteQuery);
        ResetUnzipState();
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        WriteFile(dir / name, bytes);
        return (dir / name).string();
    }
    // The output path the driver makes for an entry name (its separators turned into "\").
    std::string Out(const std::string& entry) const
    {
        std::string name = entry;
        for (char& c : name)
            if (c == '/')
                c = '\\';
        // The driver reports names with backslashes on the host as well. A folder entry keeps its
        // trailing separator: "sub/" becomes target\sub\, while "sub/b.htm" becomes
        // target\sub\b.htm.
        return target + "\\" + name;
    }
    // Takes the entry name with forward slashes, so a successful read shows that the folders of
    // the name became real folders and not part of one long file name.
    std::string Disk(const std::string& entry) const { return ReadFile(fs::path(target) / entry); }
    // Everything under the target, as relative names.
    std::set<std::string> Tree(const fs::path& root) const
    {
        // Folders are listed as items of their own, and so is any stray temporary file. Comparing
        // the whole set therefore also proves that nothing extra was left behind. The root has to
        // exist, or the iterator throws.
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(root))
            names.insert(fs::relative(e.path(), root).string());
        return names;
    }

    fs::path dir;
    std::string target;
};

// The fixed seed makes the text depend on n alone, so a test can call this again for the expected
// content instead of keeping a copy. Five repeated words compress well, and the final word may be
// cut to reach exactly n bytes.
std::string Prose(size_t n)
{
    std::mt19937 rng(11);
    static const char* words[] = {"Beitrag ", "Antwort ", "<br>", "\r\n", "Forum "};
    std::string s;
    while (s.size() < n)
        s += words[rng() % 5];
    s.resize(n);
    return s;
}

// Sets the common fields. Tests that need a wrong CRC, attributes, a date or an unsigned
// descriptor change the returned entry before adding it to the builder.
BuiltEntry Entry(std::string name, std::string data, uint16_t method = zmStored, uint16_t flags = 0)
{
    BuiltEntry e;
    e.name = std::move(name);
    e.data = std::move(data);
    e.method = method;
    e.flags = flags;
    return e;
}

} // namespace

// A folder entry counts as extracted and gets its own start and done reports, which is why two
// files and one folder give 3.
TEST_F(UnzipDriver, ReportsEveryStepOfARun)
{
    const std::string zip = Write("three.zip", ZipBuilder()
                                                   .Add(Entry("a.htm", "first"))
                                                   .Add(Entry("sub/", ""))
                                                   .Add(Entry("sub/b.htm", Prose(5000), zmDeflated))
                                                   .Build());
    Recorder rec;
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", rec.Handler(), {}), 3);
    int64_t compressed = 0;
    // The totals cover the whole archive: 5 bytes for a.htm, 0 for the folder and 5000 for
    // sub/b.htm make 5005. The compressed total comes back through the second argument and is not
    // checked here.
    const int64_t uncompressed = GetZipTotals(zip, compressed);
    EXPECT_EQ(uncompressed, 5005);
    const std::vector<Seen> expected = {
        {urArchiveStart, urArchiveStart, zip, 0},        {urEntryStart, urEntryStart, Out("a.htm"), 0},
        {urEntryDone, urEntryDone, Out("a.htm"), 0},     {urEntryStart, urEntryStart, Out("sub/"), 0},
        {urEntryDone, urEntryDone, Out("sub/"), 0},      {urEntryStart, urEntryStart, Out("sub/b.htm"), 8},
        {urEntryDone, urEntryDone, Out("sub/b.htm"), 8}, {urArchiveEnd, urArchiveEnd, zip, 0},
    };
    EXPECT_EQ(rec.Steps(), expected);
    // The written parts of each entry add up to its size, between its start and done reports.
    int64_t progress = 0;
    for (const auto& s : rec.seen)
        if (s.status == urProgress) {
            // Accepts two names: a report that is not for a.htm must be for sub/b.htm. A progress
            // report for the folder entry would fail here.
            EXPECT_EQ(s.name, s.name == Out("a.htm") ? Out("a.htm") : Out("sub/b.htm"));
            progress += s.code;
        }
    EXPECT_EQ(progress, 5005);
    EXPECT_EQ(Disk("a.htm"), "first");
    EXPECT_EQ(Disk("sub/b.htm"), Prose(5000));
    EXPECT_EQ(Tree(target), (std::set<std::string>{"a.htm", "sub", "sub/b.htm"}));
}

TEST_F(UnzipDriver, SpecSelectsEntriesAndReportsTheMatchingTotals)
{
    const std::string zip = Write("specs.zip", ZipBuilder()
                                                   .Add(Entry("messages/12.htm", "twelve"))
                                                   .Add(Entry("index.htm", "index"))
                                                   .Add(Entry("seite1.dat", "page"))
                                                   .Build());
    struct Case
    {
        const char* spec;
        int count;
    };
    // The spec is matched against the full entry name with backslashes, ignoring case. "*.HTM"
    // finds both htm files because the star also spans a folder, "12.htm" misses messages\12.htm,
    // and "*\12.htm" finds it. An empty spec selects the same entries as "*.*".
    const std::vector<Case> cases = {{"*.*", 3}, {"", 3}, {"*.HTM", 2}, {"12.htm", 0}, {"*\\12.htm", 1}, {"x*", 0}};
    for (const auto& c : cases) {
        Recorder rec;
        // Files from the previous case must not be there, or this run would be replacing them
        // instead of creating them.
        fs::remove_all(target);
        EXPECT_EQ(UnzipMatchingWith(zip, target, c.spec, rec.Handler(), {}), c.count) << c.spec;
        ASSERT_FALSE(rec.seen.empty());
        EXPECT_EQ(rec.seen.front().code, urArchiveStart);
        EXPECT_EQ(rec.seen.back().code, urArchiveEnd);
        // A spec without a match is not an error: the run still opens and closes with its archive
        // reports, and there is nothing between them.
        if (c.count == 0) {
            EXPECT_EQ(rec.seen.size(), 2u) << c.spec;
        }
    }
}

// A wrong checksum costs one entry and not the run: the next entry is still extracted and the
// result counts just that one.
TEST_F(UnzipDriver, BadCrcSkipsTheEntryAndKeepsTheOldFile)
{
    BuiltEntry bad = Entry("one.txt", "new one", zmDeflated);
    bad.badCrc = true;
    const std::string zip = Write("crc.zip", ZipBuilder().Add(bad).Add(Entry("two.txt", "two")).Build());
    fs::create_directories(target);
    // The old file has to exist before the run to show that the checksum is settled before
    // anything at the final path is replaced.
    WriteFile(fs::path(target) / "one.txt", "old");
    Recorder rec;
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", rec.Handler(), {}), 1);
    const std::vector<Seen> expected = {
        {urArchiveStart, urArchiveStart, zip, 0},      {urEntryStart, urEntryStart, Out("one.txt"), 8},
        {uzrBadCrc, urEntryFailed, Out("one.txt"), 8}, {urEntryStart, urEntryStart, Out("two.txt"), 0},
        {urEntryDone, urEntryDone, Out("two.txt"), 0}, {urArchiveEnd, urArchiveEnd, zip, 0},
    };
    EXPECT_EQ(rec.Steps(), expected);
    EXPECT_EQ(Disk("one.txt"), "old");
    EXPECT_EQ(Disk("two.txt"), "two");
    // The rejected data must not remain under a temporary name either.
    EXPECT_EQ(Tree(target), (std::set<std::string>{"one.txt", "two.txt"}));
}

// Unlike a wrong checksum, data that cannot be decoded ends the run. There is no urArchiveEnd
// after urFatal and no report for c.txt, yet a.txt, finished earlier, stays on disk.
TEST_F(UnzipDriver, CorruptDeflateDataStopsTheRun)
{
    // Kept modifiable so that one byte can be patched after building. The search meets the local
    // header's copy of the name first, and adding its five characters reaches the data. The patch
    // 0x07 is binary 111: the low bit marks the final block and the next two bits give type 3.
    std::string bytes = ZipBuilder()
                            .Add(Entry("a.txt", "fine"))
                            .Add(Entry("b.txt", Prose(3000), zmDeflated))
                            .Add(Entry("c.txt", "never"))
                            .Build();
    // The first byte of b's data: a final block of the reserved type 3.
    bytes[bytes.find("b.txt") + 5] = 0x07;
    const std::string zip = Write("corrupt.zip", bytes);
    Recorder rec;
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", rec.Handler(), {}), uzrBadFormat);
    const std::vector<Seen> expected = {
        {urArchiveStart, urArchiveStart, zip, 0},    {urEntryStart, urEntryStart, Out("a.txt"), 0},
        {urEntryDone, urEntryDone, Out("a.txt"), 0}, {urEntryStart, urEntryStart, Out("b.txt"), 8},
        {urFatal, uzrBadFormat, Out("b.txt"), 8},
    };
    EXPECT_EQ(rec.Steps(), expected);
    EXPECT_EQ(Tree(target), (std::set<std::string>{"a.txt"}));
}

TEST_F(UnzipDriver, ALocalHeaderOfAnotherNameStopsTheRun)
{
    struct Case
    {
        const char* note;
        size_t at; // a byte of the first local header
        char value;
    };
    const std::vector<Case> cases = {
        // The probe then finds the zip data at the second header and adds its offset to the first one's.
        {"first signature damaged", 1, 'X'},
        {"first local name changed", LocalHeaderSize, 'x'},
    };
    for (const auto& c : cases) {
        fs::remove_all(target);
        // Built again for each case, so one case's damage does not carry over into the next.
        std::string bytes = ZipBuilder().Add(Entry("a.txt", "alpha")).Add(Entry("b.txt", "beta")).Build();
        bytes[c.at] = c.value;
        const std::string zip = Write("renamed.zip", bytes);
        Recorder rec;
        EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", rec.Handler(), {}), uzrBadFormat) << c.note;
        ASSERT_FALSE(rec.seen.empty()) << c.note;
        // The report shows the name from the central directory: it is still a.txt in the case
        // where the local header says x.txt.
        EXPECT_EQ(rec.seen.back(), (Seen{urFatal, uzrBadFormat, Out("a.txt"), 0})) << c.note;
        EXPECT_FALSE(fs::exists(fs::path(target) / "a.txt")) << c.note;
    }
}

// Both refused entries get a start report before their failure, and the run then carries on to
// plain.txt and a normal end. The result counts plain.txt alone.
TEST_F(UnzipDriver, UnsupportedAndEncryptedEntriesAreReportedAndSkipped)
{
    std::string bytes = ZipBuilder()
                            .Add(Entry("secret.txt", "xxxxxxxxxxxxsecret", zmStored, FlagEncrypted))
                            .Add(Entry("reduced.txt", "abc"))
                            .Add(Entry("plain.txt", "plain"))
                            .Build();
    // Method 5 (reduced) in both headers of the second entry.
    for (size_t at = bytes.find("reduced.txt"); at != std::string::npos; at = bytes.find("reduced.txt", at + 1)) {
        // The name follows a fixed part of 30 bytes in a local header and 46 in a central one. The
        // local signature 30 bytes before the name tells which of the two was found.
        const bool local = bytes.compare(at - 30, 4, "PK\x03\x04") == 0;
        // The method field is at offset 8 of a local header and 10 of a central one. For a name
        // found at 100, that is byte 78 or byte 64. The entry was stored, method 0, so setting the
        // low byte of the little-endian field is enough.
        bytes[at - (local ? 30 : 46) + (local ? 8 : 10)] = 5;
    }
    const std::string zip = Write("skip.zip", bytes);
    Recorder rec;
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", rec.Handler(), {}), 1);
    const std::vector<Seen> expected = {
        {urArchiveStart, urArchiveStart, zip, 0},
        {urEntryStart, urEntryStart, Out("secret.txt"), 0},
        {uzrEncrypted, urEntryFailed, Out("secret.txt"), 0},
        {urEntryStart, urEntryStart, Out("reduced.txt"), 5},
        {uzrBadMethod, urEntryFailed, Out("reduced.txt"), 5},
        {urEntryStart, urEntryStart, Out("plain.txt"), 0},
        {urEntryDone, urEntryDone, Out("plain.txt"), 0},
        {urArchiveEnd, urArchiveEnd, zip, 0},
    };
    EXPECT_EQ(rec.Steps(), expected);
    EXPECT_EQ(Tree(target), (std::set<std::string>{"plain.txt"}));
}

TEST_F(UnzipDriver, NestedCallsWhileAnExtractionPumpsAreBusy)
{
    const std::string zip =
        Write("nested.zip", ZipBuilder().Add(Entry("a.txt", Prose(100))).Add(Entry("b.txt", "b")).Build());
    plat::HookRecorder hooks;
    // The value 1 means that the nested calls have not run yet. It also makes the later checks
    // fail if the pump hook was not called.
    int nestedRun = 1, nestedEntry = 1;
    Recorder inner;
    hooks.onPump = [&] {
        // Extraction may pump many times, but the nested calls are made on the first pump and
        // skipped once nestedRun has its result.
        if (nestedRun != 1)
            return;
        nestedEntry = ExtractEntryAt(zip, (dir / "elsewhere.txt").string(), 0);
        nestedRun = UnzipMatchingWith(zip, (dir / "inner").string(), "*.*", inner.Handler(), {});
    };
    Recorder outer;
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", outer.Handler(), {}), 2);
    EXPECT_EQ(nestedEntry, uzrBusy);
    EXPECT_EQ(nestedRun, uzrBusy);
    ASSERT_FALSE(inner.seen.empty());
    // The nested run gets as far as its first entry before it finds the extraction busy, so its
    // fatal report names a.txt under its own target.
    EXPECT_EQ(inner.seen.back(), (Seen{urFatal, uzrBusy, (dir / "inner").string() + "\\a.txt", 0}));
    EXPECT_FALSE(fs::exists(dir / "elsewhere.txt"));
    EXPECT_EQ(Disk("a.txt"), Prose(100));
    EXPECT_EQ(Disk("b.txt"), "b");
    // The outer run's reports show its own entries, its progress included, although the nested run went
    // through the unit's report and removed the installed handler.
    const std::vector<Seen> expected = {
        {urArchiveStart, urArchiveStart, zip, 0},
        {urEntryStart, urEntryStart, Out("a.txt"), 0},
        {100, urProgress, Out("a.txt"), 0},
        {urEntryDone, urEntryDone, Out("a.txt"), 0},
        {urEntryStart, urEntryStart, Out("b.txt"), 0},
        {1, urProgress, Out("b.txt"), 0},
        {urEntryDone, urEntryDone, Out("b.txt"), 0},
        {urArchiveEnd, urArchiveEnd, zip, 0},
    };
    // Compares the full list with the progress reports. That works here because the stored entries
    // are small enough to be written in one part, 100 bytes and 1 byte.
    EXPECT_EQ(outer.seen, expected);
}

TEST_F(UnzipDriver, BusyFlagCountsAsStaleOnlyAfterThirtySecondsWithoutAPump)
{
    const std::string zip = Write("stale.zip", ZipBuilder().Add(Entry("a.txt", "a")).Build());
    struct Case
    {
        uint32_t lastPump;
        uint32_t now;
        int result;
    };
    // The limit is 30000 ms and must be exceeded: from 1000 to 31000 is exactly the limit and
    // still busy, one tick more is stale. From 50000 back to 10000 the distance is 40000, which is
    // stale as well.
    const std::vector<Case> cases = {
        {0, 90000, uzrBusy},       // never pumped: the flag is not stale
        {1000, 31000, uzrBusy},    // exactly 30 s
        {1000, 31001, uzrOk},      // just over
        {50000, 10000, uzrOk},     // the difference counts either way
        {0xFFFFFF00u, 100, uzrOk}, // across the counter's wrap the gap is large
    };
    for (const auto& c : cases) {
        // Sets by hand the state that an extraction leaves while it is under way, so the call
        // below has to decide whether to believe the flag.
        UnzipState().ExtractBusy = true;
        UnzipState().LastPumpTick = c.lastPump;
        const plat::TickHook saved = plat::SetTickHook([&] { return c.now; });
        EXPECT_EQ(ExtractEntryAt(zip, (dir / "a.txt").string(), 0), c.result) << c.lastPump << " " << c.now;
        // The hook refers to this pass's case, so it must be removed before the loop moves on.
        plat::SetTickHook(saved);
        // Lowered by hand so that a case that was refused as busy leaves nothing for the next case
        // or for the check in TearDown.
        UnzipState().ExtractBusy = false;
    }
}

TEST_F(UnzipDriver, FlatModeDropsFoldersAndLetsTheQueryKeepFiles)
{
    const std::string zip = Write(
        "flat.zip",
        ZipBuilder().Add(Entry("a/x.txt", "first")).Add(Entry("dir/", "")).Add(Entry("b/x.txt", "second")).Build());
    SetFlatExtraction(true);
    Recorder replaced;
    // The folder entry is still counted although flat mode creates no folder for it. Both files
    // map to target\x.txt, and without a query the later one replaces the earlier.
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", replaced.Handler(), {}), 3);
    EXPECT_EQ(Disk("x.txt"), "second");
    EXPECT_EQ(Tree(target), (std::set<std::string>{"x.txt"}));
    for (const auto& s : replaced.Steps())
        EXPECT_NE(s.name, target + "\\") << "the folder entry is not reported in flat mode";

    // With the folder gone, the first x.txt meets no existing file and raises no question. The
    // query is then asked once, for the second.
    fs::remove_all(target);
    Recorder kept;
    int asked = 0;
    const TOverwriteQuery refuse = [&](const TEntryReport& r) {
        EXPECT_EQ(std::string(r.Name), Out("x.txt"));
        ++asked;
        return false;
    };
    // Refusing the overwrite is not a failure: the kept entry still counts towards the 3.
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", kept.Handler(), refuse), 3);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Disk("x.txt"), "first");
    // The skipped entry reports its full size, the 6 bytes of "second", as progress, so a progress
    // total still reaches the size of the archive.
    const Seen keptReport{6, urProgress, Out("x.txt"), MethodKept};
    EXPECT_NE(std::find(kept.seen.begin(), kept.seen.end(), keptReport), kept.seen.end());
    SetFlatExtraction(false);
}

TEST_F(UnzipDriver, InstalledCallbacksServeOneRun)
{
    const std::string zip = Write("installed.zip", ZipBuilder().Add(Entry("a.txt", "a")).Build());
    Recorder rec;
    // Installing returns the handler that was there before, which is empty after the reset.
    EXPECT_FALSE(InstallReportHandler(rec.Handler()));
    EXPECT_EQ(UnzipMatching(zip, target, "*.*"), 1);
    // The four are archive start, entry start, entry done and archive end.
    EXPECT_EQ(rec.Steps().size(), 4u);
    // The run removed it: a second run reports nothing.
    EXPECT_EQ(UnzipMatching(zip, target, "*.*"), 1);
    EXPECT_EQ(rec.Steps().size(), 4u);
}

TEST_F(UnzipDriver, ArgumentAndArchiveFailures)
{
    const std::string notZip = Write("plain.txt", std::string(3000, 'x'));
    // Starts with a local header signature but holds no central directory. It is therefore
    // accepted as zip data and fails later, with uzrBadDirectory instead of uzrNotZip.
    const std::string noDirectory = Write("nodir.zip", std::string("PK\x03\x04", 4) + std::string(20, 'x'));
    struct Case
    {
        const char* what;
        std::string zip;
        std::string target;
        int result;
    };
    // The second row also names a file that is not an archive and still expects uzrMissingArg, so
    // the arguments must be checked before the archive is opened.
    const std::vector<Case> cases = {
        {"no archive name", "", target, uzrMissingArg},
        {"no target folder", notZip, "", uzrMissingArg},
        {"not an archive", notZip, target, uzrNotZip},
        {"missing archive", (dir / "missing.zip").string(), target, uzrNotZip},
        {"listing cannot start", noDirectory, target, uzrBadDirectory},
    };
    for (const auto& c : cases) {
        Recorder rec;
        EXPECT_EQ(UnzipMatchingWith(c.zip, c.target, "*.*", rec.Handler(), {}), c.result) << c.what;
        // These failures come before the first report, so the caller learns of them from the
        // return value alone.
        EXPECT_TRUE(rec.seen.empty()) << c.what;
    }
}

// With FlagDataDescriptor the CRC and sizes follow the data, and the signature in front of them is
// optional. The entries cover both forms, a stored entry, and a descriptor whose CRC does not
// match.
TEST_F(UnzipDriver, DataDescriptorsWithAndWithoutSignature)
{
    BuiltEntry unsignedDeflated = Entry("u.txt", Prose(4000), zmDeflated, FlagDataDescriptor);
    unsignedDeflated.signedDescriptor = false;
    BuiltEntry signedStored = Entry("s.txt", "stored behind a descriptor", zmStored, FlagDataDescriptor);
    BuiltEntry wrong = Entry("w.txt", "descriptor with a wrong CRC", zmDeflated, FlagDataDescriptor);
    wrong.badCrc = true;
    const std::string zip =
        Write("descriptors.zip", ZipBuilder()
                                     .Add(Entry("d.txt", Prose(3000), zmDeflated, FlagDataDescriptor))
                                     .Add(unsignedDeflated)
                                     .Add(signedStored)
                                     .Add(wrong)
                                     .Build());
    Recorder rec;
    // Three of the four entries count; w.txt fails its check and must leave no file.
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", rec.Handler(), {}), 3);
    EXPECT_EQ(Disk("d.txt"), Prose(3000));
    EXPECT_EQ(Disk("u.txt"), Prose(4000));
    EXPECT_EQ(Disk("s.txt"), "stored behind a descriptor");
    EXPECT_FALSE(fs::exists(fs::path(target) / "w.txt"));
    // Alone, without the central sizes, a deflated entry is read to its end and its descriptor found there.
    EXPECT_EQ(ExtractEntryAt(zip, (dir / "alone.txt").string(), 0), uzrOk);
    EXPECT_EQ(ReadFile(dir / "alone.txt"), Prose(3000));
}

TEST_F(UnzipDriver, SelfExtractorOffsetsFromTheFileOrFromTheZipData)
{
    const std::string stub = "MZ" + std::string(1000, 's');
    const std::string fileOffsets =
        ZipBuilder().Add(Entry("a.txt", "alpha")).Add(Entry("b.txt", Prose(2000), zmDeflated)).Build({}, stub);
    // The same archive with its local header offsets counted from the start of the zip data.
    std::string dataOffsets = fileOffsets;
    EndCentralRecord end;
    // The end record is read from the last bytes of the file, which works because the archive is
    // built without a comment behind it.
    ReadEndCentral(std::string_view(dataOffsets).substr(dataOffsets.size() - EndCentralSize), end);
    // Walks the central headers until another signature follows, which is the end record's.
    // CentralOffset counts from the file start here and is left unchanged.
    for (size_t at = end.CentralOffset; GetU32(dataOffsets.data() + at) == CentralHeaderSignature;) {
        CentralFileHeader c;
        ReadCentralHeader(std::string_view(dataOffsets).substr(at), c);
        std::string v;
        PutU32(v, c.LocalHeaderOffset - static_cast<uint32_t>(stub.size()));
        // The local header offset is the four bytes at 42 of a central header. The stub is 1002
        // bytes long, so the first entry's offset goes from 1002 to 0. Replacing four bytes with
        // four keeps every later position valid.
        dataOffsets.replace(at + 42, 4, v);
        at += static_cast<size_t>(c.TotalLength());
    }
    for (const std::string& bytes : {fileOffsets, dataOffsets}) {
        fs::remove_all(target);
        const std::string zip = Write("sfx.exe", bytes);
        EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", {}, {}), 2);
        EXPECT_EQ(Disk("a.txt"), "alpha");
        EXPECT_EQ(Disk("b.txt"), Prose(2000));
    }
}

TEST_F(UnzipDriver, FolderThatCannotBeMadeIsAWriteFailure)
{
    const std::string zip =
        Write("blocked.zip",
              ZipBuilder().Add(Entry("sub/", "")).Add(Entry("sub/x.txt", "x")).Add(Entry("fine/y.txt", "y")).Build());
    fs::create_directories(target);
    // A plain file takes the name that the folder entry needs, so the folder cannot be created.
    WriteFile(fs::path(target) / "sub", "a file where the folder should be");
    Recorder rec;
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", rec.Handler(), {}), 1);
    std::vector<int64_t> failures;
    for (const auto& s : rec.seen)
        if (s.status == urEntryFailed)
            failures.push_back(s.code);
    // One failure is for the folder entry itself and one for the file inside it. The run goes on
    // after both, and fine/y.txt is the one entry counted.
    EXPECT_EQ(failures, (std::vector<int64_t>{uzrWriteFailed, uzrWriteFailed}));
    EXPECT_EQ(Disk("fine/y.txt"), "y");
}

TEST_F(UnzipDriver, TraversalNamesWriteNothingOutsideTheTarget)
{
    const fs::path zipPath = dir / "traversal.zip";
    ASSERT_EQ(testing_support::Run("python3 " + (SourceDir() / "tools" / "make_traversal_zip.py").string() + " " +
                                   zipPath.string()),
              0);
    // The target lies three levels below the temporary folder, so a name that climbs a few levels
    // would still land where the tree comparison can see it.
    const fs::path root = dir / "a" / "b";
    target = (root / "target").string();
    fs::create_directories(target);
    // Taken after the archive and the target folder exist, so that the run is the sole source of
    // differences.
    const std::set<std::string> before = Tree(dir);
    Recorder rec;
    EXPECT_EQ(UnzipMatchingWith(zipPath.string(), target, "*.*", rec.Handler(), {}), 1);
    int refused = 0;
    for (const auto& s : rec.seen)
        if (s.status == urEntryFailed) {
            EXPECT_EQ(s.code, uzrWriteFailed) << s.name;
            ++refused;
        }
    EXPECT_EQ(refused, 7);
    std::set<std::string> after = Tree(dir);
    // The erase proves that the one good entry was written, and removes it so that the remaining
    // tree must equal the earlier one.
    EXPECT_EQ(after.erase("a/b/target/ok.txt"), 1u);
    EXPECT_EQ(after, before);
}

// The two links are treated differently. An entry that would pass through a linked folder is
// refused, while a link at the final name is itself replaced by a regular file and what it pointed
// to stays unchanged. That leaves a count of 1.
TEST_F(UnzipDriver, SymbolicLinksInTheTargetAreNotFollowed)
{
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    WriteFile(outside / "victim.txt", "untouched");
    fs::create_directories(target);
    fs::create_directory_symlink(outside, fs::path(target) / "linkdir");
    fs::create_symlink(outside / "victim.txt", fs::path(target) / "file.txt");
    const std::string zip =
        Write("links.zip",
              ZipBuilder().Add(Entry("linkdir/planted.txt", "planted")).Add(Entry("file.txt", "replaced")).Build());
    Recorder rec;
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", rec.Handler(), {}), 1);
    EXPECT_EQ(Tree(outside), (std::set<std::string>{"victim.txt"}));
    EXPECT_EQ(ReadFile(outside / "victim.txt"), "untouched");
    EXPECT_FALSE(fs::is_symlink(fs::path(target) / "file.txt"));
    EXPECT_EQ(Disk("file.txt"), "replaced");
}

TEST_F(UnzipDriver, ReadOnlyAttributeAndDateComeFromTheEntry)
{
    BuiltEntry ro = Entry("ro.txt", "read only");
    ro.externalAttributes = 0x21; // archive and read-only
    // The high word 0x3098 holds the date: 24 years after 1980, month 4, day 24. The low word
    // 0x645C holds the time: 12 hours, 34 minutes and 28 units of two seconds.
    ro.dosDateTime = 0x3098645C;  // 2004-04-24 12:34:56
    const std::string zip = Write("attr.zip", ZipBuilder().Add(ro).Build());
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", {}, {}), 1);
    const fs::path out = fs::path(target) / "ro.txt";
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(plat::FileAge(out.string()), static_cast<int32_t>(0x3098645C));
    // A second run replaces the read-only file.
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", {}, {}), 1);
}

TEST_F(UnzipDriver, InfoZipArchivesExtractLikeUnzip)
{
    const fs::path src = dir / "src";
    fs::create_directories(src / "sub" / "deep");
    std::mt19937 rng(5);
    // Random bytes hardly compress, in contrast to the prose and to the long run of one letter.
    // Together with the empty file they cover very different data.
    std::string noise(300000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    WriteFile(src / "prose.htm", Prose(200000));
    WriteFile(src / "noise.bin", noise);
    WriteFile(src / "empty.txt", "");
    WriteFile(src / "same.txt", std::string(1 << 20, 'z'));
    WriteFile(src / "sub" / "deep" / "post.htm", Prose(777));
    struct Case
    {
        const char* archive;
        const char* options; // zip's options and its input
    };
    const std::vector<Case> cases = {
        {"deflated.zip", "-r -9 . "},
        {"stored.zip", "-r -0 ."},
        {"streamed.zip", "-fd - < prose.htm"}, // from a pipe: sizes and CRC in data descriptors
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        const std::string archive = (dir / c.archive).string();
        ASSERT_EQ(testing_support::Run("cd '" + src.string() + "' && zip -q -X '" + archive + "' " + c.options), 0);
        fs::remove_all(target);
        const std::vector<std::string> names = CaptureLines("zipinfo -1 '" + archive + "'");
        ASSERT_FALSE(names.empty());
        // The listing has a line for each folder entry as well, and the driver counts folders too,
        // so the two numbers can be compared directly.
        EXPECT_EQ(UnzipMatchingWith(archive, target, "*.*", {}, {}), static_cast<int>(names.size()));
        for (const auto& name : names) {
            if (name.back() == '/')
                continue;
            // Compares inside EXPECT_TRUE so that a mismatch does not print up to a megabyte of
            // content.
            EXPECT_TRUE(Disk(name) == Capture("unzip -p '" + archive + "' '" + name + "'")) << name;
        }
    }
}

TEST_F(UnzipDriver, LegacyShrinkAndImplodeArchivesExtractLikeUnzip)
{
    const fs::path legacy = LegacyZipDir();
    const std::string expected = ReadFile(legacy / "first.txt");
    // Confirms that the reference text is the expected one before the archives are judged against
    // it.
    ASSERT_EQ(expected.size(), 1092u);
    struct Case
    {
        const char* archive;
        const char* entry;
        int count;
    };
    // The entry names differ in case because the extracted file keeps the spelling stored in its
    // archive.
    const std::vector<Case> cases = {{"shrink.zip", "FIRST.TXT", 1}, {"implode.zip", "first.txt", 1}};
    for (const auto& c : cases) {
        fs::remove_all(target);
        const std::string zip = (legacy / c.archive).string();
        EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", {}, {}), c.count) << c.archive;
        EXPECT_TRUE(Disk(c.entry) == expected) << c.archive;
        EXPECT_TRUE(Disk(c.entry) == Capture("unzip -p '" + zip + "'")) << c.archive;
    }
    // Reduced entries are not among the methods of this reader.
    Recorder rec;
    EXPECT_EQ(UnzipMatchingWith((legacy / "reduce.zip").string(), target, "*.*", rec.Handler(), {}), 0);
    // Reports 0 and 1 are the archive start and the entry start, so the failure with its reason is
    // at index 2.
    EXPECT_EQ(rec.seen[2].code, uzrBadMethod);
}

TEST_F(UnzipDriver, GeneratedShrinkAndImplodeArchivesExtractToTheirContent)
{
    // The legacy encoders' archives: shrink through widenings and many partial clears, implode in every variant.
    const fs::path generated = legacy_test::GeneratedFixtures();
    int archives = 0;
    for (const auto& file : fs::directory_iterator(generated)) {
        const fs::path& zip = file.path();
        // Searching backwards from position 0 can match at the beginning alone, so this is a test
        // for the prefix "reduce".
        if (zip.extension() != ".zip" || zip.filename().string().rfind("reduce", 0) == 0)
            continue; // reduced entries are not among this reader's methods
        SCOPED_TRACE(zip.filename().string());
        ++archives;
        fs::remove_all(target);
        const std::vector<legacy_test::Entry> entries = legacy_test::ReadEntries(zip);
        EXPECT_EQ(UnzipMatchingWith(zip.string(), target, "*.*", {}, {}), static_cast<int>(entries.size()));
        // The expected content lies beside the archive under the archive's stem, a dot and the
        // entry name: entry a.txt of x.zip is compared with x.a.txt.
        for (const auto& e : entries)
            EXPECT_TRUE(Disk(e.name) == ReadFile(generated / (zip.stem().string() + "." + e.name))) << e.name;
    }
    // Without this count, an empty or incomplete fixture folder would let the loop pass without
    // testing anything.
    EXPECT_EQ(archives, 10);
}

TEST_F(UnzipDriver, EscKeyAbortsTheRunAndLeavesTheOldFile)
{
    std::mt19937 rng(3);
    std::string big(200000, '\0');
    for (char& c : big)
        c = static_cast<char>(rng());
    const std::string zip =
        Write("abort.zip", ZipBuilder().Add(Entry("big.bin", big)).Add(Entry("after.txt", "after")).Build());
    fs::create_directories(target);
    WriteFile(fs::path(target) / "big.bin", "old");
    int asked = 0;
    // Answers that Esc is down from the first query on. The hook uses a local counter, so the
    // saved one is put back right after the run.
    const plat::KeyStateHook saved = plat::SetKeyStateHook([&](int key) {
        ++asked;
        return key == plat::vkEscape;
    });
    Recorder rec;
    EXPECT_EQ(UnzipMatchingWith(zip, target, "*.*", rec.Handler(), {}), uzrAborted);
    plat::SetKeyStateHook(saved);
    EXPECT_GT(asked, 0);
    // The abort is the last report: after.txt is not started and no archive end follows.
    EXPECT_EQ(rec.Steps().back(), (Seen{urFatal, uzrAborted, Out("big.bin"), 0}));
    EXPECT_EQ(Disk("big.bin"), "old");
    // Neither the partly written data nor the following entry may be left on disk.
    EXPECT_EQ(Tree(target), (std::set<std::string>{"big.bin"}));
}

TEST_F(UnzipDriver, NotifyReceiverSeesTheEndAndCanStopAnEntry)
{
    const std::string text = Prose(300000);
    const std::string zip = Write("notify.zip", ZipBuilder().Add(Entry("p.htm", text, zmDeflated)).Build());
    std::vector<int> seen;
    // The receiver gets the caller's own code back unchanged, here 4711, and a percentage passed
    // by reference so that it can also answer through it.
    const TNotifyReceiver watch = [&](int32_t code, int16_t& percent) {
        EXPECT_EQ(code, 4711);
        seen.push_back(percent);
    };
    EXPECT_EQ(ExtractEntryAt(zip, (dir / "p.htm").string(), 0, watch, 4711), uzrOk);
    // Requires at least one call before the closing 100, so progress is reported during the
    // extraction and not just at its end.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(ReadFile(dir / "p.htm") == text);

    // Writing -1 into the percentage asks the extraction to stop, which the caller then sees as
    // uzrAborted.
    const TNotifyReceiver stop = [](int32_t, int16_t& percent) { percent = -1; };
    WriteFile(dir / "q.htm", "old");
    EXPECT_EQ(ExtractEntryAt(zip, (dir / "q.htm").string(), 0, stop, 1), uzrAborted);
    EXPECT_EQ(ReadFile(dir / "q.htm"), "old");
    // The stopped extraction leaves the old q.htm and no partial file beside it.
    EXPECT_EQ(Tree(dir), (std::set<std::string>{"notify.zip", "p.htm", "q.htm"}));
}
