/*
 * Checks the listing of a ZIP archive and the probe that tells whether a file is one, on archives
 * built in memory, made by Info-ZIP or taken from the forum fixture. A listing goes from
 * ZipScanFirst through ZipScanNext until a code other than uzrOk; the record carries the whole
 * state, including the directory image and the open file, and gives both up at the end or on
 * failure. A listing left early has to be closed with ZipScanClose. The probe tests cover how far
 * into a file a local header signature is searched, and what is answered when there is none.
 */
#include "zip/procedural/zip_scan.h"

#include "platform/core/exceptions.h"

#include "support/capture.h"
#include "support/forum_fixture.h"
#include "support/paths.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace testing_support;
using namespace zip;

namespace {

// Every entry name a listing of the archive delivers, and the code that ended it.
struct Listing
{
    // The result of ZipScanFirst. When it is not uzrOk, last holds the same code and names stays
    // empty.
    int first = 0;
    int last = 0;
    std::vector<std::string> names;
};

Listing ListAll(const std::string& path)
{
    Listing out;
    TZipScanRec rec;
    int r = out.first = ZipScanFirst(path, rec);
    while (r == uzrOk) {
        out.names.emplace_back(rec.EntryName);
        r = ZipScanNext(rec);
    }
    out.last = r;
    // A listing that ended or failed must have released its image and file by itself, before the
    // close below, which then has to be harmless.
    EXPECT_EQ(rec.DirImage, nullptr);
    EXPECT_EQ(rec.ArchiveFile, nullptr);
    ZipScanClose(rec);
    return out;
}

// Takes the bytes by value, so the caller's archive stays intact for the next case. The four bytes
// at the offset are overwritten in little-endian order; an offset past the end makes replace
// throw.
std::string Patch32(std::string bytes, size_t at, uint32_t value)
{
    std::string v;
    PutU32(v, value);
    return bytes.replace(at, 4, v);
}

} // namespace

TEST(ZipScan, ListingEdgeCases)
{
    const std::string twoEntries = ZipBuilder().Add("a.htm", "first").Add("b.htm", "second").Build();
    // Holds because this archive has no comment: the end record is its last 22 bytes. The second
    // central record before it takes 46 bytes and the 5 of "b.htm".
    const size_t endAt = twoEntries.size() - EndCentralSize;
    const size_t secondRecord = endAt - (CentralHeaderSize + 5);
    const std::string comment5000(5000, 'c');
    // Behind 20 KB of data the search goes back a whole block: a record with a comment of 4075 to 4095 bytes
    // sits across the first block's start and is found only in the overlap of the next.
    const std::string data20k(20000, 'd');
    // A full end record inside the comment: the one nearest the end of the file wins, so the listing starts
    // where that one says, at the second central record.
    const std::string fakeInComment =
        ZipBuilder().Add("a.htm", "first").Add("b.htm", "second").Build("note " + EndRecord(secondRecord));
    // A signature too close to the end for a whole record behind it is not looked at.
    const std::string sigAtTheEnd = ZipBuilder().Add("a.htm", "x").Build(std::string("tail PK\x05\x06", 9));
    const std::string longName(300, 'n');
    // The length 9 keeps the NUL and what follows it in the stored name; the listing delivers a C
    // string, which ends at "ab".
    const std::string nulName = ZipBuilder().Add(std::string("ab\0cd.htm", 9), "x").Build();
    // One bit off the central signature 0x02014B50. The listing treats such a record as the end of
    // the directory, not as an error.
    const std::string badSecond = Patch32(twoEntries, secondRecord, 0x02014B51);

    struct Case
    {
        const char* what;
        std::string bytes;
        // The code expected from ZipScanFirst; a listing that starts with uzrOk must also end with
        // uzrNoMoreEntries.
        int first;
        std::vector<std::string> names;
    };
    // A 4074-byte comment and the 22-byte record make exactly 4096, the last size that fits one
    // block; with 4075 the signature falls one byte outside. An archive with fewer than 46 bytes
    // before its end record is a bad directory. Offset endAt + 16 is the end record's
    // CentralOffset: a value behind that record or negative as a signed number is refused, while
    // one that lands on bytes without a central signature gives an empty listing. Names are cut to
    // 259 characters.
    const std::vector<Case> cases = {
        {"empty file", "", uzrFileFailed, {}},
        {"21 bytes", std::string("PK\x05\x06", 4) + std::string(17, '\0'), uzrFileFailed, {}},
        {"no end record", std::string(10000, 'z'), uzrFileFailed, {}},
        {"end record alone", EndRecord(0), uzrBadDirectory, {}},
        {"end record alone, after 45 bytes", std::string(45, 'z') + EndRecord(0), uzrBadDirectory, {}},
        {"empty directory after 46 bytes", std::string(46, 'z') + EndRecord(46), uzrNoMoreEntries, {}},
        {"two entries", twoEntries, uzrOk, {"a.htm", "b.htm"}},
        {"comment of 5000 bytes", ZipBuilder().Add("a.htm", "x").Build(comment5000), uzrOk, {"a.htm"}},
        {"comment of 4074 bytes", ZipBuilder().Add("a.htm", "x").Build(std::string(4074, 'c')), uzrOk, {"a.htm"}},
        {"comment of 4075 bytes after 20 KB",
         ZipBuilder().Add("a.htm", data20k).Build(std::string(4075, 'c')),
         uzrOk,
         {"a.htm"}},
        {"comment of 4095 bytes after 20 KB",
         ZipBuilder().Add("a.htm", data20k).Build(std::string(4095, 'c')),
         uzrOk,
         {"a.htm"}},
        {"fake end record in the comment", fakeInComment, uzrOk, {"b.htm"}},
        {"signature in the last 21 bytes", sigAtTheEnd, uzrOk, {"a.htm"}},
        {"300-character name", ZipBuilder().Add(longName, "x").Build(), uzrOk, {longName.substr(0, 259)}},
        {"slashes",
         ZipBuilder().Add("/sub/dir/7.htm", "x").Add("img/", "").Build(),
         uzrOk,
         {"\\sub\\dir\\7.htm", "img\\"}},
        {"NUL inside a name", nulName, uzrOk, {"ab"}},
        {"damaged second record", badSecond, uzrOk, {"a.htm"}},
        {"directory offset behind the end record", Patch32(twoEntries, endAt + 16, endAt + 1), uzrBadDirectory, {}},
        {"directory offset negative", Patch32(twoEntries, endAt + 16, 0x80000000), uzrBadDirectory, {}},
        {"directory offset at the end record", Patch32(twoEntries, endAt + 16, endAt), uzrNoMoreEntries, {}},
        {"directory offset on a local header", Patch32(twoEntries, endAt + 16, 0), uzrNoMoreEntries, {}},
        {"directory offset past a record's start",
         Patch32(twoEntries, endAt + 16, secondRecord - 3),
         uzrNoMoreEntries,
         {}},
    };
    const fs::path dir = FreshTempDir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "case.zip";
        WriteFile(file, c.bytes);
        const Listing got = ListAll(file.string());
        EXPECT_EQ(got.first, c.first);
        EXPECT_EQ(got.names, c.names);
        if (c.first == uzrOk) {
            EXPECT_EQ(got.last, uzrNoMoreEntries);
        }
    }
}

TEST(ZipScan, MissingFilesAndFoldersFail)
{
    const fs::path dir = FreshTempDir();
    TZipScanRec rec;
    EXPECT_EQ(ZipScanFirst((dir / "none.zip").string(), rec), uzrFileFailed);
    // A folder exists, and on Linux can even be opened for reading, but must fail like a missing
    // file.
    EXPECT_EQ(ZipScanFirst(dir.string(), rec), uzrFileFailed);
    EXPECT_EQ(ZipScanFirst("", rec), uzrFileFailed);
    EXPECT_EQ(ZipScanFirst("\\x.zip", rec), uzrFileFailed);
    EXPECT_EQ(rec.DirImage, nullptr);
}

TEST(ZipScan, FillsTheRecordFromTheCentralDirectory)
{
    BuiltEntry dos;
    dos.name = "docs/a.txt";
    dos.data = "hello";
    dos.externalAttributes = 0xFFFF0021; // read-only and archive in the low byte
    dos.dosDateTime = 0x3098645C;
    // The extra field and comment lie between the two central records, so the second entry is
    // found only if the step counts both.
    dos.extra = "EXTRA";
    dos.comment = "comment";
    BuiltEntry unix_;
    unix_.name = "b";
    unix_.data = std::string(70000, 'b');
    // Host 3 in the high byte is Unix, so the low attribute byte 0x21 set below must not be
    // reported as DOS attributes.
    unix_.versionMadeBy = 0x0314;
    unix_.externalAttributes = 0x81A40021;
    const std::string bytes = ZipBuilder().Add(dos).Add(unix_).Build();
    const fs::path file = FreshTempDir() / "a.zip";
    WriteFile(file, bytes);

    TZipScanRec rec;
    ASSERT_EQ(ZipScanFirst(file.string(), rec), uzrOk);
    ASSERT_NE(rec.DirImage, nullptr);
    ASSERT_NE(rec.ArchiveFile, nullptr);
    // Counted back from the end: the end record, two fixed parts, then the name (10), extra field
    // (5) and comment (7) of the first entry and the name (1) of the second.
    const size_t dirOffset = bytes.size() - EndCentralSize - 2 * CentralHeaderSize - 10 - 5 - 7 - 1;
    // The directory takes 92 + 23 = 115 bytes and DirSize is 119: the image runs four bytes on,
    // the length of the end record's signature. The NUL checked next stands behind those, so the
    // buffer needs DirSize + 1 bytes.
    EXPECT_EQ(rec.DirSize, static_cast<int32_t>(bytes.size() - dirOffset - EndCentralSize + 4));
    EXPECT_EQ(rec.DirImage[rec.DirSize], '\0');
    EXPECT_EQ(std::string(rec.EntryName), "docs\\a.txt");
    EXPECT_EQ(rec.UncompressedSize, 5);
    EXPECT_EQ(rec.CompressedSize, 5);
    EXPECT_EQ(rec.DosDateTime, 0x3098645Cu);
    EXPECT_EQ(rec.LocalHeaderOffset, 0);
    EXPECT_EQ(rec.Method, zmStored);
    EXPECT_EQ(rec.Attributes, 0x21);
    // Where the second record starts within the image: 68.
    EXPECT_EQ(rec.NextOffset, CentralHeaderSize + 10 + 5 + 7);

    ASSERT_EQ(ZipScanNext(rec), uzrOk);
    EXPECT_EQ(std::string(rec.EntryName), "b");
    EXPECT_EQ(rec.UncompressedSize, 70000);
    // The first entry's local header, name and data: 30 + 10 + 5 = 45. The builder puts the extra
    // field in the central record alone.
    EXPECT_EQ(rec.LocalHeaderOffset, 30 + 10 + 5);
    EXPECT_EQ(rec.Attributes, 0) << "made on a Unix host";

    // The end: the listing closes itself; closing again and asking again change nothing.
    EXPECT_EQ(ZipScanNext(rec), uzrNoMoreEntries);
    EXPECT_EQ(rec.DirImage, nullptr);
    EXPECT_EQ(rec.ArchiveFile, nullptr);
    ZipScanClose(rec);
    EXPECT_EQ(ZipScanNext(rec), uzrNoMoreEntries);
}

TEST(ZipScan, SeveralListingsStayOpenAtOnce)
{
    const fs::path dir = FreshTempDir();
    WriteFile(dir / "a.zip", ZipBuilder().Add("1.htm", "a").Add("2.htm", "b").Build());
    WriteFile(dir / "b.zip", ZipBuilder().Add("x.htm", "a").Add("y.htm", "b").Build());
    TZipScanRec a, b;
    ASSERT_EQ(ZipScanFirst((dir / "a.zip").string(), a), uzrOk);
    ASSERT_EQ(ZipScanFirst((dir / "b.zip").string(), b), uzrOk);
    // Moving a on after b was opened shows that the position belongs to the record: b still stands
    // on its first entry.
    ASSERT_EQ(ZipScanNext(a), uzrOk);
    EXPECT_EQ(std::string(a.EntryName), "2.htm");
    EXPECT_EQ(std::string(b.EntryName), "x.htm");
    // Starting again on an open record closes the old listing first.
    ASSERT_EQ(ZipScanFirst((dir / "b.zip").string(), a), uzrOk);
    EXPECT_EQ(std::string(a.EntryName), "x.htm");
    // Both listings stopped before their end, so neither has closed itself.
    ZipScanClose(a);
    ZipScanClose(b);
}

// Archives of other writers: the listing gives zipinfo's names in zipinfo's order, "/" turned into "\".
TEST(ZipScan, ListsArchivesOfInfoZipAndOfTheForumTool)
{
    const fs::path dir = FreshTempDir();
    WriteFile(dir / "src/index.htm", "<html></html>");
    WriteFile(dir / "src/img/top.gif", "GIF89a");
    WriteFile(dir / "src/12.htm", std::string(20000, 'q'));
    // zip -z takes the archive comment from the here-document. Its 6000 characters push the end
    // record out of the file's last 4096 bytes, so the backward search has to go past its first
    // block.
    ASSERT_EQ(testing_support::Run("cd '" + (dir / "src").string() + "' && zip -qr -z ../info.zip . <<EOF\n" +
                                   std::string(6000, 'k') + "\nEOF"),
              0);
    const fs::path forum = ForumCopy();
    ASSERT_FALSE(forum.empty());
    for (const fs::path& zip : {dir / "info.zip", forum / "forumA/x.zip", forum / "forumA/x0xxxx.zip"}) {
        SCOPED_TRACE(zip.string());
        // zipinfo -1 prints bare names, one to a line, in directory order; comparing whole vectors
        // below checks the order as well.
        std::vector<std::string> want = CaptureLines("zipinfo -1 '" + zip.string() + "'");
        for (auto& name : want)
            std::replace(name.begin(), name.end(), '/', '\\');
        const Listing got = ListAll(zip.string());
        EXPECT_EQ(got.first, uzrOk);
        EXPECT_EQ(got.last, uzrNoMoreEntries);
        EXPECT_EQ(got.names, want);
    }
}

// The listing reads the end of the file and the directory, never the entries' data.
TEST(ZipScan, ReadsOnlyTheCentralDirectory)
{
    const fs::path forum = ForumCopy();
    ASSERT_FALSE(forum.empty());
    const fs::path zip = forum / "forumA/x1xxxx.zip";
    // The rchar counter in /proc/self/io adds up the bytes this process asked for through read
    // calls, even when the page cache served them. It answers -1 where the file is missing.
    auto bytesRead = []() -> long long {
        std::ifstream io("/proc/self/io");
        std::string key;
        long long value;
        while (io >> key >> value)
            if (key == "rchar:")
                return value;
        return -1;
    };
    if (bytesRead() < 0)
        GTEST_SKIP() << "no /proc/self/io";
    const long long before = bytesRead();
    const Listing got = ListAll(zip.string());
    const long long read = bytesRead() - before;
    ASSERT_EQ(got.names.size(), 10000u);
    // Read after the measurement, because loading the whole file would count in rchar as well.
    const std::string bytes = ReadFile(zip);
    // Offset 12 in the end record is CentralSize. Counting 22 bytes back from the end works for an
    // archive without a comment.
    const uint32_t dirSize = GetU32(bytes.data() + bytes.size() - EndCentralSize + 12);
    // Two 4096-byte blocks are allowed for finding the end record, and 1024 bytes for small reads
    // such as that of /proc/self/io itself.
    EXPECT_LT(read, dirSize + 2 * 4096 + 1024) << "file of " << bytes.size() << " bytes";
    // Keeps the limit above meaningful: with a directory under a tenth of the file, reading the
    // entries' data would go far beyond it.
    EXPECT_LT(dirSize * 10, bytes.size());
}

TEST(ZipScan, ProbeCases)
{
    const fs::path dir = FreshTempDir();
    // The 20,000 data bytes matter for the stub case too: they make the file about 50,000 bytes
    // long, so the header at 30,000 lies within its first three quarters.
    const std::string archive = ZipBuilder().Add("1.htm", std::string(20000, 'p')).Build();
    const std::string stub(30000, 'S');
    // Overwrites four bytes and so keeps the length, on which the searched range depends.
    auto at = [](std::string bytes, size_t offset) { return bytes.replace(offset, 4, "PK\x03\x04", 4); };
    fs::create_directories(dir / "folder.zip");
    struct Case
    {
        const char* what;
        std::string name;
        std::string bytes; // written to name unless name is a folder or missing
        bool answer;
        int32_t offset;
    };
    // Of 1000 bytes the first 750 are searched, and a signature must end before the last of them:
    // 745 + 4 = 749 is found, 746 + 4 = 750 is not. An end record alone is an empty archive, but
    // without a local header the probe answers false.
    const std::vector<Case> cases = {
        {"an ordinary archive", "plain.zip", archive, true, 0},
        {"a 30,000-byte stub in front", "sfx.exe", ZipBuilder().Add("1.htm", std::string(20000, 'p')).Build({}, stub),
         true, 30000},
        {"a signature at 800 of 1000 bytes", "late.bin", at(std::string(1000, 'z'), 800), false, -1},
        {"a signature at 700 of 1000 bytes", "early.bin", at(std::string(1000, 'z'), 700), true, 700},
        {"a signature five bytes before the searched end", "edge1.bin", at(std::string(1000, 'z'), 745), true, 745},
        {"a signature four bytes before the searched end", "edge2.bin", at(std::string(1000, 'z'), 746), false, -1},
        {"no signature", "text.txt", std::string(5000, 't'), false, -1},
        {"four bytes of signature", "four.zip", "PK\x03\x04", true, 0},
        {"an empty file", "empty.zip", "", false, -1},
        {"an end record alone", "end.zip", EndRecord(0), false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir / c.name, c.bytes);
        // A value no case expects, which shows that the offset is written on failure too, as -1.
        int32_t offset = 12345;
        EXPECT_EQ(ProbeZipFile((dir / c.name).string(), &offset), c.answer);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(ProbeZipFile((dir / c.name).string()), c.answer);
    }

    // Compared after the loop: probing folders and bad paths must leave the working directory as
    // it was.
    const std::string cwd = fs::current_path().string();
    const std::string folder = (dir / "folder.zip").string();
    for (const std::string& name : {folder, folder + "\\", folder + "/", (dir / "missing.zip").string(),
                                    std::string("\\x.zip"), std::string(), (dir / std::string(300, 'l')).string()}) {
        SCOPED_TRACE(name);
        int32_t offset = 12345;
        EXPECT_FALSE(ProbeZipFile(name, &offset));
        EXPECT_EQ(offset, -1);
    }
    EXPECT_EQ(fs::current_path().string(), cwd);
}

TEST(ZipScan, LocateZipStartLooksAtTheFirstThreeQuarters)
{
    const fs::path dir = FreshTempDir();
    WriteFile(dir / "tiny", "PK\x03\x04");
    WriteFile(dir / "head", "PK\x03\x04zzzz");
    // Beyond 262143 bytes only the first 196608 are searched.
    std::string big(300000, 'z');
    // Big is copied first, since replace changes the string it is called on. 196603 + 4 = 196607
    // still ends before 196608; one byte later the signature is missed.
    WriteFile(dir / "inside", std::string(big).replace(196603, 4, "PK\x03\x04", 4));
    WriteFile(dir / "outside", std::string(big).replace(196604, 4, "PK\x03\x04", 4));
    // Three quarters of four bytes is 3, too short for a signature, so the search gives -1 where
    // ProbeZipFile accepts the same four bytes. With eight bytes the range is 6 and offset 0 is
    // found.
    EXPECT_EQ(LocateZipStart((dir / "tiny").string()), -1);
    EXPECT_EQ(LocateZipStart((dir / "head").string()), 0);
    EXPECT_EQ(LocateZipStart((dir / "inside").string()), 196603);
    EXPECT_EQ(LocateZipStart((dir / "outside").string()), -1);
    EXPECT_EQ(LocateZipStart((dir / "missing").string()), -1);
    EXPECT_EQ(LocateZipStart(""), -1);
}

// /proc/self/mem opens, but has no size and cannot be read at offset 0.
TEST(ZipScan, FailedSizeQueryRaisesWhileTheProbeAnswersFalse)
{
    if (!fs::exists("/proc/self/mem"))
        GTEST_SKIP() << "no /proc/self/mem";
    TZipScanRec rec;
    // Unlike a missing file, which gives uzrFileFailed, this failure leaves as an exception, so a
    // caller needs to handle both. The record must hold neither image nor file afterwards.
    EXPECT_THROW(ZipScanFirst("/proc/self/mem", rec), plat::EInOutError);
    EXPECT_EQ(rec.DirImage, nullptr);
    EXPECT_EQ(rec.ArchiveFile, nullptr);
    EXPECT_THROW(LocateZipStart("/proc/self/mem"), plat::EInOutError);
    int32_t offset = 5;
    // The probe turns the same exception into false and sets the offset to -1, so its callers need
    // no handler for it.
    EXPECT_NO_THROW(EXPECT_FALSE(ProbeZipFile("/proc/self/mem", &offset)));
    EXPECT_EQ(offset, -1);
}
