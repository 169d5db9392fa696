/*
 * Checks the helper routines for percentages, DOS timestamps, strings, zero-terminated text and
 * folders, and then the buffered stream that opens and owns a file. The pure helpers run through
 * tables of inputs and expected answers, weighted towards the limits of their ranges. The file
 * tests work in a fresh temporary folder, and written content is read back only after the stream's
 * scope has ended, when its destructor has stored the rest.
 */
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "support/paths.h"
#include "zip/component/buffered_file_stream.h"
#include "zip/component/file_routines.h"

#include <gtest/gtest.h>

#include <limits>
#include <unistd.h>

using namespace zip;

namespace {

// Packs a DOS timestamp, date in the high half and time in the low. Seconds are in units of two,
// so 29 means 58. Nothing is checked, so months such as 13 or minutes such as 63 can be built on
// purpose.
uint32_t Dos(int year, int month, int day, int hour, int minute, int second2)
{
    uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
    uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | second2);
    return (date << 16) | time;
}

} // namespace

TEST(FileRoutines, PercentOfWholeRoundsHalvesToEvenAndCapsAtOneHundred)
{
    struct Case
    {
        int32_t whole, part, expected;
    };
    // A whole of zero or less answers 0. Halves go to the even neighbour: 1 of 8 is 12.5 and gives
    // 12, 3 of 8 is 37.5 and gives 38. Only the top is capped at 100; negative results stay, down
    // to the smallest 32-bit value.
    const std::vector<Case> cases = {
        {0, 5, 0},
        {-3, 1, 0},
        {3, 1, 33},
        {3, 2, 67},
        {10, 20, 100},
        {8, 1, 12}, // 12.5
        {8, 3, 38},
        {200, 1, 0},
        {200, 3, 2},
        {1, -1, -100},
        {400, -2, 0}, // -0.5 goes to 0
        {1, std::numeric_limits<int32_t>::max(), 100},
        {1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() / 2, 50},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentOfWhole(c.whole, c.part), c.expected) << c.part << " of " << c.whole;
    EXPECT_EQ(PercentOfWhole64(0, 5), 0);
    EXPECT_EQ(PercentOfWhole64(int64_t{1} << 40, int64_t{1} << 39), 50);
    // Multiplying this part by 100 would overflow 64 bits, yet the answer must still be the cap.
    EXPECT_EQ(PercentOfWhole64(3, std::numeric_limits<int64_t>::max()), 100);
    EXPECT_EQ(PercentOfWhole64(8, 1), 12);
}

TEST(FileRoutines, SaneDosDateTimeClampsOnlyWhatIsOutOfRange)
{
    struct Case
    {
        uint32_t in, expected;
    };
    // Each field is clamped by itself. Year 2107, month 15, day 0 becomes 2099, 12, 1 while the
    // time stays as it was; an all-zero stamp has month 0 and day 0, which both rise to 1.
    const std::vector<Case> cases = {
        {0, Dos(1980, 1, 1, 0, 0, 0)},
        {Dos(2003, 7, 14, 13, 45, 29), Dos(2003, 7, 14, 13, 45, 29)},
        {Dos(2003, 13, 14, 13, 45, 10), Dos(2003, 12, 14, 13, 45, 10)},
        {Dos(2003, 2, 31, 13, 45, 10), Dos(2003, 2, 31, 13, 45, 10)}, // not a date, but every field in range
        {Dos(2003, 5, 6, 24, 60, 30), Dos(2003, 5, 6, 23, 59, 29)},   // 60 seconds become 58
        {Dos(2003, 5, 6, 31, 63, 31), Dos(2003, 5, 6, 23, 59, 29)},
        {Dos(2100, 5, 6, 1, 2, 3), Dos(2099, 5, 6, 1, 2, 3)},
        {Dos(2107, 15, 0, 1, 2, 3), Dos(2099, 12, 1, 1, 2, 3)},
        {Dos(2099, 12, 31, 23, 59, 29), Dos(2099, 12, 31, 23, 59, 29)}, // every field at its top
        {Dos(2003, 0, 14, 1, 2, 4), Dos(2003, 1, 14, 1, 2, 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaneDosDateTime(c.in), c.expected) << std::hex << c.in;
}

TEST(FileRoutines, HeadsTailsAndSeparators)
{
    struct Case
    {
        std::string s;
        int n;
        std::string head, tail;
    };
    const std::vector<Case> cases = {
        {"abcdef", 2, "ab", "ef"}, {"abc", 5, "abc", "abc"}, {"abc", 0, "", ""}, {"abc", -1, "", ""}, {"", 3, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HeadChars(c.s, c.n), c.head);
        EXPECT_EQ(TailChars(c.s, c.n), c.tail);
    }
    std::string name = "docs/sub/a.txt";
    // The same address shows that the string is changed in place and returned by reference, not
    // copied.
    EXPECT_EQ(&BackslashSeparators(name), &name);
    EXPECT_EQ(name, "docs\\sub\\a.txt");
    EXPECT_EQ(LesserInt(-3, 2), -3);
    EXPECT_EQ(GreaterInt(-3, 2), 2);
}

TEST(FileRoutines, ZeroTerminatedCopies)
{
    // Empty text becomes a null pointer, and TextFromPChar turns null back into empty text, so
    // callers must expect null from a copy.
    EXPECT_EQ(NewPCharCopy(""), nullptr);
    auto copy = NewPCharCopy("comment");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy.get(), "comment");
    std::string s = "old";
    TextFromPChar(nullptr, s);
    EXPECT_EQ(s, "");
    TextFromPChar(copy.get(), s);
    EXPECT_EQ(s, "comment");
    EXPECT_STREQ(PCharOfText(s), "comment");
    char bytes[] = "abcdef";
    // Moves "abcd" one place up within the same array. A plain forward copy would overwrite its
    // own source and give "aaaaaf".
    PtrMove(PtrAdvance(bytes, 1), bytes, 4); // overlapping
    EXPECT_STREQ(bytes, "aabcdf");
}

TEST(FileRoutines, FoldersFilesAndVolumes)
{
    auto dir = testing_support::FreshTempDir();
    std::string deep = (dir / "a" / "b" / "c").string();
    EXPECT_FALSE(FolderIsThere(deep));
    EXPECT_TRUE(MakeFolderPath(deep));
    EXPECT_TRUE(FolderIsThere(deep));
    EXPECT_FALSE(FileIsThere(deep));
    testing_support::WriteFile(dir / "a" / "f.txt", "x");
    EXPECT_TRUE(FileIsThere((dir / "a" / "f.txt").string()));
    std::string s;
    CurrentFolder(0, s);
    EXPECT_EQ(s, plat::GetCurrentDir());
    // Zero asks for the real working folder; other numbers stand for drive letters, so 4 answers
    // the root of D.
    CurrentFolder(4, s);
    EXPECT_EQ(s, "D:\\");
    DriveVolumeLabel("C:\\", s);
    EXPECT_EQ(s, "");
    DriveVolumeLabel((dir / "missing").string(), s);
    EXPECT_EQ(s, "");
}

TEST(BufferedFileStream, ReadsWritesAndOwnsItsFile)
{
    auto dir = testing_support::FreshTempDir();
    const std::string name = (dir / "out.bin").string();
    {
        TBufferedFileStream f(name, 8, true, plat::fmCreate);
        EXPECT_TRUE(f.FlushOnClose());
        EXPECT_GE(f.OsHandle(), 0);
        f.WriteString("0123456789abcdef!");
        EXPECT_EQ(f.Size(), 17);
    }
    // The 17 bytes are two full buffers of eight and one more, which need not be in the file
    // before the destructor has run.
    EXPECT_EQ(testing_support::ReadFile(name), "0123456789abcdef!");
    {
        TBufferedFileStream f(name, 8, true, plat::fmOpenRead | plat::fmShareDenyWrite);
        EXPECT_FALSE(f.FlushOnClose()); // reading never flushes the system's buffers
        char buf[5] = {};
        EXPECT_EQ(f.Seek(-5, plat::soEnd), 12);
        EXPECT_EQ(f.Read(buf, 5), 5);
        EXPECT_EQ(std::string(buf, 5), "cdef!");
        // The putback changes only the buffered copy, so the next read finds that one byte and
        // then the end of the file. The content check further down still sees '!' in the file.
        f.UnreadByte('?');
        EXPECT_EQ(f.Read(buf, 5), 1);
        EXPECT_EQ(buf[0], '?');
    }
    {
        TBufferedFileStream f(name, 8, false, plat::fmOpenReadWrite);
        EXPECT_FALSE(f.FlushOnClose());
        f.Seek(3, plat::soBeginning);
        f.WriteString("XY");
    }
    EXPECT_EQ(testing_support::ReadFile(name), "012XY56789abcdef!");
    // Opening needs an existing file and creating needs an existing folder; each failure has its
    // own exception type, thrown from the constructor.
    EXPECT_THROW(TBufferedFileStream((dir / "none.bin").string(), 8, false, plat::fmOpenRead), plat::EFOpenError);
    EXPECT_THROW(TBufferedFileStream((dir / "no" / "x.bin").string(), 8, false, plat::fmCreate), plat::EFCreateError);
}
