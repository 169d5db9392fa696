/*
 * Checks the sinks that receive selected text: one counts characters, one fills a caller's buffer
 * and one puts the text on the clipboard. Each is fed through Put or PutLine and closed with
 * Finish, whose result the tests compare. The bytes 2, 4 and 8 in the input are markers that do
 * not reach the output. The clipboard tests install a recorder before the sink and look at the
 * text it caught.
 */
#include "html/support/sel_text.h"

#include "platform/core/hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace html;

namespace {

void PutText(SelTextCount& sink, const std::string& s)
{
    sink.Put(s.data(), static_cast<int>(s.size()));
}

// Eight bytes: five letters and three markers. The literal is split because a hex escape takes in
// every hex digit that follows, so "\x02" and "c" written together would be read as one escape.
const std::string Marked = std::string("ab\x02"
                                       "c\x04"
                                       "d\x08"
                                       "e",
                                       8);

} // namespace

TEST(SelText, CountingSinkCountsTextCharactersOnly)
{
    struct Case
    {
        std::vector<std::string> puts;
        int want;
    };
    const std::vector<Case> cases = {
        {{}, 0}, {{"hello"}, 5}, {{Marked}, 5}, {{"ab", "", "cd"}, 4}, {{std::string("\x02\x04\x08", 3)}, 0},
    };
    for (const Case& c : cases) {
        SelTextCount sink(nullptr, 0);
        for (const std::string& s : c.puts)
            PutText(sink, s);
        sink.Put("xyz", -1); // nothing for a count below 1
        EXPECT_EQ(sink.Finish(), c.want);
    }
}

TEST(SelText, BufferSinkKeepsWhatFitsAndDropsTheRest)
{
    struct Case
    {
        int size;
        std::vector<std::string> puts;
        std::string want;
    };
    const std::vector<Case> cases = {
        {16, {Marked}, "abcde"},
        {4, {"abcdef"}, "abc"},         // three characters and the NUL
        {4, {"ab", "cd", "ef"}, "abc"}, // the rest of the selection is lost
        {1, {"abc"}, ""},
        {6, {Marked}, "abcde"}, // markers take no room
    };
    for (const Case& c : cases) {
        // Four spare bytes behind the stated size are filled with '#', so a write past the end
        // changes a byte the test owns.
        std::vector<char> buffer(static_cast<size_t>(c.size) + 4, '#');
        SelTextBuf sink(buffer.data(), c.size);
        for (const std::string& s : c.puts)
            PutText(sink, s);
        // Finish includes the closing NUL here, unlike the counting sink, which gives 5 for
        // "hello".
        EXPECT_EQ(sink.Finish(), static_cast<int>(c.want.size()) + 1);
        EXPECT_EQ(std::string(buffer.data()), c.want);
        EXPECT_EQ(buffer[static_cast<size_t>(c.size)], '#'); // nothing written past the buffer
    }
}

TEST(SelText, ClipboardGetsLinesEndedWithCrLf)
{
    plat::HookRecorder clipboard;
    ClipBuffer sink;
    PutText(sink, "first ");
    PutText(sink, Marked);
    // No text and a length of 0 just end the line that the two calls above began.
    PutLine(sink, nullptr, 0);
    PutLine(sink, "second", 6);
    // 11 characters and a line end make 13, "second" and its line end 8 more, and the NUL brings
    // 21 to 22.
    EXPECT_EQ(sink.Finish(), 22);
    ASSERT_EQ(clipboard.clipboardTexts.size(), 1u);
    EXPECT_EQ(clipboard.clipboardTexts[0], U"first abcde\r\nsecond\r\n");
}

TEST(SelText, ClipboardTakesASelectionOfAnyLength)
{
    plat::HookRecorder clipboard;
    ClipBuffer sink;
    std::string line(98, 'x'); // 100 characters with the line end
    for (int i = 0; i < 400; ++i)
        PutLine(sink, line.data(), static_cast<int>(line.size()));
    // 400 lines of 100 characters, plus the NUL.
    EXPECT_EQ(sink.Finish(), 40001);
    ASSERT_EQ(clipboard.clipboardTexts.size(), 1u);
    EXPECT_EQ(clipboard.clipboardTexts[0].size(), 40000u);
    EXPECT_EQ(clipboard.clipboardTexts[0].substr(39998), U"\r\n");
}

TEST(SelText, ClipboardTextIsDecodedFromEachRunsCodePage)
{
    plat::HookRecorder clipboard;
    ClipBuffer sink; // the ANSI page until told otherwise
    PutText(sink, "\x80 ");
    sink.SetCodePage(932);
    // Two bytes that make a single character in this code page.
    PutText(sink, "\x88\x9F");
    sink.SetCodePage(1251);
    PutText(sink, "\xC0");
    // Counts bytes and not decoded characters: 2 + 2 + 1 and the NUL give 6, while the clipboard
    // text has four characters.
    EXPECT_EQ(sink.Finish(), 6);
    ASSERT_EQ(clipboard.clipboardTexts.size(), 1u);
    EXPECT_EQ(clipboard.clipboardTexts[0], U"\u20AC \u4E9C\u0410");
}

TEST(SelText, EmptyCopyPutsEmptyTextOnTheClipboard)
{
    plat::HookRecorder clipboard;
    ClipBuffer sink;
    // Just the NUL, yet the clipboard is still set.
    EXPECT_EQ(sink.Finish(), 1);
    EXPECT_EQ(clipboard.clipboardTexts, std::vector<std::u32string>{U""});
}
