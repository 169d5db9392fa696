// The tree builder's routines for content that does not follow the block and inline rules: preformatted text
// read character by character, the options of a SELECT, the raw content of TEXTAREA and SCRIPT, image maps and
// tables.
#include "html/doc/section_list.h"
#include "html/forms/doc_form.h"
#include "html/forms/list_controls.h"
#include "html/forms/text_area_control.h"
#include "html/layout/block.h"
#include "html/layout/block_kinds.h"
#include "html/layout/small_sections.h"
#include "html/layout/table.h"
#include "html/layout/text_section.h"
#include "html/parser/tree_builder.h"
#include "html/parser/tree_element_parts.h"
#include "html/support/map_item.h"
#include "html/support/token_obj.h"
#include "platform/core/strings.h"

#include <algorithm>

namespace html {

namespace {

constexpr char LineEnd = '\r';
constexpr char Blank = ' ';
// A PRE line is handed to its section in pieces of about this size.
constexpr int32_t PrePieceSize = 200;
// Text and script runs are read in pieces of at most this size.
constexpr int32_t RawRunSize = 100;
constexpr size_t OptionTextMax = 255;
constexpr size_t ScriptBufferStart = 32500;

// What ends the options of a SELECT: its end tag, or a tag that cannot stand inside it.
constexpr SymbolSet OptionEnders = {PSy,    EofSy,  TableEndSy, TDSy,      TDEndSy,      TRSy,   TREndSy,
                                    THSy,   THEndSy, CaptionSy, CaptionEndSy, InputSy, SelectEndSy};
// Phrase tags that change the font inside PRE; TT, CODE, KBD and SAMP change nothing there.
constexpr SymbolSet PrePhraseStarts = {BSy, ISy, EmSy, StrongSy, USy, CiteSy, VarSy, SSy, StrikeSy, SpanSy};
constexpr SymbolSet PrePhraseEnds = {BEndSy,   IEndSy,   EmEndSy, StrongEndSy, UEndSy,
                                     CiteEndSy, VarEndSy, SEndSy,  StrikeEndSy, SpanEndSy};

TDocState& DocOf(THtmlParser& p)
{
    return *p.ParsedDocument;
}

// What starts at the current character of raw content (TEXTAREA, SCRIPT).
enum class RawPiece { End, LineEnd, Tag, Reference, Text };

// A line end is taken; a "<" (and with references an "&") is left to the caller; else a run of text of at most
// RawRunSize characters up to the next of them goes into token.
RawPiece ReadRawPiece(THtmlLexer& lx, TokenObj& token, bool references)
{
    token.Reset();
    auto stops = [references](char ch) {
        return ch == LineEnd || ch == EofChar || ch == '<' || (references && ch == '&');
    };
    const char c = lx.CurrentChar;
    if (c == EofChar)
        return RawPiece::End;
    if (c == LineEnd) {
        lx.NextChar();
        return RawPiece::LineEnd;
    }
    if (c == '<')
        return RawPiece::Tag;
    if (references && c == '&')
        return RawPiece::Reference;
    while (token.Count < RawRunSize && !stops(lx.CurrentChar)) {
        token.Append(lx.CurrentChar, lx.CharIndex);
        lx.NextChar();
    }
    return RawPiece::Text;
}

bool IsScriptTagChar(char c)
{
    return c == '/' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The state of one PRE element: the line being collected, and the P and FORM blocks opened inside it.
class PreReader
{
public:
    explicit PreReader(THtmlParser& p) : p_(p) {}

    void Run();

private:
    void NewLineSection(bool firstLineIndent);
    void Flush();
    // The section goes to the cell, or is freed when it holds nothing.
    void HandOnOrDrop();
    void StartPreLine();
    void ClosePreParagraph();
    void ClosePreForm();
    void StartFontRun();
    // False when the tag ends the PRE.
    bool HandleTag();

    THtmlParser& p_;
    TokenObj line_;
    TBlock* paragraph_ = nullptr; // an open P inside the PRE
    TBlock* form_ = nullptr;      // an open FORM inside the PRE
    int mark_ = 0;                // the style level of the PRE itself
};

void PreReader::NewLineSection(bool firstLineIndent)
{
    p_.CurrentSection = std::make_unique<TPreformatted>(&DocOf(p_), nullptr, p_.PropStack.TopLevel(),
                                                         p_.LinkTarget.get(), p_.CurrentCell, firstLineIndent);
}

void PreReader::Flush()
{
    if (line_.Count > 0 && p_.CurrentSection)
        p_.CurrentSection->PutToken(line_);
    line_.Reset();
}

void PreReader::HandOnOrDrop()
{
    Flush();
    if (p_.CurrentSection && p_.CurrentSection->PosCount == 0) {
        p_.CurrentSection->Unlink();
        p_.CurrentSection = nullptr;
    }
    p_.CloseSection();
}

void PreReader::StartPreLine()
{
    // Every source line is a section of its own.
    Flush();
    p_.CloseSection();
    NewLineSection(false);
}

void PreReader::ClosePreParagraph()
{
    HandOnOrDrop();
    p_.PopPropertiesForTag("p");
    p_.CloseBlock(paragraph_);
    paragraph_ = nullptr;
}

void PreReader::ClosePreForm()
{
    p_.Build.PendingForm = nullptr;
    Flush();
    p_.CloseSection();
    p_.PopPropertiesForTag("form");
    p_.CloseBlock(form_);
    form_ = nullptr;
}

void PreReader::StartFontRun()
{
    if (p_.CurrentSection)
        p_.CurrentSection->StartFontRun(p_.PropStack.TopLevel());
}

void PreReader::Run()
{
    THtmlLexer& lx = p_.Lexer;
    p_.CloseSection();
    p_.PushForTag(PreSy);
    mark_ = p_.PropStack.PropStackTop();
    TBlock* block = p_.OpenBlock();
    NewLineSection(true);
    lx.InPre = true;

    // Characters are kept as read; only line ends, references and tags are looked at.
    bool more = true;
    while (more) {
        const char c = lx.CurrentChar;
        if (c == EofChar)
            break;
        if (c == LineEnd) {
            StartPreLine();
            lx.NextChar();
        } else if (c == '&') {
            lx.NextToken();
            line_.AppendToken(*lx.Token);
        } else if (c == '<') {
            lx.NextToken();
            // A "<" that starts no tag is text.
            if (lx.CurrentSymbol == TextSy)
                line_.AppendToken(*lx.Token);
            else
                more = HandleTag();
        } else {
            line_.Append(c, lx.CharIndex);
            if (line_.Count > PrePieceSize)
                Flush();
            lx.NextChar();
        }
    }

    if (form_)
        ClosePreForm();
    else {
        Flush();
        p_.CloseSection();
    }
    p_.CurrentSection = nullptr;
    lx.InPre = false;
    // The "pre" level and everything opened inside it.
    while (p_.PropStack.PropStackTop() >= mark_ && p_.PropStack.PropStackTop() > 0)
        p_.PopProperties();
    p_.CloseBlock(block);
    lx.NextToken();
}

bool PreReader::HandleTag()
{
    THtmlLexer& lx = p_.Lexer;
    const THtmlSymbol sy = lx.CurrentSymbol;
    if (PrePhraseStarts.Contains(sy) || PrePhraseEnds.Contains(sy)) {
        Flush();
        if (PrePhraseStarts.Contains(sy)) {
            p_.PushForTag(sy);
            p_.PropStack.TopLevel().TakeTextBackColor();
        } else {
            p_.PopPropertiesForTag(TagNameOfEndSymbol(sy));
        }
        StartFontRun();
        return true;
    }

    switch (sy) {
    case PreEndSy:
    case TDEndSy:
    case THEndSy:
        return false;
    case BRSy:
        // A BR at the end of a line gives one line break, not two.
        StartPreLine();
        if (lx.CurrentChar == LineEnd)
            lx.NextChar();
        break;
    case PSy:
        if (paragraph_)
            ClosePreParagraph();
        else
            HandOnOrDrop();
        if (lx.CurrentChar == LineEnd)
            lx.NextChar();
        p_.PushForTag(PSy);
        paragraph_ = p_.OpenBlock();
        NewLineSection(true);
        break;
    case PEndSy:
        if (paragraph_) {
            ClosePreParagraph();
            NewLineSection(true);
        }
        break;
    case FontSy:
    case BaseFontSy:
        Flush();
        p_.ParseFontTag(sy, true);
        StartFontRun();
        break;
    case FontEndSy:
        // Only a FONT opened inside the PRE is closed here.
        if (p_.PropStack.PropStackTop() > mark_) {
            p_.PopPropertiesForTag("font");
            Flush();
            StartFontRun();
        }
        break;
    case ASy:
        Flush();
        StartAnchor(p_);
        StartFontRun();
        break;
    case AEndSy:
        Flush();
        p_.EndLink();
        StartFontRun();
        break;
    case ImageSy:
    case PanelSy:
        Flush();
        PutImageOrPanel(p_, sy);
        break;
    case InputSy:
    case SelectSy:
    case TextAreaSy:
        Flush();
        PutFormControl(p_, sy);
        break;
    case FormSy:
        if (paragraph_)
            ClosePreParagraph();
        if (form_)
            ClosePreForm();
        else {
            Flush();
            p_.CloseSection();
        }
        p_.PushForTag(FormSy);
        form_ = p_.OpenBlock();
        p_.Build.PendingForm = &TDocForm::Create(DocOf(p_), lx.Attributes.get());
        NewLineSection(true);
        break;
    case FormEndSy:
        if (paragraph_)
            ClosePreParagraph();
        if (form_)
            ClosePreForm();
        if (!p_.CurrentSection)
            NewLineSection(true);
        break;
    case PageSy:
        Flush();
        p_.CloseSection();
        p_.CurrentCell->AddSection(std::make_unique<TPage>(&DocOf(p_)));
        NewLineSection(false);
        break;
    case MapSy:
        // Reading goes on right after the map's end tag.
        ReadMap(p_);
        break;
    case ScriptSy:
        p_.ParseScript(p_.OnScript);
        break;
    default: // every other tag, among them TABLE, headings, lists and HR, means nothing here
        break;
    }
    return true;
}

} // namespace

// ---- Preformatted text

void THtmlParser::ParsePreBlock()
{
    PreReader(*this).Run();
}

// ---- SELECT options

void THtmlParser::ParseSelectOptions(TListBoxFormControlObj& control)
{
    // Option texts are short; they are not to be kept from breaking.
    const bool savedNoBreak = Build.NoBreak;
    Build.NoBreak = false;
    Lexer.NextToken();

    std::string text, value;
    bool selected = false, inOption = false, hasValue = false;
    auto addOpenOption = [&] {
        text = plat::Trim(text);
        if (inOption)
            control.AddOption(text, hasValue ? value : text, selected);
    };

    while (!OptionEnders.Contains(Lexer.CurrentSymbol)) {
        const THtmlSymbol sy = Lexer.CurrentSymbol;
        if (sy == TextSy) {
            if (inOption) {
                TokenObj& token = *Lexer.Token;
                if (token.Count == 1 && token.Chars[0] == '\x05')
                    text += Blank;
                else
                    text += token.Text();
                if (text.size() > OptionTextMax)
                    text.resize(OptionTextMax);
            }
        } else if (sy == OptionSy || sy == OptionEndSy) {
            addOpenOption();
            text.clear();
            value.clear();
            selected = false;
            inOption = sy == OptionSy;
            if (inOption) {
                TAttribute* a = nullptr;
                selected = Lexer.Attributes->FindSymbol(SelectedSy, a);
                hasValue = Lexer.Attributes->FindSymbol(ValueSy, a);
                if (hasValue)
                    value = a->TextValue;
            }
        }
        Lexer.NextToken();
    }
    addOpenOption();

    control.RevertValue();
    Build.NoBreak = savedNoBreak;
}

// ---- TEXTAREA content

THtmlSymbol THtmlParser::TextAreaTag(TokenObj& token)
{
    token.Append('<', Lexer.CharIndex);
    Lexer.NextChar();
    while (Lexer.CurrentChar != Blank && Lexer.CurrentChar != LineEnd && Lexer.CurrentChar != '>' &&
           Lexer.CurrentChar != EofChar) {
        token.Append(Lexer.CurrentChar, Lexer.CharIndex);
        Lexer.NextChar();
    }
    return plat::SameText(token.Text(), "</textarea") ? TextAreaEndSy : UnknownTagSy;
}

THtmlSymbol THtmlParser::TextAreaNextToken(TokenObj& token)
{
    switch (ReadRawPiece(Lexer, token, true)) {
    case RawPiece::End:
        return EofSy;
    case RawPiece::LineEnd:
        return EolSy;
    case RawPiece::Tag:
        return TextAreaTag(token);
    case RawPiece::Reference:
        // A character reference in the top level's code page; a kept blank is an ordinary blank in a control.
        Lexer.NextToken();
        token.AppendToken(*Lexer.Token);
        for (int32_t i = 0; i < token.Count; ++i)
            if (token.Chars[static_cast<size_t>(i)] == '\x05')
                token.ReplaceAt(i + 1, Blank);
        return TextSy;
    case RawPiece::Text:
        break;
    }
    return TextSy;
}

void THtmlParser::ReadTextAreaContent(TTextAreaFormControlObj& control)
{
    TokenObj token;
    std::string line;
    for (THtmlSymbol sy = TextAreaNextToken(token); sy != TextAreaEndSy && sy != EofSy;
         sy = TextAreaNextToken(token)) {
        if (sy == EolSy) {
            line += "\r\n";
            control.AddText(line);
            line.clear();
        } else {
            line += token.Text();
        }
    }
    // The rest of the end tag.
    while (Lexer.CurrentChar != '>' && Lexer.CurrentChar != EofChar)
        Lexer.NextChar();
    if (Lexer.CurrentChar == '>')
        Lexer.NextChar();
    if (!line.empty())
        control.AddText(line);
    control.RevertValue();
}

// ---- Image maps

void ReadMap(THtmlParser& p)
{
    THtmlLexer& lx = p.Lexer;
    auto map = std::make_unique<TMapItem>();
    TAttribute* name = nullptr;
    if (lx.Attributes->FindSymbol(NameSy, name))
        map->MapName = plat::UpperCase(name->TextValue);
    lx.NextToken();

    // A map whose end tag does not come gives up at the third token that cannot stand in it.
    int foreign = 0;
    while (lx.CurrentSymbol != MapEndSy && lx.CurrentSymbol != EofSy) {
        if (lx.CurrentSymbol == AreaSy)
            map->AppendArea(*lx.Attributes);
        else if (lx.CurrentSymbol != TextSy && ++foreign == 3)
            break;
        lx.NextToken();
    }
    TDocState& doc = DocOf(p);
    if (lx.CurrentSymbol == MapEndSy && doc.MapList)
        doc.MapList->Add(std::move(map));
}

void THtmlParser::ParseMap()
{
    ReadMap(*this);
    Lexer.NextToken();
}

// ---- Scripts

THtmlSymbol THtmlParser::ScriptTag(TokenObj& token)
{
    token.Append('<', Lexer.CharIndex);
    Lexer.NextChar();
    for (int i = 0; i < 7 && IsScriptTagChar(Lexer.CurrentChar);
         ++i) {
        token.Append(Lexer.CurrentChar, Lexer.CharIndex);
        Lexer.NextChar();
    }
    // Blanks before the ">" do not count for the end tag; in any other text they stay.
    std::string name = token.Text();
    while (Lexer.CurrentChar == Blank) {
        token.Append(Blank, Lexer.CharIndex);
        Lexer.NextChar();
    }
    if (Lexer.CurrentChar == '>') {
        token.Append('>', Lexer.CharIndex);
        name += '>';
        Lexer.NextChar();
    }
    return plat::SameText(name, "</script>") ? ScriptEndSy : UnknownTagSy;
}

THtmlSymbol THtmlParser::ScriptNextToken(TokenObj& token)
{
    switch (ReadRawPiece(Lexer, token, false)) {
    case RawPiece::End:
        return EofSy;
    case RawPiece::LineEnd:
        return EolSy;
    case RawPiece::Tag:
        return ScriptTag(token);
    case RawPiece::Reference:
    case RawPiece::Text:
        break;
    }
    return TextSy;
}

void THtmlParser::ParseScript(const TScriptEvent& onScript)
{
    TokenObj token;
    if (!onScript) {
        // Nobody runs scripts: the text is passed over, comments in it recognised as anywhere.
        THtmlSymbol sy;
        do
            sy = ScriptNextToken(token);
        while (sy != ScriptEndSy && sy != EofSy);
        return;
    }

    std::string name, language;
    TAttribute* a = nullptr;
    if (Lexer.Attributes->FindSymbol(NameSy, a))
        name = a->TextValue;
    if (Lexer.Attributes->FindSymbol(LanguageSy, a))
        language = a->TextValue;

    // Inside a script "<!--" is script text, not a comment.
    struct ScriptMode
    {
        THtmlLexer& Lexer;
        explicit ScriptMode(THtmlLexer& lexer) : Lexer(lexer) { Lexer.InScript = true; }
        ~ScriptMode() { Lexer.InScript = false; }
    } scriptMode(Lexer);

    std::string script;
    script.reserve(ScriptBufferStart);
    for (THtmlSymbol sy = ScriptNextToken(token); sy != ScriptEndSy && sy != EofSy; sy = ScriptNextToken(token)) {
        if (sy == EolSy)
            script += "\r\n";
        else
            script.append(token.Chars.data(), static_cast<size_t>(token.Count));
    }
    onScript(CallingObject, name, language, script);
}

// ---- Tables

int32_t THtmlParser::VAlignFromAttribute(const TAttributeList& attributes, int32_t defaultCode)
{
    TAttribute* a = nullptr;
    if (!attributes.FindSymbol(VAlignSy, a))
        return defaultCode;
    const std::string v = plat::LowerCase(std::string_view(a->TextValue).substr(0, 8));
    if (v == "top" || v == "baseline")
        return 1;
    if (v == "middle")
        return 2;
    if (v == "bottom")
        return 4;
    return defaultCode;
}

namespace {

// What ends the content of a cell or a caption, and stray content between cells.
constexpr SymbolSet TableTerminators = {TableEndSy, TDSy, TDEndSy, TRSy, TREndSy, THSy, THEndSy, CaptionSy,
                                        CaptionEndSy};

// The rows and cells of one TABLE while they are read.
class TableReader
{
public:
    TableReader(THtmlParser& p, TDocTable& table, TCellBasic* enclosing) : p_(p), table_(table), enclosing_(enclosing)
    {
    }

    void Run();

private:
    void EndLinkIfOpen()
    {
        if (p_.InLink)
            p_.EndLink();
    }
    void PopDownTo(int level)
    {
        while (p_.PropStack.PropStackTop() > level)
            p_.PopProperties();
    }
    void CloseCell();
    void CloseRow();
    void StartCell(THtmlSymbol sy);
    void StartRow();
    void ReadCaption();
    void ReadStrayContent();

    THtmlParser& p_;
    TDocTable& table_;
    TCellBasic* enclosing_;
    std::unique_ptr<TCellList> row_;   // the open row
    std::unique_ptr<TCellObj> cell_;   // the open cell, until its row takes it
    int32_t rowAlign_ = 2;             // the vertical alignment the row gives its cells
    int styleMark_ = 0;                // the style level below the open row's
};

void TableReader::CloseCell()
{
    if (!p_.CurrentCell)
        return;
    p_.CloseSection();
    if (cell_ && row_ && p_.CurrentCell == cell_->Cell.get()) {
        p_.CurrentCell->DropLastBottomMargin();
        row_->AddCell(std::move(cell_));
    }
    p_.CurrentCell = nullptr;
}

void TableReader::CloseRow()
{
    CloseCell();
    table_.Rows.Add(std::move(row_));
    PopDownTo(styleMark_);
}

void TableReader::StartCell(THtmlSymbol sy)
{
    EndLinkIfOpen();
    p_.ListLevel = 0;
    if (!row_) {
        // A cell without TR opens a row of its own.
        rowAlign_ = 2;
        styleMark_ = p_.PropStack.PropStackTop();
        p_.PushProperties("tr", {}, {}, {}, {}, nullptr);
        row_ = std::make_unique<TCellList>(nullptr, &p_.PropStack.TopLevel());
    } else {
        CloseCell();
        PopDownTo(styleMark_ + 1);
    }
    p_.PushForTag(sy);
    p_.ApplyAlignAttribute();
    TProperties& level = p_.PropStack.TopLevel();
    if (level.Values[piTextAlign].Is("none"))
        level.SetFromAttribute(StyleValue(sy == TDSy ? "left" : "center"), piTextAlign);

    TAttributeList& attributes = *p_.Lexer.Attributes;
    cell_ = std::make_unique<TCellObj>(&DocOf(p_), &level, &attributes,
                                       static_cast<AlignKind>(THtmlParser::VAlignFromAttribute(attributes, rowAlign_)));
    p_.CurrentCell = cell_->Cell.get();
    // NOWRAP holds only where the cell's width does not already say where to break.
    TAttribute* a = nullptr;
    p_.Build.NoBreak = attributes.FindSymbol(NoWrapSy, a) && (cell_->SpecWidth == 0 || cell_->SpecWidthIsPercent);
    p_.Lexer.SkipBlanks();
    p_.Lexer.NextToken();
    p_.ParseBlockContent(TableTerminators);
}

void TableReader::StartRow()
{
    EndLinkIfOpen();
    if (row_)
        CloseRow();
    styleMark_ = p_.PropStack.PropStackTop();
    p_.PushForTag(TRSy);
    p_.ApplyAlignAttribute();
    row_ = std::make_unique<TCellList>(p_.Lexer.Attributes.get(), &p_.PropStack.TopLevel());
    rowAlign_ = THtmlParser::VAlignFromAttribute(*p_.Lexer.Attributes, 2);
    p_.Lexer.NextToken();
}

void TableReader::ReadCaption()
{
    EndLinkIfOpen();
    p_.Build.NoBreak = false;
    CloseCell();
    TAttribute* align = nullptr;
    if (p_.Lexer.Attributes->FindSymbol(AlignSy, align))
        table_.CaptionOnTop = !plat::SameText(align->TextValue, "bottom");
    p_.CurrentCell = table_.Caption->Cell.get();
    p_.PushForTag(CaptionSy);
    p_.Lexer.NextToken();
    p_.ParseBlockContent(TableTerminators);
    p_.CurrentCell = table_.Caption->Cell.get();
    p_.CloseSection();
    p_.PopPropertiesForTag("caption");
    p_.CurrentCell = nullptr;
    if (p_.Lexer.CurrentSymbol == CaptionEndSy)
        p_.Lexer.NextToken();
}

void TableReader::ReadStrayContent()
{
    // Text and tags between cells stand in the enclosing cell, before the table.
    TCellBasic* saved = p_.CurrentCell;
    p_.CurrentCell = enclosing_;
    p_.ParseBlockContent(TableTerminators);
    p_.CloseSection();
    p_.CurrentCell = saved;
}

void TableReader::Run()
{
    styleMark_ = p_.PropStack.PropStackTop();
    THtmlLexer& lx = p_.Lexer;
    lx.NextToken();
    while (lx.CurrentSymbol != TableEndSy && lx.CurrentSymbol != EofSy && lx.CurrentSymbol != CaptionEndSy) {
        switch (lx.CurrentSymbol) {
        case TDSy:
        case THSy:
            StartCell(lx.CurrentSymbol);
            break;
        case TRSy:
            StartRow();
            break;
        case TREndSy:
            EndLinkIfOpen();
            if (row_)
                CloseRow();
            lx.NextToken();
            break;
        case TDEndSy:
        case THEndSy:
            CloseCell();
            lx.NextToken();
            break;
        case CaptionSy:
            ReadCaption();
            break;
        default:
            ReadStrayContent();
            break;
        }
    }
    EndLinkIfOpen();
    CloseCell();
    if (row_)
        CloseRow();
}

} // namespace

void THtmlParser::ParseTable()
{
    // A table nested too deep is not opened: its rows and cells join the enclosing table.
    if (TableDepth + 1 > MaxTableDepth) {
        Lexer.NextToken();
        return;
    }
    ++TableDepth;
    if (InLink)
        EndLink();
    CloseSection();
    TCellBasic* enclosing = CurrentCell;
    const bool savedNoBreak = Build.NoBreak;
    const int32_t savedListLevel = ListLevel;
    CurrentCell = nullptr;

    // The enclosing level's alignment, before the table's own level exists, places a table that does not say.
    const StyleValue& enclosingAlign = PropStack.TopLevel().Values[piTextAlign];
    const uint8_t justify = enclosingAlign.Is("center")  ? TTableBlock::JustifyCenter
                            : enclosingAlign.Is("right") ? TTableBlock::JustifyRight
                                                         : TTableBlock::JustifyNone;

    PushForTag(TableSy);
    TAttributeList* attributes = Lexer.Attributes.get();
    auto table = std::make_unique<TDocTable>(ParsedDocument, enclosing, &PropStack.TopLevel(), attributes);
    TDocTable& built = *table;
    auto block = std::make_unique<TTableBlock>(ParsedDocument, PropStack.TopLevel(), enclosing, std::move(table),
                                               attributes, TableDepth);
    if (block->Justify != TTableBlock::JustifyCenter && !block->IsFloating())
        block->Justify = justify;

    // The table's block joins the enclosing cell and the state is restored whether the content parses or fails.
    struct Restore
    {
        THtmlParser& P;
        TCellBasic* Enclosing;
        std::unique_ptr<TTableBlock>& Block;
        bool NoBreak;
        int32_t ListLevel;
        ~Restore()
        {
            P.PopPropertiesForTag("table");
            P.CurrentCell = Enclosing;
            Enclosing->AddSection(std::move(Block));
            P.Build.NoBreak = NoBreak;
            P.ListLevel = ListLevel;
            --P.TableDepth;
        }
    };
    {
        Restore restore{*this, enclosing, block, savedNoBreak, savedListLevel};
        TableReader(*this, built, enclosing).Run();
    }
    // Past /TABLE; a /CAPTION outside a caption ends the table too.
    Lexer.NextToken();
}

} // namespace html
