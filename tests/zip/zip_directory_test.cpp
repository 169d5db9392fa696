/*
 * Tests the classes that read a zip's directory: TEndCentral finds the end record, TZipHeaderInfo
 * reads central and local headers from a stream or from memory, and TSortedZip keeps entries in
 * order. The helpers at the top build records and put them in memory streams, so that a test can
 * cut, damage or misdeclare them. The last test follows the whole path on archives from disk: end
 * record, central record, list, then the local header that the entry points to. Header signatures
 * are shared state, so a test that changes them has to restore them.
 */
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "support/paths.h"
#include "zip/common/zip_format.h"
#include "zip/component/buffered_file_stream.h"
#include "zip/component/zip_directory.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace zip;

namespace {

// Packs a DOS date and time with the date in the upper 16 bits: 2004-02-29 gives 24 << 9 | 2 << 5
// | 29 = 0x305D. Seconds stay 0. Nothing is range-checked, which lets tests pack an hour of 25 or
// the 31st of February.
uint32_t Dos(int year, int month, int day, int hour = 12, int minute = 0)
{
    return (static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day) << 16) |
           static_cast<uint32_t>((hour << 11) | (minute << 5));
}

// Gives the 46 fixed bytes and the name. The header also announces 4 bytes of extra field and 3 of
// comment that are not appended; a test that needs the whole record adds "EXTRcom" itself.
std::string CentralRecord(const std::string& name, uint16_t madeBy = 0x0014, uint32_t offset = 0)
{
    CentralFileHeader h;
    h.VersionMadeBy = madeBy;
    h.VersionNeeded = 20;
    // Bit 0 marks an encrypted entry and bit 3 a data descriptor; CentralRecordFields expects both
    // flags to be seen.
    h.Flags = 0x0009;
    h.Method = 8;
    h.DosDateTime = Dos(2004, 2, 29, 25, 10); // hour 25 is clamped to 23
    h.Crc32 = 0xCAFEF00D;
    h.CompressedSize = 1234;
    h.UncompressedSize = 5678;
    h.NameLength = static_cast<uint16_t>(name.size());
    h.ExtraLength = 4;
    h.CommentLength = 3;
    h.DiskNumberStart = 1;
    h.InternalAttributes = 1;
    h.ExternalAttributes = 0x20;
    h.LocalHeaderOffset = offset;
    std::string out;
    AppendCentralHeader(out, h);
    return out + name;
}

// Gives the 30 fixed bytes and the name. The 7 bytes of extra field it announces are left out,
// since LoadLocalRecord stops behind the name.
std::string LocalRecord(const std::string& name)
{
    LocalFileHeader h;
    h.VersionNeeded = 10;
    h.Flags = 0x0008;
    h.Method = 0;
    h.DosDateTime = Dos(2001, 5, 6);
    h.Crc32 = 0x12345678;
    h.CompressedSize = 11;
    h.UncompressedSize = 11;
    h.NameLength = static_cast<uint16_t>(name.size());
    h.ExtraLength = 7;
    std::string out;
    AppendLocalHeader(out, h);
    return out + name;
}

// Gives the 22 fixed bytes without a comment. The caller passes the comment length separately from
// the bytes it appends, so the two can disagree, as in the case that announces 900 bytes and
// supplies 5.
std::string EndRecord(uint16_t entries, uint32_t centralOffset, uint16_t commentLength)
{
    EndCentralRecord r;
    r.EntriesThisDisk = entries;
    r.TotalEntries = entries;
    r.CentralSize = 46u * entries;
    r.CentralOffset = centralOffset;
    r.CommentLength = commentLength;
    std::string out;
    AppendEndCentral(out, r);
    return out;
}

// Writing leaves the position at the end, so it has to be set before a reader gets the stream. The
// caller owns the result and must keep it alive while a raw plat::TStream* points to it.
std::unique_ptr<plat::TMemoryStream> StreamOf(const std::string& bytes, int64_t position = 0)
{
    auto s = std::make_unique<plat::TMemoryStream>();
    s->WriteString(bytes);
    s->SetPosition(position);
    return s;
}

// Returns an entry made with new: a test either appends it to a list or frees it itself. The name
// parts go through the Store methods, so a folder given as "docs" is held as "docs\".
TZipHeaderInfo* Entry(uint32_t date, int32_t compressed = 0, int32_t uncompressed = 0, uint32_t offset = 0,
                      const std::string& dir = "", const std::string& file = "")
{
    auto* e = new TZipHeaderInfo;
    e->DosDateTime = date;
    e->CompressedSize = compressed;
    e->UncompressedSize = uncompressed;
    e->LocalHeaderOffset = offset;
    e->StoreDirectory(dir);
    e->StoreFileName(file);
    return e;
}

} // namespace

// The search reaches back 22 + 65535 bytes, a record plus the longest comment its 16-bit length
// can announce. A record followed by 65535 bytes is therefore found, and one followed by 65536 is
// not. An empty file counts as found, with no entries.
TEST(EndCentral, LocatesTheRecordNearestTheEnd)
{
    const std::string archive = "local data and central directory";
    struct Case
    {
        std::string name;
        std::string bytes;
        bool found;
        uint16_t entries;
        int64_t commentOffset;
    };
    // Its 7 entries tell this record apart from the real one with 2. When both are present the one
    // nearer the end wins, even though it lies inside the other's comment: the comment offset is
    // then 32 + 22 + 2 + 22 = 78.
    const std::string fake = EndRecord(7, 0, 0);
    const std::vector<Case> cases = {
        {"empty file", "", true, 0, 0},
        {"one byte", "P", false, 0, 0},
        {"21 bytes", std::string(21, 'x'), false, 0, 0},
        {"no comment", archive + EndRecord(2, 3, 0), true, 2, 32 + 22},
        {"comment", archive + EndRecord(2, 3, 5) + "hello", true, 2, 32 + 22},
        {"signature in the comment", archive + EndRecord(2, 3, 30) + "ab" + fake + "cdefgh", true, 7, 32 + 22 + 2 + 22},
        {"comment length past the end", archive + EndRecord(1, 0, 900) + "short", true, 1, 32 + 22},
        {"record alone", EndRecord(0, 0, 0), true, 0, 22},
        {"record just outside the window", EndRecord(3, 0, 0) + std::string(65536, '\0'), false, 0, 0},
        {"record at the window's start", EndRecord(3, 0, 0) + std::string(65535, '\0'), true, 3, 22},
        {"comment longer than 4 KB", archive + EndRecord(2, 3, 5000) + std::string(5000, 'c'), true, 2, 32 + 22},
        {"signature deep in a long comment",
         archive + EndRecord(2, 3, 9000) + std::string(100, 'c') + fake + std::string(8878, 'c'), true, 7,
         32 + 22 + 100 + 22},
        {"record at the start of a 10 KB file", EndRecord(3, 0, 0) + std::string(10000, '\0'), true, 3, 22},
    };
    for (const auto& c : cases) {
        TEndCentral end;
        auto stream = StreamOf(c.bytes);
        EXPECT_EQ(end.LocateAndLoad(*stream), c.found) << c.name;
        // Checked for failures too: an unsuccessful search must leave the count at 0.
        EXPECT_EQ(end.TotalEntries, c.entries) << c.name;
        if (c.found) {
            EXPECT_EQ(end.CommentOffset, c.commentOffset) << c.name;
        }
    }
}

TEST(EndCentral, UsesTheCurrentEndSignature)
{
    std::string bytes = "xx" + EndRecord(4, 2, 0);
    // Index 2 is the record's first byte, right behind "xx". The signature is stored low byte
    // first, so changing "P" (0x50) to "Q" (0x51) turns 0x06054B50 into 0x06054B51.
    bytes[2] = 'Q'; // the record's signature becomes "QK\5\6"
    TEndCentral end;
    auto stream = StreamOf(bytes);
    EXPECT_FALSE(end.LocateAndLoad(*stream));
    // The third argument is the end signature. The same stream that failed above is now accepted,
    // so the search reads the current signature at each call and not a constant.
    AssignHeaderSignatures(0, 0, 0x0605'4B51);
    EXPECT_EQ(HeaderSignatures().EndFirstByte, 'Q');
    EXPECT_TRUE(end.LocateAndLoad(*stream));
    EXPECT_EQ(end.TotalEntries, 4);
    // Zeros bring the standard signatures back. Without this, later tests in the same process
    // would look for the changed record. The checks above are EXPECTs, which let the test run on
    // to this line after a failure.
    AssignHeaderSignatures(0, 0, 0);
    EXPECT_EQ(HeaderSignatures().End, 0x06054B50u);
    EXPECT_EQ(HeaderSignatures().Central, 0x02014B50u);
    EXPECT_EQ(HeaderSignatures().Local, 0x04034B50u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(HeaderSignatures().LocalBytes), 4), "PK\x03\x04");
}

TEST(EndCentral, CommentsAndAssignment)
{
    TEndCentral a;
    a.TotalEntries = 9;
    a.CentralOffset = 1000;
    a.CommentOffset = 2022;
    a.StoreComment("archive note");
    a.CommentsModified = true;
    EXPECT_EQ(a.CommentLength, 12);
    TEndCentral b;
    // Assign takes over the comment and the offsets but not CommentsModified: the copy has no
    // changes of its own yet.
    b.Assign(a);
    EXPECT_EQ(b.TotalEntries, 9);
    EXPECT_EQ(b.CentralOffset, 1000u);
    EXPECT_EQ(b.CommentOffset, 2022);
    EXPECT_STREQ(b.ArchiveComment(), "archive note");
    EXPECT_FALSE(b.CommentsModified);
    // An empty comment is held as no comment, so the accessor gives nullptr and not "". Callers
    // have to test for it before they use the pointer.
    a.StoreComment("");
    EXPECT_EQ(a.ArchiveComment(), nullptr);
    EXPECT_FALSE(a.CommentPresent());
    a.ResetFields();
    EXPECT_EQ(a.Signature, 0x06054B50u);
    EXPECT_FALSE(a.CommentsModified);
    TZipHeaderInfo entry;
    // The two classes share the Assign interface but not their fields, so assigning one to the
    // other throws in both directions.
    EXPECT_THROW(entry.Assign(a), plat::EConvertError);
    EXPECT_THROW(a.Assign(entry), plat::EConvertError);
}

TEST(ZipHeaderInfo, DefaultsOfANewEntry)
{
    TZipHeaderInfo e;
    EXPECT_EQ(e.VersionMadeBy, 20);
    EXPECT_EQ(e.Method, 8);
    // The starting value of a CRC-32 before any data.
    // RecordInMemoryMustBeWholeWithItsExtraFieldAndComment relies on it to show that a refused
    // record left the entry alone.
    EXPECT_EQ(e.Crc32, 0xFFFFFFFFu);
    EXPECT_EQ(e.InternalAttributes, 1);
    EXPECT_EQ(e.ExternalAttributes, 32u);
    EXPECT_EQ(e.FileComment(), nullptr);
    EXPECT_FALSE(e.Selected);
    EXPECT_FALSE(e.ConvertOemNames);
}

// The folder keeps its closing "\" or ":", so folder and file name joined give the full name
// again. A name that ends in a separator is a folder entry and has an empty file name.
TEST(ZipHeaderInfo, CentralRecordNameSplitsIntoFolderAndFile)
{
    struct Case
    {
        std::string stored, directory, fileName;
    };
    const std::vector<Case> cases = {
        {"docs/a.txt", "docs\\", "a.txt"},
        {"a.txt", "", "a.txt"},
        {"docs/", "docs\\", ""},
        {"a/b/c.htm", "a\\b\\", "c.htm"},
        {"a\\b.htm", "a\\", "b.htm"},
        {"c:x.txt", "c:", "x.txt"},
        {"", "", ""},
        {std::string(700, 'n') + "/f.txt", std::string(700, 'n') + "\\", "f.txt"},
    };
    for (const auto& c : cases) {
        auto stream = StreamOf(CentralRecord(c.stored) + "rest");
        plat::TStream* s = stream.get();
        TZipHeaderInfo e;
        ASSERT_TRUE(e.LoadCentralRecord(s, nullptr)) << c.stored;
        EXPECT_EQ(e.Directory(), c.directory) << c.stored;
        EXPECT_EQ(e.FileName(), c.fileName) << c.stored;
        // Counts the stored bytes, including the separator.
        EXPECT_EQ(e.NameLength, c.stored.size());
        // "rest" stays unread: the stream read doesn't skip the announced extra field and comment,
        // so a caller has to step over them to reach the next record.
        EXPECT_EQ(s->Position(), 46 + static_cast<int64_t>(c.stored.size())); // behind the name
    }
}

TEST(ZipHeaderInfo, CentralRecordFields)
{
    const std::string prefix(100, 'z');
    auto stream = StreamOf(prefix + CentralRecord("d/f.txt", 0x0314, 777), 100);
    plat::TStream* s = stream.get();
    TZipHeaderInfo e;
    // These three are set beforehand to show what loading does with old values: the local extra
    // length isn't part of a central record and stays, while the comment and the selection are
    // dropped.
    e.LocalExtraLength = 55;
    e.StoreComment("old");
    e.Selected = true;
    ASSERT_TRUE(e.LoadCentralRecord(s, nullptr));
    EXPECT_EQ(e.VersionMadeBy, 0x0314);
    EXPECT_EQ(e.VersionNeeded, 20);
    EXPECT_EQ(e.GeneralFlags, 9);
    EXPECT_TRUE(e.EncryptedFlag());
    EXPECT_TRUE(e.DescriptorFlag());
    EXPECT_EQ(e.DosDateTime, Dos(2004, 2, 29, 23, 10)); // sanitised
    EXPECT_EQ(e.Crc32, 0xCAFEF00Du);
    EXPECT_EQ(e.CompressedSize, 1234);
    EXPECT_EQ(e.UncompressedSize, 5678);
    EXPECT_EQ(e.CentralExtraLength, 4);
    EXPECT_EQ(e.LocalExtraLength, 55); // left as it was
    EXPECT_EQ(e.CommentLength, 3);
    // Presence goes by the announced length, so it can be true while FileComment() is still
    // nullptr.
    EXPECT_TRUE(e.CommentPresent());
    EXPECT_EQ(e.FileComment(), nullptr); // comments are loaded on demand
    EXPECT_EQ(e.DiskNumberStart, 1);
    EXPECT_EQ(e.LocalHeaderOffset, 777u);
    // The stream position at which the record began, here behind the 100 bytes of prefix.
    EXPECT_EQ(e.CentralRecordOffset, 100u);
    EXPECT_FALSE(e.Selected);
}

TEST(ZipHeaderInfo, OemNamesAreConvertedOnlyForMsDosHosts)
{
    // 0x84 and 0x81 are a-umlaut and u-umlaut in OEM 850; ANSI 1252 has them at 0xE4 and 0xFC.
    const std::string oem = "m\x84rz/\x81"
                            "ber.htm";
    struct Case
    {
        uint16_t madeBy;
        bool convert;
        std::string directory, fileName;
    };
    // The upper byte of the version field names the host system and the lower one the format
    // version, so 0x00FF is still MS-DOS while 0x0314 is Unix. Conversion needs both that host and
    // the switch. The literals are split after the escape because "b" and "e" are hex digits and
    // would be read as part of it.
    const std::vector<Case> cases = {
        {0x0014, true, "m\xE4rz\\",
         "\xFC"
         "ber.htm"},
        {0x00FF, true, "m\xE4rz\\",
         "\xFC"
         "ber.htm"},
        {0x0314, true, "m\x84rz\\",
         "\x81"
         "ber.htm"}, // made on Unix
        {0x0B14, true, "m\x84rz\\",
         "\x81"
         "ber.htm"}, // made on NTFS
        {0x0014, false, "m\x84rz\\",
         "\x81"
         "ber.htm"}, // the component's switch is off
    };
    for (const auto& c : cases) {
        auto stream = StreamOf(CentralRecord(oem, c.madeBy));
        plat::TStream* s = stream.get();
        TZipHeaderInfo e;
        e.ConvertOemNames = c.convert;
        ASSERT_TRUE(e.LoadCentralRecord(s, nullptr));
        EXPECT_EQ(e.Directory(), c.directory) << std::hex << c.madeBy;
        EXPECT_EQ(e.FileName(), c.fileName) << std::hex << c.madeBy;
    }
    struct Local
    {
        bool convert;
        std::string fileName;
    };
    // A local header has no field for the host, so here the switch alone decides.
    for (const auto& c : std::vector<Local>{{true, "\xFC"
                                                   "ber.htm"},
                                            {false, "\x81"
                                                    "ber.htm"}}) {
        auto stream = StreamOf(LocalRecord(oem));
        TZipHeaderInfo e;
        e.ConvertOemNames = c.convert;
        ASSERT_TRUE(e.LoadLocalRecord(*stream));
        EXPECT_EQ(e.FileName(), c.fileName);
    }
}

TEST(ZipHeaderInfo, FailedReadsRewindTheStream)
{
    const std::string good = CentralRecord("dir/name.txt");
    std::string badSignature = good;
    // Changes the last signature byte and leaves "PK" intact, so a check of the first two bytes
    // alone would not notice.
    badSignature[3] = 9;
    // A start other than 0 tells a return to the old position apart from a plain rewind to the
    // beginning of the stream.
    const std::string prefix = "0123456789";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nothing left", ""},
        {"short record", good.substr(0, 30)},
        {"wrong signature", badSignature},
        {"cut name", good.substr(0, good.size() - 3)},
        {"local header", LocalRecord("x.txt")},
    };
    for (const auto& [what, bytes] : cases) {
        auto stream = StreamOf(prefix + bytes, 10);
        plat::TStream* s = stream.get();
        TZipHeaderInfo e;
        EXPECT_FALSE(e.LoadCentralRecord(s, nullptr)) << what;
        EXPECT_EQ(s->Position(), 10) << what;
    }
    const std::string local = LocalRecord("dir/name.txt");
    // One byte short of the fixed 30, one byte short of the name, and a central record where a
    // local one is expected.
    for (const std::string& bytes : {local.substr(0, 29), local.substr(0, local.size() - 1), good}) {
        auto stream = StreamOf(prefix + bytes, 10);
        TZipHeaderInfo e;
        EXPECT_FALSE(e.LoadLocalRecord(*stream));
        EXPECT_EQ(stream->Position(), 10);
    }
}

// What the stream read and the read from memory must both give for a stored name: "/" as "\", the folder up to
// and with the last "\" or ":", each byte beyond ASCII of an MS-DOS name through the OEM table.
TEST(ZipHeaderInfo, NamesOfEveryLengthSplitAtTheirLastSeparator)
{
    struct Case
    {
        std::string stored, directory, fileName;
    };
    std::vector<Case> cases;
    // Works out the expected halves from the stored name, separately from the code under test. The
    // name is translated before the split, so "/" and "\" count alike when the last separator is
    // looked up.
    auto add = [&cases](std::string stored) {
        std::string name = stored;
        for (char& c : name) {
            if (c == '/')
                c = '\\';
            else if (c == '\x84')
                c = '\xE4';
        }
        // Without a separator find_last_of gives npos, and adding 1 wraps it to 0: the folder is
        // then empty and the file name is the whole string.
        const size_t cut = name.find_last_of("\\:") + 1; // 0 when there is none
        cases.push_back({std::move(stored), name.substr(0, cut), name.substr(cut)});
    };
    // Runs past 8, 16 and 32 bytes, so code that works through a name in blocks meets full blocks
    // as well as remainders.
    for (size_t n = 0; n <= 33; ++n) {
        std::string plain;
        for (size_t i = 0; i < n; ++i)
            plain.push_back(static_cast<char>('a' + i % 26));
        add(plain);
        // For n = 0 the last position wraps to a huge value; the check below skips it along with
        // the other two.
        for (const size_t at : {size_t{0}, n / 2, n - 1}) {
            if (at >= n)
                continue;
            for (const char c : {'/', '\\', ':', '\x84'}) {
                std::string s = plain;
                s[at] = c;
                add(s);
                // At position 0 the earlier separator would overwrite the one under test, and 0x84
                // is a letter, not a separator. Example: "ab:d" becomes "/b:d", which must split
                // into "\b:" and "d".
                if (at > 0 && c != '\x84') {
                    s[0] = '/'; // an earlier separator loses to this one
                    add(s);
                }
            }
        }
    }
    add(std::string(700, 'n') + "/f\x84.txt");
    for (const auto& c : cases) {
        // The seven bytes complete the announced extra field and comment, without which
        // TakeCentralRecord would refuse the record. "next" stands for whatever follows it.
        const std::string bytes = CentralRecord(c.stored) + "EXTRcom" + "next";
        auto stream = StreamOf(bytes);
        plat::TStream* s = stream.get();
        TZipHeaderInfo read, taken;
        read.ConvertOemNames = taken.ConvertOemNames = true;
        ASSERT_TRUE(read.LoadCentralRecord(s, nullptr)) << c.stored;
        // Returns the size of the whole record, 46 + name + 4 + 3, so a caller can step straight
        // to the next one. The stream read above stops behind the name instead.
        ASSERT_EQ(taken.TakeCentralRecord(bytes.data(), bytes.size(), 0), 46 + c.stored.size() + 7) << c.stored;
        for (const TZipHeaderInfo* e : {&read, &taken}) {
            EXPECT_EQ(e->Directory(), c.directory) << c.stored;
            EXPECT_EQ(e->FileName(), c.fileName) << c.stored;
            EXPECT_EQ(e->NameLength, c.stored.size()) << c.stored;
        }
    }
}

// Both ways of reading must agree, or an entry would change with the path that loaded it. The
// values set beforehand follow the same rules as in the stream read: the local extra length stays,
// comment and selection go.
TEST(ZipHeaderInfo, RecordInMemoryGivesTheFieldsOfTheStreamRead)
{
    const std::string prefix(100, 'z');
    const std::string bytes = prefix + CentralRecord("d/f.txt", 0x0314, 777) + "EXTRcom";
    auto stream = StreamOf(bytes, 100);
    plat::TStream* s = stream.get();
    TZipHeaderInfo read, taken;
    read.LocalExtraLength = taken.LocalExtraLength = 55;
    taken.StoreComment("old");
    taken.Selected = true;
    ASSERT_TRUE(read.LoadCentralRecord(s, nullptr));
    // A block of memory doesn't know its place in the file, so the third argument passes it in; it
    // ends up in CentralRecordOffset. The result is 46 + 7 for the name + 7 for extra field and
    // comment = 60.
    ASSERT_EQ(taken.TakeCentralRecord(bytes.data() + 100, bytes.size() - 100, 100), 46u + 7u + 7u);
    EXPECT_EQ(taken.VersionMadeBy, read.VersionMadeBy);
    EXPECT_EQ(taken.VersionNeeded, read.VersionNeeded);
    EXPECT_EQ(taken.GeneralFlags, read.GeneralFlags);
    EXPECT_EQ(taken.Method, read.Method);
    EXPECT_EQ(taken.DosDateTime, Dos(2004, 2, 29, 23, 10)); // sanitised
    EXPECT_EQ(taken.Crc32, read.Crc32);
    EXPECT_EQ(taken.CompressedSize, read.CompressedSize);
    EXPECT_EQ(taken.UncompressedSize, read.UncompressedSize);
    EXPECT_EQ(taken.CentralExtraLength, 4);
    EXPECT_EQ(taken.LocalExtraLength, 55);
    EXPECT_EQ(taken.CommentLength, 3);
    // The comment's bytes are in the block and count towards the size, yet they are not stored in
    // the entry.
    EXPECT_EQ(taken.FileComment(), nullptr);
    EXPECT_EQ(taken.DiskNumberStart, read.DiskNumberStart);
    EXPECT_EQ(taken.InternalAttributes, read.InternalAttributes);
    EXPECT_EQ(taken.ExternalAttributes, read.ExternalAttributes);
    EXPECT_EQ(taken.LocalHeaderOffset, 777u);
    EXPECT_EQ(taken.CentralRecordOffset, 100u);
    EXPECT_FALSE(taken.Selected);
    EXPECT_EQ(taken.Directory() + taken.FileName(), read.Directory() + read.FileName());
}

// A return of 0 means that no record was taken. The entry must then be unchanged, so the lengths
// have to be checked against the block before the first field is written.
TEST(ZipHeaderInfo, RecordInMemoryMustBeWholeWithItsExtraFieldAndComment)
{
    const std::string whole = CentralRecord("dir/name.txt") + "EXTRcom";
    std::string badSignature = whole;
    badSignature[3] = 9;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"nothing", ""},
        {"short record", whole.substr(0, 45)},
        {"wrong signature", badSignature},
        {"cut name", whole.substr(0, 46 + 11)},
        {"cut extra field", whole.substr(0, 46 + 12 + 3)},
        {"cut comment", whole.substr(0, whole.size() - 1)},
        {"local header", LocalRecord("x.txt") + std::string(20, 'x')},
    };
    for (const auto& [what, bytes] : cases) {
        TZipHeaderInfo e;
        e.StoreFileName("untouched");
        EXPECT_EQ(e.TakeCentralRecord(bytes.data(), bytes.size(), 0), 0u) << what;
        EXPECT_EQ(e.FileName(), "untouched") << what;
        EXPECT_EQ(e.Crc32, 0xFFFFFFFFu) << what;
    }
}

// Fields that a local header doesn't have, such as the host version and the attributes, end up 0
// instead of keeping the defaults of a new entry. The header's own start, 3, becomes
// LocalHeaderOffset.
TEST(ZipHeaderInfo, LocalRecordFields)
{
    auto stream = StreamOf("abc" + LocalRecord("x/y.bin") + "data", 3);
    TZipHeaderInfo e;
    e.StoreComment("gone");
    ASSERT_TRUE(e.LoadLocalRecord(*stream));
    // Behind the prefix, the fixed part and the name; the announced 7 bytes of extra field are not
    // skipped.
    EXPECT_EQ(stream->Position(), 3 + 30 + 7);
    EXPECT_EQ(e.VersionMadeBy, 0);
    EXPECT_EQ(e.VersionNeeded, 10);
    EXPECT_TRUE(e.DescriptorFlag());
    EXPECT_EQ(e.Method, 0);
    EXPECT_EQ(e.DosDateTime, Dos(2001, 5, 6));
    EXPECT_EQ(e.Crc32, 0x12345678u);
    EXPECT_EQ(e.LocalExtraLength, 7);
    EXPECT_EQ(e.CommentLength, 0);
    EXPECT_EQ(e.FileComment(), nullptr);
    EXPECT_EQ(e.ExternalAttributes, 0u);
    EXPECT_EQ(e.LocalHeaderOffset, 3u);
    EXPECT_EQ(e.CentralRecordOffset, 0u);
    EXPECT_EQ(e.Directory(), "x\\");
    EXPECT_EQ(e.FileName(), "y.bin");
}

// When the bytes run out inside the fixed part, the callback puts another stream in place through
// the reference, and reading goes on there with the missing bytes. The caller's pointer stays on
// the new stream afterwards.
TEST(ZipHeaderInfo, RecordCutByTheEndOfADiskGoesOnOnTheNextDisk)
{
    const std::string record = CentralRecord("spanned.txt");
    // From nothing at all, through half a signature, to one byte short of the fixed 46.
    for (size_t onFirstDisk : {0, 2, 20, 45}) {
        auto first = StreamOf(record.substr(0, onFirstDisk));
        auto second = StreamOf(record.substr(onFirstDisk));
        plat::TStream* s = first.get();
        int calls = 0;
        TZipHeaderInfo e;
        ASSERT_TRUE(e.LoadCentralRecord(s, [&](TZipHeaderInfo& sender, plat::TStream*& stream) {
            EXPECT_EQ(&sender, &e);
            ++calls;
            stream = second.get();
        })) << onFirstDisk;
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(s, second.get());
        EXPECT_EQ(e.FileName(), "spanned.txt");
    }
    // Bytes that do not begin a central record are no reason to change disks.
    auto junk = StreamOf("PK\x05\x06 not a central record");
    plat::TStream* s = junk.get();
    TZipHeaderInfo e;
    bool asked = false;
    EXPECT_FALSE(e.LoadCentralRecord(s, [&](TZipHeaderInfo&, plat::TStream*&) { asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(s->Position(), 0);
}

// The switch says how an entry reads names, not what it holds, so the target keeps its own. The
// selection is copied, unlike in a load, which clears it.
TEST(ZipHeaderInfo, AssignCopiesEverythingButTheOemSwitch)
{
    TZipHeaderInfo a;
    auto stream = StreamOf(CentralRecord("dir/file.txt"));
    plat::TStream* s = stream.get();
    ASSERT_TRUE(a.LoadCentralRecord(s, nullptr));
    a.StoreComment("note");
    a.LocalExtraLength = 12;
    a.Selected = true;
    TZipHeaderInfo b;
    b.ConvertOemNames = true;
    b.Assign(a);
    EXPECT_EQ(b.Directory(), "dir\\");
    EXPECT_EQ(b.FileName(), "file.txt");
    EXPECT_EQ(b.NameLength, 12);
    EXPECT_EQ(b.DosDateTime, a.DosDateTime);
    EXPECT_EQ(b.LocalHeaderOffset, a.LocalHeaderOffset);
    EXPECT_EQ(b.LocalExtraLength, 12);
    EXPECT_TRUE(b.Selected);
    EXPECT_STREQ(b.FileComment(), "note");
    EXPECT_EQ(b.CommentLength, 4);
    EXPECT_TRUE(b.ConvertOemNames);
    TZipHeaderInfo c;
    // Copying an entry without a comment has to remove the old one, length included.
    c.StoreComment("stale");
    TZipHeaderInfo fresh;
    c.Assign(fresh);
    EXPECT_EQ(c.FileComment(), nullptr);
    EXPECT_EQ(c.CommentLength, 0);
}

// Each Store call brings the total up to date: "docs\" and "a.htm" give 5 + 5 = 10, "x\" gives 2 +
// 5 = 7, and no folder leaves 5. The added backslash counts; an empty folder name gets none.
TEST(ZipHeaderInfo, StoringNamePartsKeepsTheNameLength)
{
    TZipHeaderInfo e;
    e.StoreDirectory("docs");
    EXPECT_EQ(e.Directory(), "docs\\");
    e.StoreFileName("a.htm");
    EXPECT_EQ(e.NameLength, 10);
    e.StoreDirectory("x\\");
    EXPECT_EQ(e.Directory(), "x\\");
    EXPECT_EQ(e.NameLength, 7);
    e.StoreDirectory("");
    EXPECT_EQ(e.Directory(), "");
    EXPECT_EQ(e.NameLength, 5);
    e.StoreComment(nullptr);
    EXPECT_FALSE(e.CommentPresent());
}

TEST(SortedZip, DateOrderIsNewestFirstAndNeverEqual)
{
    // drError refuses an entry that compares equal to one in the list. Both entries of July 2003
    // get in because the date comparison doesn't return 0 for them.
    TSortedZip list(drError);
    list.SortMode = ByDate;
    list.Append(Entry(Dos(2001, 1, 1), 0, 0, 1, "", "old"));
    list.Append(Entry(Dos(2005, 3, 1), 0, 0, 2, "", "new"));
    list.Append(Entry(Dos(2003, 2, 31), 0, 0, 3, "", "no date")); // not a date: counts as the earliest
    list.Append(Entry(Dos(2003, 7, 1), 0, 0, 4, "", "mid"));
    list.Append(Entry(Dos(2003, 7, 1), 0, 0, 5, "", "mid again")); // ties go behind, never refused
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.Entry(i)->FileName());
    EXPECT_EQ(names, (std::vector<std::string>{"new", "mid", "mid again", "old", "no date"}));
    // Equal dates give -1 in both directions. That is enough for inserting behind the earlier
    // entry, but it is no consistent order, so a general sort must not be given this comparison.
    EXPECT_EQ(list.CompareKeys(list.Entry(1), list.Entry(2)), -1);
    EXPECT_EQ(list.CompareKeys(list.Entry(2), list.Entry(1)), -1);
}

TEST(SortedZip, CompareKeysByMode)
{
    struct Case
    {
        TZipSortMode mode;
        TZipHeaderInfo* a;
        TZipHeaderInfo* b;
        int sign; // of CompareKeys(a, b)
    };
    // Names compare in upper case, which is why "\" (0x5C) and "_" (0x5F) come after "A" (0x41).
    // Sizes put the larger first and, like dates, return -1 for a tie. Names, rates and offsets
    // can return 0, and such entries count as duplicates.
    const std::vector<Case> cases = {
        {ByName, Entry(0, 0, 0, 0, "Docs", "A.htm"), Entry(0, 0, 0, 0, "docs", "a.HTM"), 0},
        {ByName, Entry(0, 0, 0, 0, "docs", "a"), Entry(0, 0, 0, 0, "", "docsa"), 1}, // "\" sorts after letters
        {ByName, Entry(0, 0, 0, 0, "", "_a"), Entry(0, 0, 0, 0, "", "a"), 1},        // so does "_"
        {ByName, Entry(0, 0, 0, 0, "", "\xE4"), Entry(0, 0, 0, 0, "", "z"), 1},      // bytes are unsigned
        {ByName, Entry(0, 0, 0, 0, "", "ab"), Entry(0, 0, 0, 0, "", "abc"), -1},
        {ByFileName, Entry(0, 0, 0, 0, "z", "a"), Entry(0, 0, 0, 0, "a", "b"), -1},
        {ByDirectoryName, Entry(0, 0, 0, 0, "z", "a"), Entry(0, 0, 0, 0, "a", "b"), 1},
        {ByCompressedSize, Entry(0, 10), Entry(0, 20), 1}, // largest first
        {ByCompressedSize, Entry(0, 20), Entry(0, 20), -1},
        {ByCompressedSize, Entry(0, -2000000000), Entry(0, 2000000000), 1}, // the difference needs 33 bits
        {ByCompressedSize, Entry(0, 2000000000), Entry(0, -2000000000), -1},
        {ByUnCompressedSize, Entry(0, 0, -2000000000), Entry(0, 0, 2000000000), 1},
        {ByRate, Entry(0, 90, 100), Entry(0, 10, 100), -1}, // shrank least first
        {ByRate, Entry(0, 50, 100), Entry(0, 1, 2), 0},
        {ByRate, Entry(0, std::numeric_limits<int32_t>::min(), 1), Entry(0, 100, 100), 1},
        {ByNone, Entry(0, 0, 0, 100), Entry(0, 0, 0, 0), 1},
        {ByNone, Entry(0, 0, 0, 100), Entry(0, 0, 0, 100), 0},
        {ByNone, Entry(0, 0, 0, 0x80000000u), Entry(0, 0, 0, 5), -1}, // offsets compare as signed
    };
    for (const auto& c : cases) {
        TSortedZip list(drAccept);
        list.SortMode = c.mode;
        const int r = list.CompareKeys(c.a, c.b);
        // Reduced to its sign, because the size of the result differs between modes: the disk
        // comparison below gives -2.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << int(c.mode) << " " << c.a->FileName() << " / " << c.b->FileName();
        // These entries were compared but not appended, so the list doesn't free them.
        delete c.a;
        delete c.b;
    }
    TZipHeaderInfo disk1, disk3;
    disk1.DiskNumberStart = 1;
    disk3.DiskNumberStart = 3;
    TSortedZip none(drError);
    // The result is the difference of the disk numbers, 1 - 3.
    EXPECT_EQ(none.CompareKeys(&disk1, &disk3), -2);
}

// In the default order the offset is the key, and two entries can't share one local header. With
// drError the second is refused by an exception and the list stays as it was.
TEST(SortedZip, PhysicalOrderRefusesASecondEntryAtTheSamePlace)
{
    TSortedZip list(drError);
    EXPECT_EQ(list.SortMode, ByNone);
    list.Append(Entry(0, 0, 0, 100, "", "b"));
    list.Append(Entry(0, 0, 0, 0, "", "a"));
    // The refused entry doesn't pass to the list, so the unique_ptr is there to free it.
    auto twin = std::unique_ptr<TZipHeaderInfo>(Entry(0, 0, 0, 100, "", "c"));
    EXPECT_THROW(list.Append(twin.get()), plat::EListError);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Entry(0)->FileName(), "a");
    EXPECT_EQ(list.Entry(1)->FileName(), "b");
}

TEST(ZipDirectory, ReadsTheDirectoryOfLegacyArchives)
{
    struct Case
    {
        std::string file, name;
        uint16_t method;
    };
    const std::vector<Case> cases = {
        {"shrink.zip", "FIRST.TXT", 1}, {"reduce.zip", "first.txt", 5}, {"implode.zip", "first.txt", 6}};
    for (const auto& c : cases) {
        const std::string path = (testing_support::LegacyZipDir() / c.file).string();
        TBufferedFileStream file(path, 8192, false, plat::fmOpenRead | plat::fmShareDenyWrite);
        TEndCentral end;
        ASSERT_TRUE(end.LocateAndLoad(file)) << c.file;
        ASSERT_EQ(end.TotalEntries, 1);
        // The comment runs to the end of the file, so nothing follows the archive.
        EXPECT_EQ(end.CommentOffset, file.Size() - end.CommentLength);
        file.Seek(end.CentralOffset, plat::soBeginning);
        TSortedZip entries(drError);
        // LoadCentralRecord takes the pointer by reference in order to change disks, so it needs a
        // variable and not &file.
        plat::TStream* s = &file;
        auto* central = new TZipHeaderInfo;
        // Has to be set before loading, because the name is converted while the record is read.
        central->ConvertOemNames = true;
        ASSERT_TRUE(central->LoadCentralRecord(s, nullptr)) << c.file;
        entries.Append(central);
        EXPECT_EQ(central->FileName(), c.name);
        EXPECT_EQ(central->Directory(), "");
        EXPECT_EQ(central->Method, c.method);
        EXPECT_EQ(central->UncompressedSize, 1092);
        EXPECT_EQ(central->VersionMadeBy >> 8, 0); // made on MS-DOS
        // The first record starts where the end record says the directory begins.
        EXPECT_EQ(central->CentralRecordOffset, end.CentralOffset);

        // Follows the central record's offset back to the local header. Both describe the same
        // entry, and the offset noted from the stream position must equal the stored one.
        file.Seek(central->LocalHeaderOffset, plat::soBeginning);
        TZipHeaderInfo local;
        ASSERT_TRUE(local.LoadLocalRecord(file)) << c.file;
        EXPECT_EQ(local.FileName(), c.name);
        EXPECT_EQ(local.Method, central->Method);
        EXPECT_EQ(local.Crc32, central->Crc32);
        EXPECT_EQ(local.CompressedSize, central->CompressedSize);
        EXPECT_EQ(local.LocalHeaderOffset, central->LocalHeaderOffset);
    }
}
