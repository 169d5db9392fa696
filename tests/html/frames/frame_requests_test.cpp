/*
 * Checks how a requested name turns into a document. The first two tests cover plain functions on
 * names, one sorting by extension and one cutting a URL at the hash. The others load through the
 * frame viewer: one assigns different request events and reads from the displayed text which
 * source was used, the other reloads a whole set and compares requests and reading position.
 */
#include "frames_on_host.h"

#include "html/frames/frame_requests.h"
#include "html/parser/doc_dump.h"
#include "platform/core/stringlist.h"

#include <gtest/gtest.h>

TEST(FrameRequests, FileKindsFollowTheExtension)
{
    struct Case
    {
        const char* name;
        bool image, text;
    };
    // The last extension decides, so "a.gif.htm" is no image, and "gif" without a dot has none.
    // "a.jpegx" passes like "a.jpeg", while the shorter "a.jpe" does not.
    const std::vector<Case> cases = {
        {"a.gif", true, false},  {"A.JPG", true, false},    {"a.jpeg", true, false}, {"a.jpegx", true, false},
        {"a.bmp", true, false},  {"dir\\b.PNG", true, false}, {"a.jpe", false, false}, {"a.txt", false, true},
        {"a.TXT", false, true},  {"a.htm", false, false},   {"gif", false, false},   {"a.gif.htm", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(html::IsImageFileName(c.name), c.image) << c.name;
        EXPECT_EQ(html::IsTextFileName(c.name), c.text) << c.name;
    }
}

TEST(FrameRequests, SplitsAtTheFirstHash)
{
    struct Case
    {
        const char* url;
        const char* name;
        const char* dest;
    };
    // The hash stays with the destination: "a.htm#" gives "#", not an empty string. In "#x#y" the
    // first hash is at the start, so the name is empty and the second hash remains part of the
    // destination.
    const std::vector<Case> cases = {
        {"a.htm#top", "a.htm", "#top"}, {"a.htm", "a.htm", ""}, {"#x#y", "", "#x#y"}, {"a.htm#", "a.htm", "#"},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that both results are written even when they come out empty.
        std::string name = "old", dest = "old";
        html::SplitAtHash(c.url, name, dest);
        EXPECT_EQ(name, c.name) << c.url;
        EXPECT_EQ(dest, c.dest) << c.url;
    }
}

// The texts on disk, in the named file and in memory all differ, so the words on show tell where
// the document came from.
TEST(FrameRequests, OnlyTheFirstAssignedEventIsAskedAndEmptyAnswersFallBackToTheFile)
{
    struct Case
    {
        const char* what;
        // Several may be set in one row to prove the order: with all four assigned, strings alone
        // is asked.
        bool strings, stream, buffer, file; // which events are assigned
        bool deliver;                       // whether the asked one delivers
        const char* asked;
        bool fromDisk;
    };
    const std::vector<Case> cases = {
        {"strings first", true, true, true, true, true, "strings", false},
        {"stream before buffer", false, true, true, false, true, "stream", false},
        {"stream gives nil", false, true, true, false, false, "stream", true},
        {"buffer of size 0", false, false, true, false, false, "buffer", true},
        {"buffer", false, false, true, true, true, "buffer", false},
        {"file name", false, false, false, true, true, "file", false},
        {"empty file name", false, false, false, true, false, "file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramesOnHost t;
        testing_support::WriteFile(t.dir / "page.htm", "<p>From disk");
        testing_support::WriteFile(t.dir / "other.htm", "<p>From the named file");
        std::vector<std::string> asked;
        plat::TStringList lines;
        lines.Add("<p>From memory");
        static const char buffer[] = "<p>From memory";
        // Cleared so that the row alone decides; a stream event left assigned would be asked ahead
        // of the buffer and file events.
        t.fv->OnStreamRequest = nullptr;
        if (c.strings)
            t.fv->OnStringsRequest = [&](plat::TComponent*, const std::string&, plat::TStrings*& s) {
                asked.push_back("strings");
                s = c.deliver ? &lines : nullptr;
            };
        if (c.stream)
            t.fv->OnStreamRequest = [&](plat::TComponent*, const std::string&, plat::TStream*& s) {
                asked.push_back("stream");
                // Emptied first, so that the stream holds this one text however often it is asked
                // for.
                t.shared.Clear();
                // The size leaves out the terminating zero of the literal, which is not part of
                // the document.
                t.shared.Write(buffer, sizeof buffer - 1);
                s = c.deliver ? &t.shared : nullptr;
            };
        if (c.buffer)
            t.fv->OnBufferRequest = [&](plat::TComponent*, const std::string&, const char*& b, int& size) {
                asked.push_back("buffer");
                b = buffer;
                // The pointer is set in both cases; a size of 0 alone makes the answer count as
                // empty.
                size = c.deliver ? static_cast<int>(sizeof buffer - 1) : 0;
            };
        if (c.file)
            t.fv->OnFileRequest = [&](plat::TComponent*, const std::string&, std::string& name) {
                asked.push_back("file");
                name = c.deliver ? "other.htm" : "";
            };
        t.fv->LoadRequested("page.htm");
        // One entry exactly: after an empty answer the next event is not tried, and the load goes
        // to the file.
        EXPECT_EQ(asked, std::vector<std::string>({c.asked}));
        ASSERT_EQ(t.fv->ViewerTotal(), 1);
        std::string shown;
        for (const std::string& line : html::DumpDocument(t.fv->ViewerByIndex(0)->Document()))
            shown += line;
        const char* expected = c.fromDisk ? "From disk" : (std::string(c.asked) == "file" ? "From the named file" : "From memory");
        EXPECT_NE(shown.find(expected), std::string::npos) << shown;
    }
}

// Scrolls the first frame, reloads the set and expects the same reading position, although the
// document was fetched anew.
TEST(FrameRequests, ReloadAllAsksForEveryFrameAgainAndKeepsThePositions)
{
    FramesOnHost t;
    std::string lines;
    // Enough lines to make the frame scroll, so that position 300 can be reached.
    for (int i = 0; i < 100; ++i)
        lines += "<p>Line " + std::to_string(i);
    t.TwoFrames("set.htm", "rows=\"*,*\"", lines, "<p>b");
    t.fv->LoadRequested("set.htm");
    ASSERT_EQ(t.fv->ViewerTotal(), 2);
    t.fv->ViewerByIndex(0)->SetVertPos(300);
    // Read back instead of assuming 300, since the reading position need not be counted in the
    // same unit as the scroll position.
    const int64_t position = t.fv->ViewerByIndex(0)->ReadingPos();
    t.requests.clear();
    std::vector<bool> processing;
    t.fv->OnProcessing = [&](plat::TComponent*, bool on) { processing.push_back(on); };
    t.fv->ReloadAll();
    EXPECT_EQ(t.requests, std::vector<std::string>({"a.htm", "b.htm"}));
    // A single pair covers both frames; a pair for each of them would give four entries.
    EXPECT_EQ(processing, std::vector<bool>({true, false}));
    EXPECT_EQ(t.fv->ViewerByIndex(0)->ReadingPos(), position);
    EXPECT_FALSE(t.fv->ViewerByIndex(1)->DocumentText.empty());
}
