#pragma once
// The style-sheet reader: STYLE elements, linked sheets and STYLE attributes, read forgivingly into style rules
// or into one element's properties, with the shorthand properties expanded. Nothing in a sheet is an error;
// what cannot be read is skipped.
#include <string>
#include <string_view>

namespace html {

class TProperties;
class TStyleList;

// Marks the end of a sheet's input.
inline constexpr char StyleEndChar = '\x1A';

// Where a sheet's characters come from: the HTML lexer for a STYLE element, a sheet's text for a linked one.
class TStyleCharSource
{
public:
    virtual ~TStyleCharSource() = default;
    // The next character; StyleEndChar at the end, and again on every later call.
    virtual char NextChar() = 0;
    // The character `ahead` places after the last one NextChar gave (1 is the next), without taking it;
    // StyleEndChar past the end. The reader looks at most 3 places ahead.
    virtual char PeekChar(int ahead) = 0;
    // A STYLE element's sheet ends at the "</" of its end tag, which belongs to the page; in a linked sheet "<" is
    // an ordinary character (an e-mail address in a comment, a value such as content: "<").
    virtual bool InStyleElement() const = 0;
};

// A sheet's text: the bytes in order, LF skipped, a tab read as a blank. A linked sheet, or a STYLE element's
// content followed by the rest of the page.
class TSheetTextSource : public TStyleCharSource
{
public:
    explicit TSheetTextSource(std::string_view text, bool styleElement = false)
        : text_(text), styleElement_(styleElement)
    {
    }
    char NextChar() override;
    char PeekChar(int ahead) override;
    bool InStyleElement() const override { return styleElement_; }

private:
    // The position of the character `ahead` places on, LFs passed over; text_.size() past the end.
    size_t Skip(size_t from, int ahead) const;

    std::string_view text_;
    size_t pos_ = 0;
    bool styleElement_;
};

// Reads one sheet into styles. ch is the caller's current character, read again as the sheet's first; on return
// it holds, in upper case, the character that ended the sheet (the "<" of a STYLE element's end tag, or
// StyleEndChar), which the source has given and nothing after it. base is the sheet's URL (it holds "://") or folder
// (ending in a path delimiter), against which url() values are resolved; empty keeps them as written.
void ParseStyleSheet(TStyleList& styles, char& ch, TStyleCharSource& source, std::string_view base);

// The declarations of a STYLE attribute, into props; url() values stay as written.
void ParseInlineStyle(std::string_view text, TProperties& props);

// The style list's key for one lower-cased, trimmed selector. A contextual selector ("div p") becomes its last
// word, the number of words before it and a sequence number drawn from styles, and those words nearest first.
void MakeSelectorKey(TStyleList& styles, std::string_view selector, std::string& key);

} // namespace html
