#pragma once
// Unicode text to the clipboard through one replaceable seam, so that the engine stays free of Qt, text decoded
// from any code page survives, and tests can see what would have reached the clipboard.
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Replaces the clipboard's contents with text (the system clipboard unless a recorder is installed).
void SetClipboardUnicode(const std::u32string& text);

using ClipboardUnicodeSink = std::function<void(const std::u32string& text)>;
// Empty: the system clipboard.
ClipboardUnicodeSink& ClipboardUnicodeHook();

// Takes the place of the clipboard for its lifetime (tests).
class ClipboardRecorder
{
public:
    ClipboardRecorder();
    ~ClipboardRecorder();
    ClipboardRecorder(const ClipboardRecorder&) = delete;
    ClipboardRecorder& operator=(const ClipboardRecorder&) = delete;

    std::vector<std::u32string> texts;

private:
    ClipboardUnicodeSink saved_;
};

} // namespace plat
