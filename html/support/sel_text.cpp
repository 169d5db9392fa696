/*
 * Filters marker characters out of selected text, then counts the rest, copies it or gathers it
 * for the clipboard. The running total is kept in CharCount, which Finish turns into the result;
 * the two storing sinks add one.
 */
#include "html/support/sel_text.h"

#include "platform/core/codepage.h"
#include "platform/core/hooks.h"

namespace html {

namespace {

constexpr char FormControlMark = 2;
constexpr char ImageMark = 4;
constexpr char BreakMark = 8;

bool IsMarker(char c)
{
    return c == FormControlMark || c == ImageMark || c == BreakMark;
}

} // namespace

// Leaves out the break marker too, so that the count is what a copying sink would store.
void SelTextCount::Put(const char* chars, int count)
{
    for (int i = 0; i < count; ++i)
        if (!IsMarker(chars[i]))
            ++CharCount;
}

int SelTextCount::Finish()
{
    return CharCount;
}

void SelTextBuf::Put(const char* chars, int count)
{
    for (int i = 0; i < count; ++i) {
        if (IsMarker(chars[i]))
            continue;
        // One byte is held back for the NUL: a buffer of 10 takes nine characters.
        if (CharCount >= BufferSize - 1)
            return;
        Buffer[CharCount++] = chars[i];
    }
}

int SelTextBuf::Finish()
{
    // Fails for a buffer of size 0, where not even the NUL may be written; the answer is still 1.
    if (CharCount < BufferSize)
        Buffer[CharCount] = '\0';
    return CharCount + 1;
}

ClipBuffer::ClipBuffer(int codePage) : SelTextBuf(nullptr, 0)
{
    // The first stretch makes back() valid in SetCodePage.
    stretches_.push_back({0, codePage});
}

void ClipBuffer::SetCodePage(int codePage)
{
    if (stretches_.back().codePage == codePage)
        return;
    // No text has come since the last change, so that stretch is relabelled and no empty one is
    // left behind.
    if (stretches_.back().start == text_.size())
        stretches_.back().codePage = codePage;
    else
        stretches_.push_back({text_.size(), codePage});
}

void ClipBuffer::Put(const char* chars, int count)
{
    // Runs of text characters go in at once; only the markers are looked at one by one.
    int i = 0;
    while (i < count) {
        int j = i;
        while (j < count && !IsMarker(chars[j]))
            ++j;
        text_.append(chars + i, static_cast<size_t>(j - i));
        // Steps over the marker that ended the run.
        i = j + 1;
    }
    // Counts bytes as stored, before decoding.
    CharCount = static_cast<int>(text_.size());
}

int ClipBuffer::Finish()
{
    std::u32string text;
    text.reserve(text_.size());
    for (size_t k = 0; k < stretches_.size(); ++k) {
        const size_t start = stretches_[k].start;
        const size_t end = k + 1 < stretches_.size() ? stretches_[k + 1].start : text_.size();
        // Each stretch is decoded by its own code page: starts 0 and 5 in 12 bytes give bytes 0 to
        // 4, then 5 to 11.
        text += plat::GetCodePage(stretches_[k].codePage).Decode(std::string_view(text_).substr(start, end - start));
    }
    plat::SetClipboardUnicode(text);
    return CharCount + 1;
}

void PutLine(SelTextCount& sink, const char* chars, int count)
{
    sink.Put(chars, count);
    // The line end passes through the sink too, so it is counted and needs room like other text.
    sink.Put("\r\n", 2);
}

} // namespace html
