/*
 * Checks memory and file streams for position, size, copying and the exception each failure
 * raises.
 */
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "support/paths.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(MemoryStream, ReadWriteSeekAndSize)
{
    TMemoryStream m;
    m.WriteString("hello");
    EXPECT_EQ(m.Position(), 5);
    EXPECT_EQ(m.Seek(-2, soEnd), 3);
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "lo");
    EXPECT_EQ(m.Read(buf, 8), 0);
    // Seeking past the end is allowed. The write at 10 makes the size 11 and fills the gap from 5
    // to 9 with zeros.
    m.Seek(10, soBeginning);
    m.WriteString("!");
    EXPECT_EQ(m.Size(), 11);
    EXPECT_EQ(m.View().substr(5, 5), std::string(5, '\0'));
    m.SetSize(2);
    // Cutting the stream to 2 bytes pulls the position back from 11.
    EXPECT_EQ(m.Position(), 2);
    EXPECT_EQ(m.View(), "he");
    // A seek before the start stops at 0.
    EXPECT_EQ(m.Seek(-10, soCurrent), 0);
    EXPECT_THROW(m.ReadBuffer(buf, 3), EReadError);
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
}

TEST(MemoryStream, CopyFromZeroCopiesAllFromTheStart)
{
    TMemoryStream a, b;
    a.WriteString("abcdef");
    a.Seek(4, soBeginning);
    b.WriteString("X");
    // A count of 0 ignores the source's position 4 and copies all 6 bytes; a count of 3 below
    // starts at the current position.
    EXPECT_EQ(b.CopyFrom(a, 0), 6);
    EXPECT_EQ(b.View(), "Xabcdef");
    a.Seek(2, soBeginning);
    b.Clear();
    EXPECT_EQ(b.CopyFrom(a, 3), 3);
    EXPECT_EQ(b.View(), "cde");
    a.Seek(5, soBeginning);
    EXPECT_THROW(b.CopyFrom(a, 3), EReadError);
}

TEST(FileStream, CreateWriteReopenAndErrors)
{
    auto dir = testing_support::FreshTempDir();
    std::string name = (dir / "a.bin").string();
    {
        TFileStream f(name, fmCreate);
        f.WriteString("0123456789");
        EXPECT_EQ(f.Size(), 10);
    }
    {
        TFileStream f(name, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(f.Seek(-3, soEnd), 7);
        char buf[3];
        f.ReadBuffer(buf, 3);
        EXPECT_EQ(std::string(buf, 3), "789");
        EXPECT_EQ(f.Write("x", 1), 0); // read-only
    }
    TMemoryStream m;
    m.LoadFromFile(name);
    EXPECT_EQ(m.View(), "0123456789");
    EXPECT_THROW(TFileStream((dir / "missing").string(), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream((dir / "no" / "x").string(), fmCreate), EFCreateError);
    try {
        TFileStream f("\\etc\\passwd", fmOpenRead);
        FAIL() << "a drive root must not open";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Datei \\etc\\passwd kann nicht ge\xF6" "ffnet werden");
    }
}
