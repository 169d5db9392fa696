/*
 * Checks a buffered stream laid over an in-memory inner stream: where seeks land, when the buffer
 * is filled or stored, how bytes are put back, and what callers see when the inner stream refuses
 * bytes. Most tests put a known digit pattern on the inner stream, wrap it with a small buffer so
 * that its edges are soon reached, and compare what comes back with offsets in that pattern. The
 * inner stream's content is judged after the buffered one is closed or destroyed, or after a read
 * has forced a store, since written bytes may wait in the buffer until then.
 */
#include "platform/core/exceptions.h"
#include "platform/core/hooks.h"
#include "platform/core/streams.h"
#include "zip/component/buffered_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace zip;

namespace {

// A memory stream on a device that fills up: writes beyond the capacity are refused.
class FullingStream : public plat::TMemoryStream
{
public:
    explicit FullingStream(int64_t capacity) : capacity_(capacity) {}
    int64_t Write(const void* buffer, int64_t count) override
    {
        // Position() may already stand at or beyond the capacity, so the room is held at zero.
        // With capacity 10 and position 8, a write of 4 stores 2 and answers 2; the refusal is a
        // short count, not an exception.
        int64_t room = std::max<int64_t>(0, capacity_ - Position());
        return plat::TMemoryStream::Write(buffer, std::min(count, room));
    }

private:
    int64_t capacity_;
};

// The byte at offset i is the digit i % 10, so the text a read returns shows where it began, up to
// multiples of ten.
std::string Digits(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>('0' + i % 10));
    return s;
}

// Makes a single Read call and cuts the result to the count it answered, so a read that meets the
// end gives a shorter string instead of trailing zero bytes.
std::string ReadAll(plat::TStream& s, int64_t count)
{
    std::string out(static_cast<size_t>(count), '\0');
    out.resize(static_cast<size_t>(s.Read(out.data(), count)));
    return out;
}

} // namespace

TEST(BufferedStream, SeekTargetsOnAHundredByteStream)
{
    struct Case
    {
        int64_t offset;
        plat::SeekOrigin origin;
        int64_t expected;
    };
    // Every case starts from position 20, so 5 from the current position is 25. From the end, the
    // offset counts backwards whatever its sign: 10 and -10 both give 90 on the hundred bytes.
    const std::vector<Case> cases = {
        {-10, plat::soEnd, 90},    {10, plat::soEnd, 90},    {0, plat::soEnd, 100},
        {7, plat::soBeginning, 7}, {5, plat::soCurrent, 25}, {-5, plat::soCurrent, 15},
    };
    for (const auto& c : cases) {
        plat::TMemoryStream inner;
        inner.WriteString(Digits(100));
        TBufferedStream s(&inner, 16);
        s.Seek(20, plat::soBeginning);
        EXPECT_EQ(s.Seek(c.offset, c.origin), c.expected) << c.offset << " from " << c.origin;
        EXPECT_EQ(s.Position(), c.expected);
        // At position 100 no byte is left to compare.
        if (c.expected < 100) {
            EXPECT_EQ(ReadAll(s, 1), Digits(100).substr(static_cast<size_t>(c.expected), 1));
        }
    }
}

TEST(BufferedStream, SeekToTheCurrentPositionKeepsTheReadAhead)
{
    plat::TMemoryStream inner;
    inner.WriteString(Digits(100));
    inner.SetPosition(0);
    TBufferedStream s(&inner, 16);
    int loads = 0;
    s.OnBufferLoaded = [&loads](TBufferedStream&) { ++loads; };
    EXPECT_EQ(ReadAll(s, 3), "012");
    // Both seeks name position 3, where the stream already stands, once relatively and once
    // absolutely. If either dropped the buffer, the next read would load it again and loads would
    // be 2.
    EXPECT_EQ(s.Seek(0, plat::soCurrent), 3);
    EXPECT_EQ(s.Seek(3, plat::soBeginning), 3);
    EXPECT_EQ(ReadAll(s, 3), "345");
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(inner.Position(), 16); // served from the buffer, the inner stream did not move
}

TEST(BufferedStream, KnowsItsPositionWithoutAskingTheInnerStream)
{
    // Directory reads ask for the position at every record: it must not cost a call to the file.
    struct CountingStream : plat::TMemoryStream
    {
        int64_t Seek(int64_t offset, plat::SeekOrigin origin) override
        {
            ++seeks;
            return plat::TMemoryStream::Seek(offset, origin);
        }
        int seeks = 0;
    } inner;
    inner.WriteString(Digits(100));
    inner.SetPosition(0);
    TBufferedStream s(&inner, 16);
    // The setup above moves the inner stream itself, so the count starts afresh here and covers
    // only the reads and position queries that follow.
    inner.seeks = 0;
    int64_t expected = 0;
    // The sizes meet the 16-byte buffer in different ways: the first two reads end at 13 inside
    // it, the third crosses its edge from 13 to 20, and the fourth is longer than the whole
    // buffer.
    for (int n : {3, 10, 7, 20, 1}) {
        EXPECT_EQ(ReadAll(s, n), Digits(100).substr(static_cast<size_t>(expected), static_cast<size_t>(n)));
        expected += n;
        EXPECT_EQ(s.Position(), expected);
    }
    EXPECT_EQ(inner.seeks, 0);
    // After a seek, a write and a read the position still agrees with what happened.
    EXPECT_EQ(s.Seek(50, plat::soBeginning), 50);
    s.WriteString("ab");
    EXPECT_EQ(s.Position(), 52);
    EXPECT_EQ(ReadAll(s, 2), "23");
    EXPECT_EQ(s.Position(), 54);
}

TEST(BufferedStream, UnreadBytePutsBackAndOverflowsAtTheBufferStart)
{
    plat::TMemoryStream inner;
    inner.WriteString("abcdefgh");
    inner.SetPosition(0);
    TBufferedStream s(&inner, 4);
    EXPECT_EQ(ReadAll(s, 2), "ab");
    // The byte put back need not be the one that was read: 'X' takes the place of 'b', and the
    // next read returns it.
    s.UnreadByte('X');
    EXPECT_EQ(s.Position(), 1);
    EXPECT_EQ(ReadAll(s, 3), "Xcd");
    // After four bytes read, four putbacks lead back to the start of the 4-byte buffer, and a
    // fifth has nowhere to go. They also put 'b' back over the 'X', so the final read gives the
    // original text and continues past the buffer's edge.
    s.UnreadByte('d');
    s.UnreadByte('c');
    s.UnreadByte('b');
    s.UnreadByte('a');
    try {
        s.UnreadByte('?');
        FAIL() << "no overflow";
    } catch (const plat::EStreamError& e) {
        EXPECT_EQ(e.Message(), "Putback overflow");
    }
    EXPECT_EQ(ReadAll(s, 8), "abcdefgh");
}

// A seek to a place outside the buffer leaves no consumed byte before the position, so there is no
// room for a putback. The failed call must not move the stream: the next read still gives the byte
// at offset 5.
TEST(BufferedStream, UnreadByteRightAfterASeekOverflows)
{
    plat::TMemoryStream inner;
    inner.WriteString("abcdefgh");
    TBufferedStream s(&inner, 4);
    ReadAll(s, 0);
    s.Seek(5, plat::soBeginning);
    EXPECT_THROW(s.UnreadByte('x'), plat::EStreamError);
    EXPECT_EQ(ReadAll(s, 1), "f");
}

TEST(BufferedStream, SwitchingBetweenReadingAndWritingKeepsThePosition)
{
    plat::TMemoryStream inner;
    inner.WriteString("0123456789");
    inner.SetPosition(0);
    {
        TBufferedStream s(&inner, 4);
        EXPECT_EQ(ReadAll(s, 3), "012");
        // The read-ahead may have taken the inner stream beyond 3, yet the write must land at 3,
        // the position the caller sees, and the next read must go on at 5.
        s.WriteString("ab");
        EXPECT_EQ(s.Position(), 5);
        EXPECT_EQ(ReadAll(s, 2), "56");
        s.WriteString("cdefg"); // runs past the old end
        EXPECT_EQ(s.Position(), 12);
        // The write covers offsets 7 to 11, two bytes beyond the old ten. Size has to count them
        // even if some still wait in the buffer.
        EXPECT_EQ(s.Size(), 12);
        EXPECT_EQ(s.Seek(-3, plat::soEnd), 9);
        EXPECT_EQ(ReadAll(s, 10), "efg");
    }
    EXPECT_EQ(inner.View(), "012ab56cdefg");
}

// Random mixes of reads, writes and seeks give the same bytes, positions and content as the unbuffered stream.
TEST(BufferedStream, BehavesLikeTheStreamItBuffers)
{
    // The fixed seed makes every run take the same steps, so the buffer size and step printed on
    // failure are enough to repeat it.
    std::mt19937 rng(1234);
    // The sizes run from one byte to more than the 50 starting bytes, so a step of up to 19 bytes
    // may span many buffers or stay within one.
    for (int bufSize : {1, 2, 3, 7, 16, 64}) {
        for (int round = 0; round < 40; ++round) {
            plat::TMemoryStream model, inner;
            const std::string start = Digits(50);
            model.WriteString(start);
            inner.WriteString(start);
            model.SetPosition(0);
            inner.SetPosition(0);
            {
                TBufferedStream s(&inner, bufSize);
                for (int step = 0; step < 60; ++step) {
                    int kind = static_cast<int>(rng() % 5);
                    int n = static_cast<int>(rng() % 20);
                    if (kind <= 1) {
                        ASSERT_EQ(ReadAll(s, n), ReadAll(model, n)) << "buffer " << bufSize << " step " << step;
                    } else if (kind == 2) {
                        std::string bytes(static_cast<size_t>(n), static_cast<char>('a' + step % 26));
                        ASSERT_EQ(s.Write(bytes.data(), n), model.Write(bytes.data(), n));
                    } else if (kind == 3) {
                        // Targets run from 0 up to and including the size, so seeks to the very
                        // end occur but none beyond it; the seeks from the end below are bounded
                        // likewise.
                        int64_t target = rng() % (model.Size() + 1);
                        ASSERT_EQ(s.Seek(target, plat::soBeginning), model.Seek(target, plat::soBeginning));
                    } else {
                        int64_t back = rng() % (model.Size() + 1);
                        ASSERT_EQ(s.Seek(-back, plat::soEnd), model.Seek(-back, plat::soEnd));
                    }
                    ASSERT_EQ(s.Position(), model.Position()) << "buffer " << bufSize << " step " << step;
                    ASSERT_EQ(s.Size(), model.Size());
                }
            }
            // Compared only after the buffered stream's scope has closed, because its destructor
            // stores the last written bytes.
            ASSERT_EQ(inner.View(), model.View()) << "buffer " << bufSize << " round " << round;
        }
    }
}

TEST(BufferedStream, ShortWriteCountsOnlyTheBytesTheInnerStreamTook)
{
    struct Case
    {
        int64_t capacity;
        int bufSize;
        std::vector<int64_t> writes;
        // What each Write answers: bytes still waiting in the buffer count as taken, and a later
        // failed store is charged to the write that caused it.
        std::vector<int64_t> answers;
        int64_t stored; // bytes on the inner stream after the writes
    };
    // In the second case 3 bytes wait, then 9 more make 12. The device takes 10, of which 3 belong
    // to the first write, so the second answers 7. In the third, the 2 bytes stored both belong to
    // the first write, so the second answers 0.
    const std::vector<Case> cases = {
        {10, 4, {16}, {10}, 10},     // the third store is cut to two bytes
        {10, 4, {3, 9}, {3, 7}, 10}, // earlier bytes fill part of the cut buffer
        {2, 4, {3, 1}, {3, 0}, 2},   // nothing of the second write reaches the inner stream
        {8, 4, {8, 4}, {8, 0}, 8},   // the device is full before the second write
        {100, 4, {9, 4}, {9, 4}, 12},
    };
    for (const auto& c : cases) {
        FullingStream inner(c.capacity);
        TBufferedStream s(&inner, c.bufSize);
        const std::string bytes = Digits(64);
        for (size_t i = 0; i < c.writes.size(); ++i)
            EXPECT_EQ(s.Write(bytes.data(), c.writes[i]), c.answers[i]) << "capacity " << c.capacity << " write " << i;
        // In the last case 13 bytes were accepted but only three full buffers, 12 bytes, need have
        // gone out, so just an upper bound holds. Size and position are pinned down only where the
        // device is full.
        EXPECT_LE(inner.Size(), c.stored);
        if (c.stored == c.capacity) {
            EXPECT_EQ(inner.Size(), c.stored);
            EXPECT_EQ(s.Position(), inner.Size()); // the logical position stands behind what was really written
        }
    }
}

TEST(BufferedStream, WriteBufferRaisesOnAFullDevice)
{
    FullingStream inner(5);
    TBufferedStream s(&inner, 4);
    // Write would answer a short count here; WriteString has no count to answer, so bytes that do
    // not fit raise an error.
    EXPECT_THROW(s.WriteString("0123456789"), plat::EWriteError);
}

TEST(BufferedStream, FinalStoreFailureIsReported)
{
    {
        FullingStream inner(2);
        TBufferedStream s(&inner, 8);
        EXPECT_EQ(s.Write("abc", 3), 3); // waits in the buffer
        EXPECT_THROW(s.Close(), plat::EWriteError);
        EXPECT_NO_THROW(s.Close()); // reported once
    }
    {
        plat::TMemoryStream inner;
        {
            TBufferedStream s(&inner, 8);
            s.WriteString("ab");
            s.Close();
            EXPECT_EQ(inner.View(), "ab");
            s.WriteString("cd"); // written after Close, stored by the destructor
        }
        EXPECT_EQ(inner.View(), "abcd");
    }
    // A destructor cannot let the exception out, so a failed last store is reported through the
    // hooks. The recorder has to exist before the stream below is destroyed.
    plat::HookRecorder hooks;
    {
        FullingStream inner(2);
        TBufferedStream s(&inner, 8);
        s.WriteString("abc");
    }
    ASSERT_EQ(hooks.errors.size(), 1u);
    EXPECT_EQ(hooks.errors[0], std::string(plat::msg::WriteError));
    {
        // Three bytes fit exactly, so this destructor must add no second error.
        FullingStream inner(3);
        TBufferedStream s(&inner, 8);
        s.WriteString("abc");
    }
    EXPECT_EQ(hooks.errors.size(), 1u);
}

TEST(BufferedStream, SeekRaisesWhenUnwrittenBytesAreRefusedOrTheOriginIsUnknown)
{
    FullingStream inner(2);
    TBufferedStream s(&inner, 8);
    s.WriteString("abc");
    try {
        // Seeking first has to store the waiting "abc", and the device takes only two of the three
        // bytes. The leading control character is part of the message compared, as it is in the
        // origin error below.
        s.Seek(0, plat::soBeginning);
        FAIL() << "no seek error";
    } catch (const plat::Exception& e) {
        EXPECT_EQ(e.Message(), "\nSeek error");
    }
    try {
        s.Seek(0, static_cast<plat::SeekOrigin>(3));
        FAIL() << "no origin error";
    } catch (const plat::Exception& e) {
        EXPECT_EQ(e.Message(), "\x18Invalid seek origin (3)");
    }
}

TEST(BufferedStream, ReadStoresUnwrittenBytesFirst)
{
    plat::TMemoryStream inner;
    inner.WriteString("0123456789");
    inner.SetPosition(0);
    TBufferedStream s(&inner, 4);
    int stores = 0;
    s.OnBufferStored = [&stores](TBufferedStream&) { ++stores; };
    s.WriteString("ab");
    EXPECT_EQ(stores, 0);
    // The read goes on at offset 2 behind the two waiting bytes, which must reach the inner stream
    // before the buffer is filled for reading, or they would be lost. WriteHappened still answers
    // true after that store.
    EXPECT_EQ(ReadAll(s, 3), "234");
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(inner.View(), "ab23456789");
    EXPECT_TRUE(s.WriteHappened());
}

TEST(BufferedStream, ReadPastBufferTakesTheReadAheadThenOneInnerRead)
{
    struct CountingStream : plat::TMemoryStream
    {
        int64_t Read(void* buffer, int64_t count) override
        {
            ++reads;
            return plat::TMemoryStream::Read(buffer, count);
        }
        int reads = 0;
    };
    struct Case
    {
        int64_t readFirst;   // through the read-ahead, before the large read
        std::string written; // written at the position before the large read
        int64_t count;
        int64_t got;
        int innerReads; // by the large read
    };
    // With a 16-byte buffer, reading 5 leaves 11 ahead: a count of 11 needs no inner read, while
    // 500 takes those 11 and fetches the other 489 in one call.
    const std::vector<Case> cases = {
        {5, "", 500, 500, 1},   // 11 bytes from the read-ahead, the rest at once
        {5, "", 11, 11, 0},     // all of it in the read-ahead
        {0, "", 300, 300, 1},   // nothing buffered yet
        {16, "", 40, 40, 1},    // the read-ahead used up
        {990, "", 100, 10, 1},  // cut by the end
        {5, "ab", 100, 100, 1}, // the unwritten bytes go out first
        {0, "", 0, 0, 0},
    };
    const std::string digits = Digits(1000);
    for (const auto& c : cases) {
        CountingStream inner;
        inner.WriteString(digits);
        inner.SetPosition(0);
        TBufferedStream s(&inner, 16);
        EXPECT_EQ(ReadAll(s, c.readFirst), digits.substr(0, static_cast<size_t>(c.readFirst)));
        std::string expected = digits;
        if (!c.written.empty()) {
            s.WriteString(c.written);
            expected.replace(static_cast<size_t>(c.readFirst), c.written.size(), c.written);
        }
        const int64_t at = s.Position();
        // Reads made while filling the buffer above do not count towards the large read.
        inner.reads = 0;
        std::string out(static_cast<size_t>(c.count), '\0');
        ASSERT_EQ(s.ReadPastBuffer(out.data(), c.count), c.got) << c.readFirst << "+" << c.count;
        EXPECT_EQ(out.substr(0, static_cast<size_t>(c.got)), expected.substr(static_cast<size_t>(at), c.got));
        EXPECT_EQ(inner.reads, c.innerReads) << c.readFirst << "+" << c.count;
        EXPECT_EQ(s.Position(), at + c.got);
        // Reading goes on behind it; the bytes just read cannot be put back.
        const int64_t after = at + c.got;
        EXPECT_EQ(ReadAll(s, 4), expected.substr(static_cast<size_t>(after), 4));
        // In the case that starts at 990 the large read already reached 1000, so nothing follows
        // and the position stays at the end.
        EXPECT_EQ(s.Position(), std::min<int64_t>(after + 4, 1000));
    }
    plat::TMemoryStream inner;
    inner.WriteString(digits);
    inner.SetPosition(0);
    TBufferedStream s(&inner, 16);
    std::string out(100, '\0');
    ASSERT_EQ(s.ReadPastBuffer(out.data(), 100), 100);
    EXPECT_THROW(s.UnreadByte('9'), plat::EStreamError);
}
