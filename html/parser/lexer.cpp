/*
 * Cuts HTML source into tags, text runs and single characters. Reading is layered: raw bytes come
 * from the text or an include buffer, line ends and tabs are folded, comments and declarations are
 * dropped, and tokens are built from what remains. CurrentChar holds the next unconsumed
 * character; each reader begins on it and leaves it on the first one it did not take. After Start
 * it holds the end mark, so NextChar has to run once before the first NextToken. A token's results
 * stay in CurrentSymbol, Token and Attributes, which later reads reuse.
 */
#include "html/parser/lexer.h"

#include "html/doc/document_state.h"
#include "html/doc/id_names.h"
#include "html/parser/charsets.h"
#include "html/parser/parse_error.h"
#include "html/style/style_props.h"
#include "platform/core/codepage.h"
#include "platform/core/stringlist.h"
#include "platform/core/strings.h"

#include <charconv>
#include <cmath>

namespace html {

namespace {

constexpr char Blank = ' ';
constexpr char LineEnd = '\r';
constexpr char KeptBlankChar = static_cast<char>(KeptBlank);
constexpr int MaxTagName = 255;
// Five digits keep the code within an int: at most 99999 in decimal or 0xFFFFF in hex.
constexpr int MaxReferenceDigits = 5;
constexpr int MaxReferenceName = 6;

// Compares ASCII ranges, so the locale has no say and bytes above 127 are not letters.
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsNameChar(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '_';
}
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

// The bytes of one UTF-16 unit on a page, at most two of them; "?" for what the page cannot hold.
void EncodeUnit(const plat::TCodePage& page, char32_t unit, std::string& out)
{
    const std::string bytes = page.Encode(std::u32string_view(&unit, 1));
    out.append(bytes, 0, 2);
}

// The text a numeric reference stands for. Codes below a blank other than tab and LF give nothing: the engine
// marks objects in the text with some of those bytes, and a NUL would end scans. On a page other than 1252,
// 128 to 159 are the windows-1252 characters of those bytes and 160 to 255 Unicode characters, each converted.
void NumericReference(int code, const plat::TCodePage& page, std::string& out)
{
    if (code == 9)
        out += Blank;
    else if (code == 10 || (code >= 32 && code < 128) || (code >= 128 && code <= 255 && page.Number() == 1252))
        out += static_cast<char>(code);
    else if (code >= 128 && code <= 159) {
        // Byte 147 is a curly quote in windows-1252: it is decoded to U+201C there and then
        // encoded for the target page.
        const char byte = static_cast<char>(code);
        int len = 0;
        EncodeUnit(page, plat::GetCodePage(1252).DecodeChar(std::string_view(&byte, 1), 0, len), out);
    } else if (code >= 160 && code <= 0xFFFF)
        EncodeUnit(page, static_cast<char32_t>(code), out);
    else if (code > 0xFFFF)
        out += '?';
}

} // namespace

// Gives 0 for whatever is not a number as a whole: "10px" is 0, "2.5" is 2, "3.5" is 4.
std::int32_t AttributeNumber(std::string_view written, bool dropPercent)
{
    const std::string trimmed = plat::Trim(written);
    std::string_view text = trimmed;
    // The percent sign goes only when it is the last character and the only one of its kind; "5%%"
    // keeps both and ends as 0.
    if (dropPercent && !text.empty() && text.find('%') == text.size() - 1)
        text.remove_suffix(1);
    // from_chars accepts a minus but no leading plus.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    // Keeps out the words "inf" and "nan", which from_chars would read as numbers; "-inf" gets
    // past this and fails the isfinite test.
    if (text.empty() || !(IsDigit(text[0]) || text[0] == '.' || text[0] == '-'))
        return 0;
    double value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return 0;
    // The default rounding mode takes halves to the even neighbour.
    const double rounded = std::nearbyint(value);
    // Converting a double outside the range of int32 is undefined, so the range is tested first,
    // on the rounded value.
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        return 0;
    return static_cast<std::int32_t>(rounded);
}

THtmlLexer::THtmlLexer() : Token(std::make_unique<TokenObj>()), Attributes(std::make_unique<TAttributeList>()) {}

THtmlLexer::~THtmlLexer() = default;

bool THtmlLexer::Start(std::string text, TSourceKind kind)
{
    // Tested before the text is moved from; the answer also tells CharsetFromName later that no
    // further conversion is due.
    JapaneseConverted = HasJisEscape(text);
    text_ = JapaneseConverted ? JisToShiftJis(text) : std::move(text);
    pos_ = 0;
    end_ = text_.size();
    include_.clear();
    includePos_ = 0;
    SourceKind = kind;
    savedKind_ = kind;
    lineEnd_ = 0;
    // Each byte of the text raises the index after it is taken, so the first byte gets 0.
    CharIndex = -1;
    InComment = InScript = InPre = false;
    CurrentChar = UpperChar = EofChar;
    CurrentSymbol = EofSy;
    TagIndex = 0;
    HeadingLevel = 0;
    Token->Reset();
    Attributes = std::make_unique<TAttributeList>(); // one list per parse
    return JapaneseConverted;
}

// ---- Reading a byte

char THtmlLexer::ReadRawChar()
{
    // A used-up include falls through to the text within the same call, so the caller sees no gap.
    // Included bytes leave CharIndex alone: they share the position of the last text byte.
    if (SourceKind == skInclude) {
        if (includePos_ < include_.size())
            return include_[includePos_++];
        SourceKind = savedKind_;
    }
    if (pos_ >= end_)
        return EofChar;
    const char c = text_[pos_++];
    ++CharIndex;
    if (pos_ % ProgressStep == 0 && Document)
        ReportProgress();
    return c;
}

void THtmlLexer::ReportProgress()
{
    // The caller has checked Document; an empty text would divide by zero below.
    if (!OnProgress || end_ == 0)
        return;
    // Scales the position to ProgressBase, multiplying in 64 bits: with a base of 80, half the
    // text read reports 40.
    const std::int64_t percent = static_cast<std::int64_t>(Document->ProgressBase) * static_cast<std::int64_t>(pos_) /
                                 static_cast<std::int64_t>(end_);
    OnProgress(CallingObject, static_cast<int>(percent));
}

// Shows the next byte unfolded and without taking it. It may switch back from a used-up include,
// which ReadRawChar would do anyway.
char THtmlLexer::PeekChar()
{
    if (SourceKind == skInclude) {
        if (includePos_ < include_.size())
            return include_[includePos_];
        SourceKind = savedKind_;
    }
    return pos_ < end_ ? text_[pos_] : EofChar;
}

// ---- Normalising

// One character as reading delivers it: a CR LF or LF CR pair is one CR, a lone LF a CR, a tab a blank. lineEnd
// remembers which line end came last.
namespace {
// Takes the byte source as a parameter so that reading and looking ahead fold alike. With lineEnd
// 1 after a CR and 2 after an LF, the text CR LF CR LF gives two CRs: each LF finds 1 and is
// skipped.
template <class Raw> char FoldedChar(Raw&& raw, std::uint8_t& lineEnd)
{
    char c = raw();
    if ((c == '\n' && lineEnd == 1) || (c == '\r' && lineEnd == 2))
        c = raw();
    if (c == '\n') {
        c = LineEnd;
        lineEnd = 2;
    } else if (c == '\r') {
        lineEnd = 1;
    } else {
        lineEnd = 0;
        if (c == '\t')
            c = Blank;
    }
    return c;
}
} // namespace

void THtmlLexer::ReadChar()
{
    const char c = FoldedChar([this] { return ReadRawChar(); }, lineEnd_);
    CurrentChar = c;
    UpperChar = Upper(c);
    // Ends the comment loops: they do not test for the end of the text themselves and rely on this
    // throw.
    if (c == EofChar && InComment)
        throw EParseError("Open Comment at End of HTML File");
}

char THtmlLexer::PeekChar(int ahead)
{
    // A copy of the reading position; the include buffer first when one is being read.
    size_t inc = SourceKind == skInclude ? includePos_ : include_.size();
    size_t pos = pos_;
    std::uint8_t lineEnd = lineEnd_;
    // Moves from the include to the text by itself and leaves SourceKind untouched. Comments are
    // not skipped here, so they count as characters.
    auto raw = [&]() -> char {
        if (inc < include_.size())
            return include_[inc++];
        return pos < end_ ? text_[pos++] : EofChar;
    };
    char c = EofChar;
    for (int i = 0; i < ahead; ++i)
        c = FoldedChar(raw, lineEnd);
    return c;
}

// ---- Comments, declarations, includes

void THtmlLexer::NextChar()
{
    // Goes round again after each comment, so adjoining ones vanish together and the caller gets
    // the first character behind them. This holds inside tags and quoted values too, but not in
    // scripts.
    for (;;) {
        ReadChar();
        if (UpperChar != '<' || InScript || PeekChar() != '!')
            return;
        ReadChar(); // the "!"
        ReadChar();
        // From here on, reaching the end of the text throws.
        InComment = true;
        bool comment = false;
        // A single dash is not enough: "<!-x>" is passed over as a declaration.
        if (CurrentChar == '-') {
            ReadChar();
            comment = CurrentChar == '-';
        }
        if (comment) {
            ReadChar();
            // A directive inside included text is skipped as a comment, so includes do not nest
            // and savedKind_ is not overwritten by skInclude.
            if (OnInclude && UpperChar == '#' && SourceKind != skInclude)
                ReadIncludeDirective();
            else
                SkipComment();
        } else {
            SkipDeclaration();
        }
        InComment = false;
    }
}

// Steps with NextChar, so a comment between blanks is skipped as well. The directive readers use
// ReadChar loops instead, being inside a comment already.
void THtmlLexer::SkipBlanks()
{
    while (CurrentChar == Blank || CurrentChar == LineEnd)
        NextChar();
}

// The end is two or more dashes, optional blanks and ">". In "a - b -- >" the single dash is
// passed over and the later pair closes. The ">" stays current, for NextChar to step past.
void THtmlLexer::SkipComment()
{
    for (;;) {
        while (CurrentChar != '-')
            ReadChar();
        ReadChar();
        if (CurrentChar != '-')
            continue;
        while (CurrentChar == '-')
            ReadChar();
        while (CurrentChar == Blank || CurrentChar == LineEnd)
            ReadChar();
        if (CurrentChar == '>')
            return;
    }
}

void THtmlLexer::SkipDeclaration()
{
    while (UpperChar != '>')
        ReadChar();
}

void THtmlLexer::ReadIncludeDirective()
{
    // The directive's values are read into a token of their own; the current one is set aside meanwhile.
    std::unique_ptr<TokenObj> setAside = std::exchange(Token, std::make_unique<TokenObj>());
    std::string command;
    ReadChar(); // past "#"
    while (IsNameChar(CurrentChar)) {
        command += CurrentChar;
        ReadChar();
    }
    auto params = std::make_unique<plat::TStringList>();
    std::string line;
    while (ReadIncludeParam(line))
        params->Add(line);
    // The rest of the comment is passed before the handler runs, so that reading resumes behind
    // it, with the include if there is one.
    SkipComment();
    std::string buffer;
    try {
        OnInclude(CallingObject, command, std::move(params), buffer);
    } catch (...) {
        // The token set aside has to come back on a throw too.
        Token = std::move(setAside);
        throw;
    }
    // With an empty buffer, reading just goes on in the text.
    if (!buffer.empty()) {
        include_ = std::move(buffer);
        includePos_ = 0;
        savedKind_ = SourceKind;
        SourceKind = skInclude;
    }
    Token = std::move(setAside);
}

bool THtmlLexer::ReadIncludeParam(std::string& line)
{
    while (CurrentChar == Blank || CurrentChar == LineEnd)
        ReadChar();
    // Anything but a letter ends the list, such as the first dash of the closing "-->".
    if (!IsLetter(CurrentChar))
        return false;
    line.clear();
    while (IsNameChar(CurrentChar)) {
        line += CurrentChar;
        ReadChar();
    }
    // Added before an equals sign is looked for, so a name without a value still yields "name=".
    line += '=';
    while (CurrentChar == Blank || CurrentChar == LineEnd)
        ReadChar();
    if (CurrentChar != '=')
        return true;
    ReadChar();
    while (CurrentChar == Blank || CurrentChar == LineEnd)
        ReadChar();
    if (CurrentChar == '"' || CurrentChar == '\'') {
        ReadIncludeQuoted(line);
        return true;
    }
    // A dash ends an unquoted value, or the closing "-->" would be swallowed. A value such as a-b
    // is therefore cut to "a" and ends the list, unless quoted.
    while (CurrentChar != Blank && CurrentChar != LineEnd && CurrentChar != EofChar && CurrentChar != '-' &&
           CurrentChar != '>') {
        line += CurrentChar;
        ReadChar();
    }
    return true;
}

void THtmlLexer::ReadIncludeQuoted(std::string& value)
{
    const char quote = CurrentChar;
    ReadChar();
    while (CurrentChar != quote && CurrentChar != EofChar) {
        if (CurrentChar == '&') {
            ReadEntityInValue(value, Advance::Raw);
            continue;
        }
        // A line end becomes a blank here, whereas a quoted attribute value drops it.
        value += CurrentChar == LineEnd ? Blank : CurrentChar;
        ReadChar();
    }
    if (CurrentChar == quote)
        ReadChar();
}

// ---- Tokens

void THtmlLexer::NextToken()
{
    Token->Reset();
    if (CurrentChar == EofChar) {
        CurrentSymbol = EofSy;
        return;
    }
    // Tags go first, then references; a "<" that opens no tag is also settled by ReadTag, as text.
    if (ReadTag() || ReadEntity())
        return;
    ReadTextRun();
    if (Token->Count > 0) {
        CurrentSymbol = TextSy;
        return;
    }
    // What is left is a control character. Taking it as a token of its own keeps the lexer moving;
    // otherwise the same character would come up again without end.
    CurrentSymbol = OtherCharSy;
    Token->Append(CurrentChar, CharIndex);
    NextChar();
}

bool THtmlLexer::ReadTag()
{
    if (UpperChar != '<')
        return false;
    // The tag's position is that of its "<".
    TagIndex = CharIndex;
    NextChar();
    // An end tag; a "<" before anything but "/" or a letter is text.
    const bool endTag = CurrentChar == '/';
    if (endTag) {
        NextChar();
    } else if (!IsLetter(UpperChar)) {
        // In "a < b" the "<" is a token of its own, and the blank after it stays current for the
        // next one.
        CurrentSymbol = TextSy;
        Token->Append('<', TagIndex);
        return true;
    }
    // The name in upper case, cut at MaxTagName letters.
    std::string name;
    // Letters past the limit are still consumed, so they cannot be taken for an attribute. A digit
    // stops the name, so H3 is looked up as H.
    while (IsLetter(UpperChar)) {
        if (name.size() < MaxTagName)
            name += UpperChar;
        NextChar();
    }
    CurrentSymbol = TagSymbolOfName(name, endTag);
    // A heading's level follows its name at once (H3).
    SkipBlanks();
    // Cleared for every tag, so no earlier heading's level lingers; a digit outside 1 to 6 leaves
    // it at 0.
    HeadingLevel = 0;
    if ((CurrentSymbol == HeadingSy || CurrentSymbol == HeadingEndSy) && UpperChar >= '1' && UpperChar <= '6') {
        HeadingLevel = UpperChar - '0';
        NextChar();
    }
    Attributes->FreeItems();
    while (ReadAttribute()) {
    }
    // The rest of the tag is passed over. The style-sheet reader starts at the ">" of a STYLE start tag.
    while (CurrentChar != '>' && CurrentChar != EofChar)
        NextChar();
    if (CurrentChar == '>' && CurrentSymbol != StyleSy)
        NextChar();
    return true;
}

bool THtmlLexer::ReadAttribute()
{
    SkipBlanks();
    if (!IsLetter(UpperChar))
        return false;
    std::string name;
    // Dashes belong to the name, as in HTTP-EQUIV.
    while (IsLetter(UpperChar) || UpperChar == '-') {
        name += UpperChar;
        NextChar();
    }
    const THtmlSymbol symbol = AttributeSymbolOfName(name);
    SkipBlanks();
    // BORDER without a value counts as 1. A word value does not touch the number, so border=yes
    // keeps 1 as well.
    std::int32_t num = symbol == BorderSy ? 1 : 0;
    std::string text;
    if (CurrentChar == '=') {
        NextChar();
        SkipBlanks();
        if (CurrentChar == '"' || CurrentChar == '\'')
            ReadQuotedValue(text, num);
        else if (CurrentChar == '+' || CurrentChar == '-' || IsDigit(CurrentChar))
            ReadNumberValue(text, num);
        else
            ReadWordValue(text);
    }
    // Has to come before the text is moved into the attribute. The position noted is that of the
    // character current after the value.
    if (symbol == IdSy && !text.empty() && Document && Document->IDNameList)
        Document->IDNameList->AddCharPosition(text, CharIndex);
    Attributes->Add(std::make_unique<TAttribute>(symbol, num, std::move(text)));
    return true;
}

void THtmlLexer::ReadQuotedValue(std::string& text, std::int32_t& num)
{
    const char quote = CurrentChar;
    NextChar();
    while (CurrentChar != quote && CurrentChar != EofChar) {
        // Dropped rather than turned into a blank, so a value broken over two lines is joined:
        // "ab", line end, "cd" gives "abcd".
        if (CurrentChar == LineEnd) {
            NextChar();
        } else if (CurrentChar == '&') {
            ReadEntityInValue(text, Advance::Next);
        } else {
            text += CurrentChar;
            NextChar();
        }
    }
    if (CurrentChar == quote)
        NextChar();
    // The text keeps its percent sign while the number ignores it: "50%" is stored as text and 50.
    num = AttributeNumber(text, true);
}

void THtmlLexer::ReadNumberValue(std::string& text, std::int32_t& num)
{
    while (CurrentChar != Blank && CurrentChar != LineEnd && CurrentChar != EofChar && CurrentChar != '%' &&
           CurrentChar != '>') {
        // Stored in upper case: width=10px gives the text "10PX" and the number 0.
        text += UpperChar;
        NextChar();
    }
    // Lets "50 %" count as a percentage: the number is 50 and the text becomes "50%".
    SkipBlanks();
    num = AttributeNumber(text, false);
    if (CurrentChar == '%') {
        text += '%';
        NextChar();
    }
}

// Takes characters as written; within a tag, references are decoded in quoted values only.
void THtmlLexer::ReadWordValue(std::string& text)
{
    while (CurrentChar != Blank && CurrentChar != LineEnd && CurrentChar != EofChar && CurrentChar != '>') {
        text += CurrentChar;
        NextChar();
    }
}

// ---- Character references

int THtmlLexer::TextCodePage() const
{
    // Before any properties exist, the system's ANSI page stands in.
    if (!PropStack || PropStack->Count() == 0)
        return plat::AnsiCodePage;
    return PropStack->TopLevel().CodePageId;
}

// On failure out is unchanged and raw_ holds what was consumed, so the caller can put back the
// source text. Success may still add no bytes, as for a control code.
bool THtmlLexer::DecodeEntity(int codePage, std::string& out, Advance how)
{
    raw_.Reset();
    auto take = [&] {
        raw_.Append(CurrentChar, CharIndex);
        Step(how);
    };
    take(); // "&"
    const plat::TCodePage& page = plat::GetCodePage(codePage);
    // Numeric references.
    if (CurrentChar == '#') {
        take();
        const bool hex = UpperChar == 'X';
        if (hex)
            take();
        int code = 0, digits = 0;
        for (;;) {
            int digit;
            if (IsDigit(CurrentChar))
                digit = CurrentChar - '0';
            else if (hex && UpperChar >= 'A' && UpperChar <= 'F')
                digit = UpperChar - 'A' + 10;
            else
                break;
            // A sixth digit fails the reference: for "&#123456;" raw_ holds "&#12345", and "6;" is
            // read on as ordinary text.
            if (digits == MaxReferenceDigits)
                return false;
            // For "&#x41;" the code goes 0, 4, 4 * 16 + 1 = 65, the letter A.
            code = code * (hex ? 16 : 10) + digit;
            ++digits;
            take();
        }
        if (digits == 0)
            return false;
        if (CurrentChar == ';')
            take();
        NumericReference(code, page, out);
        return true;
    }
    // Named references.
    std::string name;
    // Case is kept, because names such as Aacute and aacute stand for different characters.
    while (IsLetter(CurrentChar) || IsDigit(CurrentChar)) {
        if (static_cast<int>(name.size()) == MaxReferenceName)
            return false;
        name += CurrentChar;
        take();
    }
    if (name.empty())
        return false;
    // The semicolon is optional, for names as for numbers.
    if (CurrentChar == ';')
        take();
    const std::u16string chars = EntityChars(name);
    if (chars.empty())
        return false;
    if (chars.size() == 1) {
        EncodeUnit(page, chars[0], out);
    } else {
        const std::u32string wide(chars.begin(), chars.end());
        out += page.Encode(wide);
    }
    return true;
}

bool THtmlLexer::ReadEntity()
{
    if (UpperChar != '&')
        return false;
    CurrentSymbol = TextSy;
    // Saved first, since decoding moves CharIndex past the reference.
    const std::int32_t ampIndex = CharIndex;
    std::string bytes;
    if (DecodeEntity(TextCodePage(), bytes, Advance::Next)) {
        // Bytes are numbered upward from the "&": two bytes from one at 40 get 40 and 41. With no
        // bytes, the text token is empty, which callers have to accept.
        for (size_t i = 0; i < bytes.size(); ++i)
            Token->Append(bytes[i], ampIndex + static_cast<std::int32_t>(i));
    } else {
        Token->AppendToken(raw_);
    }
    return true;
}

void THtmlLexer::ReadEntityInValue(std::string& value, Advance how)
{
    std::string bytes;
    // Values are decoded on the ANSI page, not on the page of the surrounding text.
    if (!DecodeEntity(plat::AnsiCodePage, bytes, how)) {
        value.append(raw_.Chars.data(), static_cast<size_t>(raw_.Count));
        return;
    }
    // Only decoded bytes are changed; a kept blank written directly in the value stays.
    for (char& c : bytes)
        if (c == KeptBlankChar)
            c = Blank;
    value += bytes;
}

// ---- Text runs

void THtmlLexer::ReadTextRun()
{
    Token->Reset();
    for (;;) {
        // A longer run is split: the rest comes as the next text token.
        if (Token->Count >= MaxTextRun)
            return;
        // Unsigned, or bytes above 127 could be negative and count as control characters below.
        const auto c = static_cast<unsigned char>(CurrentChar);
        if (c == '&' || c == '<' || (c < 32 && c != static_cast<unsigned char>(LineEnd)))
            return;
        if (!InPre && (CurrentChar == Blank || CurrentChar == LineEnd)) {
            // Outside PRE a stretch of blanks and line ends shrinks to one blank, with the
            // position of the first.
            Token->Append(Blank, CharIndex);
            while (CurrentChar == Blank || CurrentChar == LineEnd)
                NextChar();
        } else {
            Token->Append(CurrentChar, CharIndex);
            NextChar();
        }
    }
}

// ---- Character sets

bool THtmlLexer::CharsetFromName(std::string_view name, std::uint8_t& charset)
{
    if (!LookUpCharsetName(name, charset))
        return false;
    if (charset == EucJpMarker) {
        // Converted once per text: a second pass, or one over text Start already converted, would
        // garble it.
        if (!JapaneseConverted) {
            // Same length, so the read and end positions stand as they are. The current character was read
            // before: when its byte changed, it is read again from the converted text.
            const bool fromText = SourceKind != skInclude && pos_ > 0 && CurrentChar == text_[pos_ - 1];
            EucToShiftJisInPlace(text_);
            JapaneseConverted = true;
            if (fromText && CurrentChar != text_[pos_ - 1]) {
                CurrentChar = text_[pos_ - 1];
                UpperChar = Upper(CurrentChar);
            }
        }
        // The marker is replaced even when nothing was converted just now, so the caller does not
        // get to see it.
        charset = 128;
    }
    return true;
}

} // namespace html
