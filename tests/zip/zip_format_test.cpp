/*
 * Checks the fixed-size records of a ZIP file byte by byte: the readers that decode them, the
 * writers that append them, and the packing of DOS dates and times. The offset tests feed counting
 * bytes to the readers, so a wrong offset or byte order shows in the decoded value itself. The
 * writer test sends a filled record out and back in. An archive from disk then ties the pieces
 * together, going from the end record to the central header and from there to the local header by
 * the stored offsets. The tests share no state and can run in any order.
 */
#include "zip/common/zip_format.h"

#include "support/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zip;

namespace {

// Bytes 0, 1, 2, ... so that every field shows which offsets it was read from.
std::string CountingBytes(int n)
{
    std::string s;
    // A 16-bit field at offset 4 therefore reads as 0x0504 and a 32-bit field at offset 0 as
    // 0x03020100. Values stay distinct up to 256 bytes; beyond that they repeat and an offset
    // would no longer be unique.
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>(i));
    return s;
}

} // namespace

TEST(ZipFormat, LittleEndianReadersTakeTheLowByteFirst)
{
    const unsigned char bytes[] = {0x50, 0x4B, 0x05, 0x06, 0xFF, 0xFE};
    EXPECT_EQ(GetU32(bytes), EndCentralSignature);
    EXPECT_EQ(GetU16(bytes), 0x4B50);
    EXPECT_EQ(GetU16(bytes + 4), 0xFEFF);
    std::string out;
    // The two writes go to the same string: the writers append, so the low byte 0x50 comes first
    // and 0xEF 0xBE follows the four bytes already there.
    PutU32(out, 0x04034B50);
    PutU16(out, 0xBEEF);
    EXPECT_EQ(out, std::string("PK\x03\x04\xEF\xBE", 6));
}

TEST(ZipFormat, CentralHeaderFieldsComeFromTheirOffsets)
{
    // The 46 fixed bytes are enough although NameLength decodes to 7452: the reader does not ask
    // for the name behind them. It does not check the signature either, so 0x03020100 is accepted
    // and comparing it is up to the caller.
    const std::string b = CountingBytes(CentralHeaderSize);
    CentralFileHeader h;
    ASSERT_TRUE(ReadCentralHeader(b, h));
    struct Case
    {
        // Both values are widened to 32 bits so that 16-bit and 32-bit fields fit one table; the
        // name tells which row failed.
        const char* field;
        uint32_t got, want;
    };
    const std::vector<Case> cases = {
        {"Signature", h.Signature, 0x03020100},
        {"VersionMadeBy", h.VersionMadeBy, 0x0504},
        {"VersionNeeded", h.VersionNeeded, 0x0706},
        {"Flags", h.Flags, 0x0908},
        {"Method", h.Method, 0x0B0A},
        {"DosDateTime", h.DosDateTime, 0x0F0E0D0C},
        {"Crc32", h.Crc32, 0x13121110},
        {"CompressedSize", h.CompressedSize, 0x17161514},
        {"UncompressedSize", h.UncompressedSize, 0x1B1A1918},
        {"NameLength", h.NameLength, 0x1D1C},
        {"ExtraLength", h.ExtraLength, 0x1F1E},
        {"CommentLength", h.CommentLength, 0x2120},
        {"DiskNumberStart", h.DiskNumberStart, 0x2322},
        {"InternalAttributes", h.InternalAttributes, 0x2524},
        {"ExternalAttributes", h.ExternalAttributes, 0x29282726},
        {"LocalHeaderOffset", h.LocalHeaderOffset, 0x2D2C2B2A},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.field;
    // The host is the high byte of VersionMadeBy: 0x0504 gives 5.
    EXPECT_EQ(h.HostSystem(), 0x05);
    // The distance from one central record to the next: 46 + 7452 + 7966 + 8480 = 23944.
    EXPECT_EQ(h.TotalLength(), 46 + 0x1D1C + 0x1F1E + 0x2120);
}

TEST(ZipFormat, LocalHeaderAndEndRecordFieldsComeFromTheirOffsets)
{
    LocalFileHeader l;
    ASSERT_TRUE(ReadLocalHeader(CountingBytes(LocalHeaderSize), l));
    EXPECT_EQ(l.Signature, 0x03020100u);
    EXPECT_EQ(l.VersionNeeded, 0x0504);
    EXPECT_EQ(l.Flags, 0x0706);
    EXPECT_EQ(l.Method, 0x0908);
    EXPECT_EQ(l.DosDateTime, 0x0D0C0B0Au);
    EXPECT_EQ(l.Crc32, 0x11100F0Eu);
    EXPECT_EQ(l.CompressedSize, 0x15141312u);
    EXPECT_EQ(l.UncompressedSize, 0x19181716u);
    EXPECT_EQ(l.NameLength, 0x1B1A);
    EXPECT_EQ(l.ExtraLength, 0x1D1C);
    // Counted from the start of the local header, not of the file: 30 + 6938 + 7452 = 14420.
    EXPECT_EQ(l.DataOffset(), 30 + 0x1B1A + 0x1D1C);

    EndCentralRecord e;
    ASSERT_TRUE(ReadEndCentral(CountingBytes(EndCentralSize), e));
    EXPECT_EQ(e.Signature, 0x03020100u);
    EXPECT_EQ(e.ThisDisk, 0x0504);
    EXPECT_EQ(e.CentralDisk, 0x0706);
    EXPECT_EQ(e.EntriesThisDisk, 0x0908);
    EXPECT_EQ(e.TotalEntries, 0x0B0A);
    EXPECT_EQ(e.CentralSize, 0x0F0E0D0Cu);
    EXPECT_EQ(e.CentralOffset, 0x13121110u);
    EXPECT_EQ(e.CommentLength, 0x1514);

    DataDescriptor d;
    // The CRC is read from offset 0, so the reader expects a descriptor without the optional
    // signature; a caller that meets one has to step over those four bytes first.
    ASSERT_TRUE(ReadDataDescriptor(CountingBytes(DataDescriptorSize), d));
    EXPECT_EQ(d.Crc32, 0x03020100u);
    EXPECT_EQ(d.CompressedSize, 0x07060504u);
    EXPECT_EQ(d.UncompressedSize, 0x0B0A0908u);
}

TEST(ZipFormat, ShortInputIsRefusedAndLeavesTheRecordAlone)
{
    // Each input below is one byte short of its record: 45 of 46, 29 of 30, 21 of 22 and 11 of 12.
    const std::string b = CountingBytes(45);
    CentralFileHeader c;
    // A marker value: it must survive the refused read, so a failed reader may not have filled in
    // part of the record.
    c.Method = 77;
    EXPECT_FALSE(ReadCentralHeader(b, c));
    EXPECT_EQ(c.Method, 77);
    LocalFileHeader l;
    EXPECT_FALSE(ReadLocalHeader(b.substr(0, 29), l));
    EndCentralRecord e;
    EXPECT_FALSE(ReadEndCentral(b.substr(0, 21), e));
    DataDescriptor d;
    EXPECT_FALSE(ReadDataDescriptor(b.substr(0, 11), d));
    EXPECT_FALSE(HasSignatureAt("PK\x05", 0, EndCentralSignature));
    // From offset 1 only three bytes are left. In the next call offset 9 lies past the end, where
    // an unsigned size minus offset would wrap to a huge number; the answer must be false there
    // too.
    EXPECT_FALSE(HasSignatureAt("PK\x05\x06", 1, EndCentralSignature));
    EXPECT_FALSE(HasSignatureAt("PK\x05\x06", 9, EndCentralSignature));
    EXPECT_TRUE(HasSignatureAt("xPK\x05\x06", 1, EndCentralSignature));
}

TEST(ZipFormat, WritersProduceWhatTheReadersDecode)
{
    CentralFileHeader c;
    c.VersionMadeBy = 0x0314;
    c.Flags = FlagEncrypted | FlagDataDescriptor;
    c.Method = zmDeflated;
    c.DosDateTime = 0x3098645C;
    c.Crc32 = 0xCAFEBABE;
    // Values with the top bit set, or all bits set as in LocalHeaderOffset, show that nothing is
    // cut or sign-extended on the way out and back.
    c.CompressedSize = 0x80000001;
    c.UncompressedSize = 7;
    c.NameLength = 9;
    c.ExtraLength = 65535;
    c.ExternalAttributes = 0x81A40020;
    c.LocalHeaderOffset = 0xFFFFFFFF;
    std::string out;
    AppendCentralHeader(out, c);
    // NameLength and ExtraLength are set, yet 46 bytes come out: the writer emits the fixed part
    // only, and the caller has to append the name and extra field itself.
    ASSERT_EQ(out.size(), 46u);
    CentralFileHeader back;
    ASSERT_TRUE(ReadCentralHeader(out, back));
    EXPECT_EQ(back.VersionMadeBy, c.VersionMadeBy);
    EXPECT_EQ(back.CompressedSize, c.CompressedSize);
    EXPECT_EQ(back.ExtraLength, c.ExtraLength);
    EXPECT_EQ(back.ExternalAttributes, c.ExternalAttributes);
    EXPECT_EQ(back.LocalHeaderOffset, c.LocalHeaderOffset);
    EXPECT_TRUE(back.Encrypted());
    EXPECT_TRUE(back.HasDataDescriptor());
    EXPECT_EQ(back.HostSystem(), 3);

    std::string local, end, plain, signed_;
    // Default-made records must come out with the right signature without the caller setting it.
    AppendLocalHeader(local, LocalFileHeader{});
    AppendEndCentral(end, EndCentralRecord{});
    AppendDataDescriptor(plain, DataDescriptor{1, 2, 3}, false);
    AppendDataDescriptor(signed_, DataDescriptor{1, 2, 3}, true);
    EXPECT_EQ(local.size(), 30u);
    EXPECT_TRUE(HasSignatureAt(local, 0, LocalHeaderSignature));
    // The lengths are given because a plain C string would stop at the first zero byte. 4 + 18
    // makes the 22 bytes of an end record with all other fields zero.
    EXPECT_EQ(end, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    EXPECT_EQ(plain.size(), 12u);
    EXPECT_EQ(signed_, std::string("PK\x07\x08", 4) + plain);
}

// An archive written by an old DOS zip program: every record decodes to what zipinfo reports for it.
TEST(ZipFormat, DecodesTheRecordsOfALegacyArchive)
{
    const std::string a = testing_support::ReadFile(testing_support::LegacyZipDir() / "shrink.zip");
    ASSERT_EQ(a.size(), 825u);

    const size_t endAt = a.rfind(std::string("PK\x05\x06", 4));
    // 825 - 22 = 803: the end record closes the file, with no comment behind it.
    ASSERT_EQ(endAt, 803u);
    EndCentralRecord e;
    // The view runs from the record to the end of the file; a reader takes its fixed bytes from
    // the front and accepts a longer input.
    ASSERT_TRUE(ReadEndCentral(std::string_view(a).substr(endAt), e));
    EXPECT_EQ(e.TotalEntries, 1);
    EXPECT_EQ(e.CentralOffset, 748u);
    EXPECT_EQ(e.CentralSize, 55u);
    EXPECT_EQ(e.CommentLength, 0);

    CentralFileHeader c;
    ASSERT_TRUE(ReadCentralHeader(std::string_view(a).substr(e.CentralOffset), c));
    EXPECT_EQ(c.Signature, CentralHeaderSignature);
    EXPECT_EQ(c.HostSystem(), HostMsDos);
    EXPECT_EQ(c.Method, zmShrunk);
    EXPECT_EQ(c.CompressedSize, 709u);
    EXPECT_EQ(c.UncompressedSize, 1092u);
    EXPECT_EQ(c.ExternalAttributes & 0xFF, 0x20u);
    // 46 fixed bytes and the 9 of FIRST.TXT. One entry makes this equal to CentralSize, and 748 +
    // 55 = 803 is where the end record starts.
    EXPECT_EQ(c.TotalLength(), 55);
    EXPECT_EQ(a.substr(e.CentralOffset + CentralHeaderSize, c.NameLength), "FIRST.TXT");
    const DosDateTimeParts when = UnpackDosDateTime(c.DosDateTime);
    EXPECT_EQ(when.Year, 2024);
    EXPECT_EQ(when.Month, 5);
    EXPECT_EQ(when.Day, 12);
    EXPECT_EQ(when.Hour, 22);
    EXPECT_EQ(when.Minute, 0);
    EXPECT_EQ(when.Second, 22);

    LocalFileHeader l;
    ASSERT_TRUE(ReadLocalHeader(std::string_view(a).substr(c.LocalHeaderOffset), l));
    EXPECT_EQ(l.Signature, LocalHeaderSignature);
    EXPECT_EQ(l.Crc32, c.Crc32);
    EXPECT_EQ(l.DosDateTime, c.DosDateTime);
    // The data must end where the central directory begins. The sum leaves out LocalHeaderOffset,
    // so it holds for an entry at the very start of the file.
    EXPECT_EQ(l.DataOffset() + l.CompressedSize, 748);
}

TEST(ZipFormat, DosDateAndTimePackAndUnpack)
{
    struct Case
    {
        // What goes in and what comes back are kept apart because packing can lose information, as
        // with the odd second.
        DosDateTimeParts in;
        uint32_t packed;
        DosDateTimeParts out;
    };
    // In 0x3098645C the date half 0x3098 holds 24 years since 1980, month 4 and day 24; the time
    // half 0x645C holds hour 12, minute 34 and 28 two-second steps, which is 56. Seven bits for
    // the year end at 1980 + 127 = 2107, and years outside the range are clamped while month and
    // day stay.
    const std::vector<Case> cases = {
        {{2004, 4, 24, 12, 34, 56}, 0x3098645C, {2004, 4, 24, 12, 34, 56}},
        {{1980, 1, 1, 0, 0, 0}, 0x00210000, {1980, 1, 1, 0, 0, 0}},
        {{2107, 12, 31, 23, 59, 58}, 0xFF9FBF7D, {2107, 12, 31, 23, 59, 58}},
        {{2004, 4, 24, 12, 34, 57}, 0x3098645C, {2004, 4, 24, 12, 34, 56}}, // odd second rounds down
        {{1970, 1, 1, 0, 0, 0}, 0x00210000, {1980, 1, 1, 0, 0, 0}},         // before 1980
        {{2200, 1, 1, 0, 0, 0}, 0xFE210000, {2107, 1, 1, 0, 0, 0}},         // after 2107
        {{2004, 2, 31, 0, 0, 0}, 0x305F0000, {2004, 2, 31, 0, 0, 0}},       // stored, not checked as a date
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.Year << "-" << c.in.Month << "-" << c.in.Day);
        const uint32_t packed = PackDosDateTime(c.in);
        EXPECT_EQ(packed, c.packed);
        const DosDateTimeParts back = UnpackDosDateTime(packed);
        EXPECT_EQ(back.Year, c.out.Year);
        EXPECT_EQ(back.Month, c.out.Month);
        EXPECT_EQ(back.Day, c.out.Day);
        EXPECT_EQ(back.Hour, c.out.Hour);
        EXPECT_EQ(back.Minute, c.out.Minute);
        EXPECT_EQ(back.Second, c.out.Second);
    }
    EXPECT_EQ(DosTimeOf(0x3098645C), 0x645C);
    EXPECT_EQ(DosDateOf(0x3098645C), 0x3098);
    // Zero is no valid date: month and day come back as 0, so code that uses them as an index or
    // builds a date must be ready for that.
    const DosDateTimeParts zero = UnpackDosDateTime(0);
    EXPECT_EQ(zero.Year, 1980);
    EXPECT_EQ(zero.Month, 0);
    EXPECT_EQ(zero.Day, 0);
}
