#pragma once
// The HTML lexer: turns the text of one document into the tokens the tree builder reads. One byte at a time,
// every line end folded into one CR, comments and declarations swallowed, include directives spliced in; each
// delivered character carries its index in the document text. All of one parse's reading state lives here, so
// the tree builder owns one object for the parse it runs.
#include "html/doc/doc_events.h"
#include "html/parser/symbols.h"
#include "html/support/attributes.h"
#include "html/support/token_obj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plat {
class TStringList;
}

namespace html {

struct TDocState;
class TPropStack;

// An include directive (<!--#command name="value" ...-->): Params holds one "name=value" line per parameter and
// passes to the handler. Text the handler leaves in buffer is read in place of the directive.
using TIncludeType = std::function<void(TSender sender, const std::string& command,
                                        std::unique_ptr<plat::TStringList> params, std::string& buffer)>;
// The viewer's progress report during a parse: percent of the document read, scaled to its ProgressBase.
using TParseProgressEvent = std::function<void(TSender sender, int percent)>;

// What the lexer reads from: 0 to 3 all read the document text; 4 is an include buffer.
enum TSourceKind : std::uint8_t { skFile = 0, skBuffer = 1, skStrings = 2, skStream = 3, skInclude = 4 };

inline constexpr char EofChar = 26; // what reading gives at the end, for ever
inline constexpr int MaxTextRun = 100;
inline constexpr int ProgressStep = 4096;

class THtmlLexer
{
public:
    THtmlLexer();
    ~THtmlLexer();
    THtmlLexer(const THtmlLexer&) = delete;
    THtmlLexer& operator=(const THtmlLexer&) = delete;

    // Resets the reading state over a new document text, as before each parse. A text that switches to JIS
    // pairs is converted to Shift-JIS first; the answer says so (the root style level then takes charset 128).
    // No character is read yet: the first NextChar reads it.
    bool Start(std::string text, TSourceKind kind = skStrings);

    // Byte level.
    char ReadRawChar();
    char PeekChar();
    // The character that the ahead-th ReadChar from here would give (1 is the next), without reading it.
    char PeekChar(int ahead);
    // Line ends folded into one CR, tabs into blanks; sets CurrentChar and UpperChar.
    void ReadChar();
    // ReadChar that also swallows comments, declarations and include directives.
    void NextChar();
    void SkipBlanks();

    // Reads the next token into CurrentSymbol, Token, Attributes, TagIndex and HeadingLevel; CurrentChar is then
    // the first character after it.
    void NextToken();

    // A charset name from the page. An EUC-JP name converts the whole document text to Shift-JIS once (reading
    // goes on at the same offset) and gives 128.
    bool CharsetFromName(std::string_view name, std::uint8_t& charset);

    const std::string& DocumentText() const { return text_; }

    TSourceKind SourceKind = skStrings;
    char CurrentChar = EofChar;
    char UpperChar = EofChar;
    std::int32_t CharIndex = -1; // index in the document text of CurrentChar
    bool InComment = false;
    bool InScript = false; // comments are not recognised (script content, plain text)
    bool InPre = false;    // text runs keep blanks and line ends
    THtmlSymbol CurrentSymbol = EofSy;
    std::unique_ptr<TokenObj> Token;
    std::unique_ptr<TAttributeList> Attributes;
    std::int32_t TagIndex = 0;
    std::int32_t HeadingLevel = 0;
    bool JapaneseConverted = false;

    TIncludeType OnInclude;
    TParseProgressEvent OnProgress;
    TSender CallingObject = nullptr;
    // The document being built (nullptr in a frame-set parse): its ProgressBase and its name list for IDs.
    TDocState* Document = nullptr;
    // The open style levels; references in text are converted to the top level's code page (ANSI without one).
    const TPropStack* PropStack = nullptr;

private:
    enum class Advance {
        Next, // in tags and text
        Raw   // inside a comment, where an include directive is read
    };

    void Step(Advance how) { how == Advance::Raw ? ReadChar() : NextChar(); }
    void ReportProgress();
    void SkipComment();
    void SkipDeclaration();
    void ReadIncludeDirective();
    bool ReadIncludeParam(std::string& line);
    void ReadIncludeQuoted(std::string& value);

    bool ReadTag();
    bool ReadAttribute();
    void ReadQuotedValue(std::string& text, std::int32_t& num);
    void ReadNumberValue(std::string& text, std::int32_t& num);
    void ReadWordValue(std::string& text);
    void ReadTextRun();
    bool ReadEntity();
    // A character reference in an attribute or include value, on the ANSI page; the kept blank becomes a blank.
    void ReadEntityInValue(std::string& value, Advance how);
    // Reads one reference from the "&" on. Decoded: its bytes in out with the "&"'s index; otherwise raw holds
    // every character consumed, which then stands as text.
    bool DecodeEntity(int codePage, std::string& out, Advance how);
    int TextCodePage() const;

    std::string text_;
    size_t pos_ = 0;
    size_t end_ = 0;
    std::string include_;
    size_t includePos_ = 0;
    TSourceKind savedKind_ = skStrings;
    std::uint8_t lineEnd_ = 0; // 0 none, 1 the last raw line end was CR, 2 it was LF
    TokenObj raw_;             // what a reference consumed, delivered when it cannot be decoded
};

// Characters at or below a blank trimmed, one trailing "%" dropped, then read as a decimal number (no locale)
// and rounded to the nearest integer, halves to even; 0 when it is no number or does not fit 32 bits.
std::int32_t AttributeNumber(std::string_view text, bool dropPercent);

} // namespace html
