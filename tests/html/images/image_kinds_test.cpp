/*
 * Checks how image data is recognised from its first bytes and how PNG transparency is found by
 * walking the chunks. The PNG cases are assembled from small chunks, some with false lengths, and
 * written to a memory stream. Check runs the walk and also confirms that the stream position is
 * put back. No picture is decoded here.
 */
#include "html/images/image_kinds.h"

#include "support/image_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;
using testing_support::PngChunk;
using testing_support::PngFile;
using testing_support::PngIhdr;

TEST(ImageKinds, SignaturesInTheirOrderAndShortData)
{
    struct Case
    {
        std::string data;
        TImageKind kind;
    };
    // Two bytes are enough for BMP and JPEG, while PNG needs more than three. After "GIF8" a '9'
    // gives ikGif89, and the other bytes tried, '7' and 'x', give ikGif87. Case matters, as
    // "gif89a" shows.
    const std::vector<Case> cases = {
        {"GIF89a....", ikGif89},
        {"GIF87a....", ikGif87},
        {"GIF8x", ikGif87},
        {"GIF89", ikGif89},
        {"GIF8", ikUnknown}, // the byte after GIF8 is missing
        {"BM\x36\0\0\0", ikBmp},
        {"BM", ikBmp},
        {"B", ikUnknown},
        {"\x89PNG\r\n\x1A\n", ikPng},
        {"\x89PN", ikUnknown},
        {"\x89png", ikUnknown},
        {"\xFF\xD8\xFF\xE0", ikJpeg},
        {"\xFF\xD8", ikJpeg},
        {"\xFF", ikUnknown},
        {"\xFF\xD9\xFF", ikUnknown},
        {"<html>", ikUnknown},
        {"gif89a", ikUnknown},
        {"", ikUnknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SniffImageKind(c.data), c.kind) << c.data;
}

TEST(ImageKinds, SwapEndianReversesTheBytes)
{
    // The bytes change places while the bits within each byte keep their order, so applying the
    // swap twice gives the value back.
    EXPECT_EQ(SwapEndian32(0x11223344u), 0x44332211u);
    EXPECT_EQ(SwapEndian32(0xFFFFFFF4u), 0xF4FFFFFFu);
    EXPECT_EQ(SwapEndian32(SwapEndian32(0x0000000Du)), 0x0000000Du);
}

namespace {

std::string Ihdr(int colorType)
{
    // Only the colour type varies. In PNG, 0 is grey, 2 truecolour, 3 palette and 6 truecolour
    // with alpha.
    return PngChunk("IHDR", PngIhdr(2, 2, 8, colorType));
}

const std::string Plte = PngChunk("PLTE", std::string(6, '\x10'));
const std::string Trns = PngChunk("tRNS", std::string(1, '\0'));
// This is not valid compressed data, so the answer has to come from the chunk order and headers
// alone.
const std::string Idat = PngChunk("IDAT", "xyz");
const std::string Iend = PngChunk("IEND", "");

bool Check(const std::string& bytes, int64_t startPosition = 0)
{
    plat::TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(startPosition);
    const bool answer = PngHasTransparency(stream);
    // Checked on each call, so the malformed streams below must also leave the position where it
    // was.
    EXPECT_EQ(stream.Position(), startPosition);
    return answer;
}

} // namespace

TEST(PngTransparency, ChunkWalk)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool transparent;
    };
    // A tRNS chunk counts only for colour types 2 and 3 and only when it comes before IDAT. A
    // chunk length that runs past the end stops the walk with false, even though a tRNS follows.
    const std::vector<Case> cases = {
        {"palette, tRNS before IDAT", PngFile({Ihdr(3), Plte, Trns, Idat, Iend}), true},
        {"truecolour, tRNS", PngFile({Ihdr(2), Trns, Idat, Iend}), true},
        {"palette, tRNS after IDAT", PngFile({Ihdr(3), Plte, Idat, Trns, Iend}), false},
        {"RGBA with tRNS", PngFile({Ihdr(6), Trns, Idat, Iend}), false},
        {"grey with tRNS", PngFile({Ihdr(0), Trns, Idat, Iend}), false},
        {"palette, no tRNS", PngFile({Ihdr(3), Plte, Idat, Iend}), false},
        {"unknown chunk skipped", PngFile({Ihdr(2), PngChunk("tEXt", "k\0v"), Trns}), true},
        {"stream ends before tRNS", PngFile({Ihdr(3), Plte}), false},
        {"short IHDR", PngFile({PngChunk("IHDR", std::string(5, '\0')), Trns}), false},
        {"not a PNG", "GIF89a" + std::string(40, '\0'), false},
        {"signature only", PngFile({}), false},
        {"empty", "", false},
        // A length that, read as signed, steps back 12 bytes onto the same chunk again.
        {"length 0xFFFFFFF4", PngFile({Ihdr(3), PngChunk("zzzz", "", 0xFFFFFFF4), Trns}), false},
        {"length past the end", PngFile({Ihdr(3), PngChunk("zzzz", "abc", 0x7FFFFFFF), Trns}), false},
        {"length zero", PngFile({Ihdr(3), PngChunk("zzzz", ""), Trns}), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.bytes), c.transparent) << c.name;
}

TEST(PngTransparency, KeepsTheCallersPosition)
{
    const std::string bytes = PngFile({Ihdr(3), Plte, Trns, Idat, Iend});
    // Starting in the middle or at the very end gives the same answer, so the walk must go to the
    // start of the stream by itself.
    EXPECT_TRUE(Check(bytes, 17));
    EXPECT_TRUE(Check(bytes, static_cast<int64_t>(bytes.size())));
}
