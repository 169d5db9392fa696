#include "html/style/style_parser.h"

#include "html/style/style_list.h"
#include "html/style/style_props.h"
#include "html/style/style_shorthands.h"
#include "html/support/text_routines.h"
#include "platform/core/strings.h"

#include <vector>

namespace html {

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSelectorChar(char c)
{
    return c == ' ' || c == '#' || c == '-' || c == '.' || c == ':' || c == '_' || IsDigit(c) || IsLetter(c);
}

bool IsPropertyNameChar(char c)
{
    return c == '-' || IsDigit(c) || IsLetter(c);
}

char UpperChar(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// One sheet being read: the current character, one character given back, and the sheet's base.
class SheetReader
{
public:
    SheetReader(TStyleList& styles, TStyleCharSource& source, std::string_view base)
        : styles_(styles), source_(source), base_(base)
    {
    }
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    void Parse(char& ch);

private:
    char ReadStyleChar();
    void NextStyleChar();
    void SkipStyleBlanks();
    void SkipWhile(std::string_view set);
    void SkipUntil(std::string_view set);
    bool EndTagAt(char c);
    bool AtSheetEnd() { return ch_ == StyleEndChar || EndTagAt(ch_); }
    bool CommentOpenerFollows();
    void SkipAtRule();
    void ReadSelectorList();
    void ReadDeclarationBlock();
    void AddStyleProperty(std::string_view name, std::string_view value);

    TStyleList& styles_;
    TStyleCharSource& source_;
    std::string_view base_; // StyleBase
    char ch_ = ' ';         // the current character
    char pushback_ = 0;     // 0: nothing given back
    std::vector<std::string> selectors_;
    TStoreProperty store_ = [this](std::string_view name, std::string_view value) { AddStyleProperty(name, value); };
};

char SheetReader::ReadStyleChar()
{
    char c;
    if (pushback_ != 0) {
        c = pushback_;
        pushback_ = 0;
    } else
        c = source_.NextChar();
    return c == '\r' ? ' ' : c;
}

void SheetReader::NextStyleChar()
{
    char c = ReadStyleChar();
    while (c == '/') {
        const char next = ReadStyleChar();
        if (next != '*') {
            pushback_ = next;
            break;
        }
        // A comment runs to its "*/", which is taken too; another comment may follow at once. The end of the sheet
        // ends it as well and stays the current character.
        char previous = 0;
        for (c = ReadStyleChar(); c != StyleEndChar && !EndTagAt(c); c = ReadStyleChar()) {
            if (previous == '*' && c == '/') {
                c = ReadStyleChar();
                break;
            }
            previous = c;
        }
    }
    ch_ = c;
}

void SheetReader::SkipStyleBlanks()
{
    while (ch_ == ' ')
        NextStyleChar();
}

void SheetReader::SkipWhile(std::string_view set)
{
    while (set.find(ch_) != std::string_view::npos)
        NextStyleChar();
}

void SheetReader::SkipUntil(std::string_view set)
{
    while (!AtSheetEnd() && set.find(ch_) == std::string_view::npos)
        NextStyleChar();
}

// Whether c, the character the source gave last, opens the end tag that ends a STYLE element's sheet.
bool SheetReader::EndTagAt(char c)
{
    return c == '<' && source_.InStyleElement() && source_.PeekChar(1) == '/';
}

// Whether the "<" in ch_ opens an HTML comment. Only looks: an end tag that follows stays with the caller.
bool SheetReader::CommentOpenerFollows()
{
    return source_.PeekChar(1) == '!' && source_.PeekChar(2) == '-' && source_.PeekChar(3) == '-';
}

void SheetReader::Parse(char& ch)
{
    // The caller's character is read again first.
    pushback_ = ch == '\r' ? ' ' : ch;
    ch_ = ' ';
    // The HTML comment opener that pages put around a sheet. A "<" that opens no comment stays: in a STYLE
    // element it may be the end tag of an empty one.
    for (;;) {
        if (ch_ == ' ' || ch_ == '!' || ch_ == '-' || ch_ == '>')
            NextStyleChar();
        else if (ch_ == '<' && pushback_ == 0 && CommentOpenerFollows())
            NextStyleChar();
        else
            break;
    }
    // Rules and at-rules up to the end of the sheet.
    do {
        if (ch_ == '@')
            SkipAtRule();
        else {
            selectors_.clear();
            ReadSelectorList();
            ReadDeclarationBlock();
        }
        SkipWhile(" ->"); // the HTML comment closer
    } while (!AtSheetEnd());
    ch = UpperChar(ch_);
}

void SheetReader::SkipAtRule()
{
    SkipUntil(";{");
    if (ch_ == '{') {
        // A block nested in the braces is not balanced: its first "}" ends the at-rule.
        SkipUntil("}");
        if (ch_ == '}')
            NextStyleChar();
    } else if (ch_ == ';')
        NextStyleChar();
}

void SheetReader::ReadSelectorList()
{
    // The selectors of the list, each turned into its key.
    do {
        if (ch_ == ',')
            NextStyleChar();
        SkipStyleBlanks();
        std::string selector;
        while (IsSelectorChar(ch_)) {
            selector += ch_;
            NextStyleChar();
        }
        std::string key;
        MakeSelectorKey(styles_, TrimBlanks(plat::LowerCase(selector)), key);
        selectors_.push_back(std::move(key));
    } while (ch_ == ',');
    // Any other selector character (">", "+", "*", "[") ends the selector there.
    SkipUntil("{");
}

void SheetReader::ReadDeclarationBlock()
{
    if (ch_ != '{')
        return;
    NextStyleChar();
    do {
        // The property name.
        SkipStyleBlanks();
        std::string name;
        while (IsPropertyNameChar(ch_)) {
            name += ch_;
            NextStyleChar();
        }
        name = TrimBlanks(plat::LowerCase(name));
        SkipStyleBlanks();
        // The value, after a colon.
        if (ch_ == ':') {
            NextStyleChar();
            std::string value;
            while (!AtSheetEnd() && ch_ != ';' && ch_ != '}') {
                value += ch_;
                NextStyleChar();
            }
            const std::string v1 = TrimBlanks(plat::LowerCase(value));
            std::string v2 = UnquoteValue(v1);
            // Shorthands expand into their longhand properties.
            const int shorthand = ShorthandIndex(name);
            if (shorthand >= 0)
                ExpandShorthand(shorthand, v1, v2, base_, store_);
            else {
                if (!base_.empty() && v2.find("url(") != std::string::npos)
                    v2 = ResolveStyleUrl(v2, base_);
                AddStyleProperty(name, v2);
            }
        }
        // On to the next declaration.
        SkipStyleBlanks();
        if (ch_ == ';')
            NextStyleChar();
        while (!AtSheetEnd() && ch_ != '-' && ch_ != '}' && !IsDigit(ch_) && !IsLetter(ch_))
            NextStyleChar();
    } while (!AtSheetEnd() && ch_ != '}');
    if (ch_ == '}')
        NextStyleChar();
}

void SheetReader::AddStyleProperty(std::string_view name, std::string_view value)
{
    for (const std::string& key : selectors_)
        styles_.SetRuleValue(key, name, value);
}

// A STYLE attribute's text, lower-cased, one character at a time.
class InlineReader
{
public:
    explicit InlineReader(std::string_view text) : text_(plat::LowerCase(text)) { ReadInlineChar(); }

    char Ch() const { return ch_; }
    void ReadInlineChar()
    {
        ch_ = pos_ < text_.size() ? text_[pos_++] : StyleEndChar;
        if (ch_ == '\r')
            ch_ = ' ';
    }
    void SkipBlanks()
    {
        while (ch_ == ' ')
            ReadInlineChar();
    }

private:
    std::string text_;
    size_t pos_ = 0;
    char ch_ = StyleEndChar;
};

} // namespace

char TSheetTextSource::NextChar()
{
    pos_ = Skip(pos_, 0);
    if (pos_ >= text_.size())
        return StyleEndChar;
    const char c = text_[pos_++];
    return c == '\t' ? ' ' : c;
}

char TSheetTextSource::PeekChar(int ahead)
{
    const size_t at = Skip(pos_, ahead - 1);
    if (at >= text_.size())
        return StyleEndChar;
    return text_[at] == '\t' ? ' ' : text_[at];
}

size_t TSheetTextSource::Skip(size_t from, int ahead) const
{
    size_t at = from;
    for (;;) {
        while (at < text_.size() && text_[at] == '\n')
            ++at;
        if (ahead-- <= 0 || at >= text_.size())
            return at;
        ++at;
    }
}

void ParseStyleSheet(TStyleList& styles, char& ch, TStyleCharSource& source, std::string_view base)
{
    SheetReader(styles, source, base).Parse(ch);
}

void ParseInlineStyle(std::string_view text, TProperties& props)
{
    // No base: url() values stay as written.
    InlineReader in(text);
    const TStoreProperty storeInlineProperty = [&props](std::string_view name, std::string_view value) {
        props.SetByName(name, value);
    };
    do {
        in.SkipBlanks();
        std::string name;
        while (IsPropertyNameChar(in.Ch())) {
            name += in.Ch();
            in.ReadInlineChar();
        }
        name = TrimBlanks(name);
        in.SkipBlanks();
        if (in.Ch() == ':') {
            in.ReadInlineChar();
            std::string value;
            while (in.Ch() != StyleEndChar && in.Ch() != ';') {
                value += in.Ch();
                in.ReadInlineChar();
            }
            const std::string v1 = TrimBlanks(value);
            const std::string v2 = UnquoteValue(v1);
            const int shorthand = ShorthandIndex(name);
            if (shorthand >= 0)
                ExpandShorthand(shorthand, v1, v2, {}, storeInlineProperty);
            else
                props.SetByName(name, v2);
        }
        in.SkipBlanks();
        if (in.Ch() == ';')
            in.ReadInlineChar();
        while (in.Ch() != StyleEndChar && in.Ch() != '-' && !IsDigit(in.Ch()) && !IsLetter(in.Ch()))
            in.ReadInlineChar();
    } while (in.Ch() != StyleEndChar);
}

void MakeSelectorKey(TStyleList& styles, std::string_view selector, std::string& key)
{
    // A selector of one word is its own key.
    if (selector.find(' ') == std::string_view::npos) {
        key = selector;
        return;
    }
    // The words before the last, left to right; each time the rest is trimmed.
    std::vector<std::string_view> ancestors;
    std::string_view rest = selector;
    for (size_t blank = rest.find(' '); blank != std::string_view::npos; blank = rest.find(' ')) {
        ancestors.push_back(rest.substr(0, blank));
        rest.remove_prefix(blank + 1);
        while (!rest.empty() && static_cast<unsigned char>(rest.front()) <= ' ')
            rest.remove_prefix(1);
        while (!rest.empty() && static_cast<unsigned char>(rest.back()) <= ' ')
            rest.remove_suffix(1);
    }
    const std::string count = plat::IntToStr(static_cast<int64_t>(ancestors.size()));
    const std::string sequence = styles.NextSequence();
    // The last word, the count and sequence number after its blank, then the other words nearest first.
    key.assign(rest);
    key += ' ';
    key += count;
    key += sequence;
    for (auto word = ancestors.rbegin(); word != ancestors.rend(); ++word) {
        key += *word;
        key += ' ';
    }
}

} // namespace html
