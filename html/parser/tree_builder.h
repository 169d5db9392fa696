#pragma once
// The tree builder: turns the lexer's tokens into a document, a body block whose cell receives text sections,
// blocks, tables and rules in document order. Recursive descent: each element routine consumes its own tokens
// and stops, without consuming it, at a symbol of its caller's terminator set. One parser object holds all the
// state of one parse; a parse cannot be entered again while it runs.
#include "html/doc/build_state.h"
#include "html/parser/lexer.h"
#include "html/parser/symbols.h"
#include "html/style/style_props.h"
#include "html/support/url_target.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace html {

class TBlock;
class TCellBasic;
class TDocumentOwner;
class TDocForm;
class TSection;
class TSectionList;
class TokenObj;
class TFormControlObj;
class TListBoxFormControlObj;
class TTextAreaFormControlObj;

// BGSOUND: the sound to play, how often (LOOP, 1 when absent); Terminate is always false from the parser.
using TSoundType = std::function<void(TSender sender, const std::string& src, int32_t loop, bool terminate)>;
using TMetaType =
    std::function<void(TSender sender, const std::string& httpEq, const std::string& name, const std::string& content)>;
using TLinkType =
    std::function<void(TSender sender, const std::string& rel, const std::string& rev, const std::string& href)>;

// Deepest nesting of open blocks, lists and CENTER: a further start tag is skipped, so that a page of
// thousands of unclosed DIVs cannot exhaust the stack.
inline constexpr int MaxBlockNesting = 256;
// Deepest nesting of tables; the TABLE tag of a deeper one is skipped and its cells join the enclosing table.
inline constexpr int MaxTableDepth = 10;

// FONT SIZE 1 to 7 in points, for ordinary text and inside PRE.
using TFontSizeTable = std::array<double, 7>;

class THtmlParser
{
public:
    THtmlParser();
    ~THtmlParser();
    THtmlParser(const THtmlParser&) = delete;
    THtmlParser& operator=(const THtmlParser&) = delete;

    // Entry points. A parse error or any failure of a handler keeps the document built so far, with the section
    // under construction attached. A call while a parse runs (from a handler) fails with EParseError.
    void ParseHtmlDocument(std::string doc, TSectionList& list, TIncludeType onInclude = {},
                           TSoundType onSoundRequest = {}, TMetaType onMeta = {}, TLinkType onLink = {});
    // One preformatted section per line; failures pass to the caller after the clean-up.
    void ParsePlainTextDocument(std::string doc, TSectionList& list);

    // The point sizes of FONT SIZE 1 to 7 from a document's default size (entries x defaultSize / 12).
    void SetFontSizeTables(int32_t defaultSize);

    // Results of TITLE and BASE, read by the viewer after the parse.
    std::string DocTitle, DocBase, DocBaseTarget;
    // Whether the last document's text was converted from JIS to Shift-JIS.
    bool JapaneseConverted() const { return japaneseConverted_; }

    // The document's script event (taken from it at the start of a parse), raised for each SCRIPT when assigned.
    TScriptEvent OnScript;

    // ---- Parse state (the element routines of the four builder files share it) ----
    THtmlLexer Lexer;
    TPropStack PropStack;
    TBuildState Build; // PendingForm, NoBreak, SubSupState, PropStack: read by the document while it is filled
    TSectionList* ParsedDocument = nullptr;
    TDocumentOwner* Owner = nullptr; // the viewer that owns the document (nullptr for none)
    TSender CallingObject = nullptr; // the sender of the parser's events
    TBlock* BodyBlock = nullptr;     // the body's block in the document; replaced at BODY
    TCellBasic* CurrentCell = nullptr;
    std::unique_ptr<TSection> CurrentSection; // owned until handed to CurrentCell
    std::unique_ptr<TUrlTarget> LinkTarget;
    bool InLink = false;
    int32_t BaseFontSize = 3;
    int32_t ListLevel = 0;
    int32_t TableDepth = 0;
    int32_t BlockNesting = 0; // open blocks, lists and CENTER; see MaxBlockNesting
    TFontSizeTable FontSizeTable{};
    TFontSizeTable PreFontSizeTable{};
    TSoundType OnSoundRequest;
    TMetaType OnMeta;
    TLinkType OnLink;

    // ---- Entry points, property stack and block content loop (tree_builder.cpp) ----
    void InitParser(std::string doc, TSectionList& list, TIncludeType onInclude);
    void ParsePlainText();
    // Always true.
    bool PushProperties(std::string_view tag, std::string_view cls, std::string_view id, std::string_view pseudo,
                        std::string_view title, std::shared_ptr<const TProperties> styleAttr);
    void PopProperties();
    void PopPropertiesForTag(std::string_view tag);
    void ParseBlockContent(const SymbolSet& terminators);
    void ParseBody();
    void ParseTitle();
    void ParseBase();
    void ParseBgSound();
    void ParseMeta(TSender sender);
    void ParseLinkTag();
    void ParseStyleElement();

    // ---- Recurring steps (tree_builder.cpp) ----
    // PushProperties with the tag's name (TagNameOfSymbol unless given) and the attribute list's class, ID,
    // title and STYLE attribute.
    void PushForTag(THtmlSymbol sy, std::string_view pseudo = {});
    void PushForTag(std::string_view tag, std::string_view pseudo = {});
    // Hands CurrentSection to CurrentCell (an empty one is dropped there); CurrentSection := nullptr.
    void CloseSection();
    // CurrentSection := a fresh section in CurrentCell with the top level and LinkTarget.
    void NewSection(bool firstLineIndent = true, TAttributeList* attributes = nullptr);
    void EnsureSection(bool firstLineIndent = true, TAttributeList* attributes = nullptr);
    // Adds a block (top level, current attribute list) to CurrentCell and enters its content cell; CloseBlock
    // goes back to the cell that holds it. The answer is the block, for SettleBottomMargin.
    TBlock* OpenBlock();
    void CloseBlock(TBlock* block);
    // The block's content cell drops its last inner default bottom margin; the block then takes the automatic
    // paragraph margin at its bottom.
    void SettleBottomMargin(TBlock* block);
    // A new font run from the current character on, when a section exists.
    void RefreshFont();
    // False when MaxBlockNesting blocks are open: the caller skips its start tag.
    bool EnterNesting();
    void LeaveNesting() { --BlockNesting; }

    // ---- Inline elements, headings, rules, fonts and links (tree_inline.cpp) ----
    void ParseInlineElement();
    static std::string AlignFromAttribute(const TAttributeList& attributes);
    void ApplyAlignAttribute();
    void ParseAnchor();
    void EndLink();
    void ParseHeading();
    void ParseHorzLine();
    void ParseLineBreak();
    void ParseFontTag(THtmlSymbol sy, bool inPre);
    void ParseImageOrPanel(THtmlSymbol sy);
    void ParseFormControl(THtmlSymbol sy);
    void ParseTextAreaElement();

    // ---- Tables, PRE, SELECT, TEXTAREA, MAP, SCRIPT (tree_content.cpp) ----
    void ParseTable();
    static int32_t VAlignFromAttribute(const TAttributeList& attributes, int32_t defaultCode);
    void ParsePreBlock();
    void ParseSelectOptions(TListBoxFormControlObj& control);
    void ReadTextAreaContent(TTextAreaFormControlObj& control);
    THtmlSymbol TextAreaNextToken(TokenObj& token);
    THtmlSymbol TextAreaTag(TokenObj& token);
    void ParseMap();
    void ParseScript(const TScriptEvent& onScript);
    THtmlSymbol ScriptNextToken(TokenObj& token);
    THtmlSymbol ScriptTag(TokenObj& token);

    // ---- Paragraphs, divisions and lists (tree_blocks.cpp) ----
    void ParseParagraph(const SymbolSet& terminators);
    void ParseDivisionBlock(THtmlSymbol sy, const SymbolSet& terminators);
    // False when the nesting limit skipped the start tag: the token after it is current and is not to be
    // consumed as the list's end.
    bool ParseList(THtmlSymbol sy, const SymbolSet& terminators);
    void ParseListItem(THtmlSymbol listSy, THtmlSymbol itemSy, int32_t number, char typeChar, bool noBullets,
                       const SymbolSet& terminators);

private:
    // Releases what only the parse needs; the section under construction goes to its cell.
    void FinishParse(bool emptyText);
    bool japaneseConverted_ = false;
};

} // namespace html
