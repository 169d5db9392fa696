#pragma once
// Sinks for the selected text of a document. Every section that the selection touches writes its part, run by
// run; the sinks drop the engine's marker characters (#2 form control, #4 image or panel, #8 forced break).
#include <string>
#include <string_view>
#include <vector>

namespace html {

class SelTextCount
{
public:
    // The buffer stays the caller's; the counting sink writes nothing into it.
    SelTextCount(char* buffer, int bufferSize) : Buffer(buffer), BufferSize(bufferSize) {}
    virtual ~SelTextCount() = default;
    SelTextCount(const SelTextCount&) = delete;
    SelTextCount& operator=(const SelTextCount&) = delete;

    // Takes the next count characters of the selection; count 0 or less does nothing.
    virtual void Put(const char* chars, int count);
    // Ends the run; called once, after the last Put. Answers the characters counted.
    virtual int Finish();

    char* Buffer;
    int BufferSize;    // bytes in Buffer, the terminating NUL included
    int CharCount = 0; // characters counted or copied so far
};

// Copies into the caller's buffer. What finds no room (beyond BufferSize - 1 characters) is dropped silently.
class SelTextBuf : public SelTextCount
{
public:
    using SelTextCount::SelTextCount;
    void Put(const char* chars, int count) override;
    // Terminates the buffer with NUL; answers the characters copied plus one.
    int Finish() override;
};

// Collects the whole selection, however long, and puts it on the clipboard at Finish. The text is decoded from
// the code page of the runs it came from.
class ClipBuffer : public SelTextBuf
{
public:
    explicit ClipBuffer(int codePage = 1252);
    void Put(const char* chars, int count) override;
    // Puts the text on the clipboard; answers the characters collected plus one.
    int Finish() override;

    // The code page of the runs that follow.
    void SetCodePage(int codePage);
    std::string_view Text() const { return text_; }

private:
    struct Stretch
    {
        size_t start;
        int codePage;
    };
    std::string text_;
    std::vector<Stretch> stretches_;
};

// Put, then the line end CR LF. Sections call it with count 0 to end a line.
void PutLine(SelTextCount& sink, const char* chars, int count);

} // namespace html
