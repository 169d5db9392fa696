// The tree builder's entry points, its style level stack, the block content loop, the head elements and the
// steps that every element routine shares.
#include "html/parser/tree_builder.h"

#include "html/doc/document_owner.h"
#include "html/doc/section_list.h"
#include "html/forms/doc_form.h"
#include "html/layout/block.h"
#include "html/layout/block_kinds.h"
#include "html/layout/small_sections.h"
#include "html/layout/text_section.h"
#include "html/parser/parse_error.h"
#include "html/parser/parse_guard.h"
#include "html/parser/tree_sets.h"
#include "html/style/colors.h"
#include "html/style/style_list.h"
#include "html/style/style_parser.h"
#include "html/style/style_units.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "platform/core/strings.h"

#include <algorithm>

namespace html {

namespace {

using namespace tree_sets;

// A STYLE element's sheet, read straight from the page.
class LexerStyleSource : public TStyleCharSource
{
public:
    explicit LexerStyleSource(THtmlLexer& lexer) : lexer_(lexer) {}
    char NextChar() override
    {
        lexer_.ReadChar();
        return lexer_.CurrentChar;
    }
    char PeekChar(int ahead) override { return lexer_.PeekChar(ahead); }
    bool InStyleElement() const override { return true; }

private:
    THtmlLexer& lexer_;
};

// Every line end of a linked sheet becomes CR LF, so that the sheet reader, which passes over LF, sees each as one
// CR.
std::string UniformLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (i + 1 < text.size() && c == '\r' && text[i + 1] == '\n')
                ++i;
        } else
            out += c;
    }
    return out;
}

std::string AttributeText(const TAttributeList& attributes, THtmlSymbol sy)
{
    TAttribute* attribute = nullptr;
    return attributes.FindSymbol(sy, attribute) ? attribute->TextValue : std::string();
}

std::unique_ptr<TBlock> MakeBodyBlock(TSectionList& document, TProperties& level, TCellBasic* cell,
                                      TAttributeList* attributes)
{
    return std::make_unique<TBodyBlock>(&document, level, cell, attributes);
}

} // namespace

THtmlParser::THtmlParser()
{
    SetFontSizeTables(12);
}

THtmlParser::~THtmlParser() = default;

// ---- Entry points

void THtmlParser::InitParser(std::string doc, TSectionList& list, TIncludeType onInclude)
{
    // Whom the parse reports to.
    ParsedDocument = &list;
    Owner = list.Viewer;
    CallingObject = SenderOf(Owner);
    Lexer.OnInclude = std::move(onInclude);
    Lexer.CallingObject = CallingObject;
    Lexer.Document = &list;
    Lexer.PropStack = &PropStack;
    if (Owner)
        Lexer.OnProgress = [owner = Owner](TSender, int percent) { owner->ReportViewerProgress(percent); };
    else
        Lexer.OnProgress = nullptr;

    // The root level, from the document's default rule.
    PropStack.FreeItems();
    auto root = std::make_unique<TProperties>();
    if (list.Styles && list.Styles->DefaultRule)
        root->InitFromDefault(*list.Styles->DefaultRule);
    PropStack.Add(std::move(root));

    // The text, converted from JIS to Shift-JIS when it switches into JIS pairs; reading starts before its first
    // character.
    japaneseConverted_ = Lexer.Start(std::move(doc), skStrings);
    if (japaneseConverted_)
        PropStack.TopLevel().ApplyCharSet(128);

    Build = TBuildState{};
    Build.PropStack = &PropStack;
    list.BuildState = &Build;

    // The body block, whose cell receives everything.
    CurrentCell = &list;
    auto body = MakeBodyBlock(list, PropStack.TopLevel(), CurrentCell, nullptr);
    BodyBlock = body.get();
    CurrentCell->AddSection(std::move(body));
    CurrentCell = BodyBlock->ContentCell.get();

    OnScript = list.OnScript;
    LinkTarget = std::make_unique<TUrlTarget>();
    InLink = false;
    BaseFontSize = 3;
    DocTitle.clear();
    DocBase.clear();
    DocBaseTarget.clear();
    ListLevel = 0;
    TableDepth = 0;
    BlockNesting = 0;
    NewSection(true);
}

void THtmlParser::FinishParse(bool emptyText)
{
    Lexer.Attributes->FreeItems();
    if (CurrentSection && CurrentCell)
        CurrentCell->AddSection(std::move(CurrentSection));
    CurrentSection.reset();
    PropStack.FreeItems();
    LinkTarget.reset();
    if (ParsedDocument)
        ParsedDocument->BuildState = nullptr;
    if (emptyText)
        Lexer.Start(std::string());
}

void THtmlParser::ParseHtmlDocument(std::string doc, TSectionList& list, TIncludeType onInclude,
                                    TSoundType onSoundRequest, TMetaType onMeta, TLinkType onLink)
{
    const TParseGuard guard;
    InitParser(std::move(doc), list, std::move(onInclude));
    OnSoundRequest = std::move(onSoundRequest);
    OnMeta = std::move(onMeta);
    OnLink = std::move(onLink);
    // Whatever fails (an open comment at the end, a handler) leaves the document built so far.
    try {
        Lexer.NextChar();
        Lexer.NextToken();
        ParseBlockContent({});
    } catch (const EParseError&) {
        // The lexer fails in the middle of a text run (a comment opened and never closed): what it had read of
        // the run is the last text before the comment and belongs to the document. Outside PRE the lexer's token
        // holds nothing else at that moment: it is emptied at the start of every token.
        if (!Lexer.InPre && Lexer.Token->Count > 0 && CurrentCell) {
            EnsureSection();
            CurrentSection->PutToken(*Lexer.Token);
        }
    } catch (...) {
    }
    FinishParse(true);
}

void THtmlParser::ParsePlainTextDocument(std::string doc, TSectionList& list)
{
    const TParseGuard guard;
    InitParser(std::move(doc), list, nullptr);
    Lexer.InScript = true; // no comments in plain text
    try {
        Lexer.NextChar();
        ParsePlainText();
    } catch (...) {
        FinishParse(false);
        throw;
    }
    FinishParse(false);
}

void THtmlParser::ParsePlainText()
{
    CloseSection();
    PushProperties("pre", {}, {}, {}, {}, nullptr);
    auto newPreSection = [this] {
        CurrentSection = std::make_unique<TPreformatted>(ParsedDocument, nullptr, PropStack.TopLevel(),
                                                         LinkTarget.get(), CurrentCell, false);
    };
    newPreSection();
    Lexer.InPre = true;

    // Each line is a section of its own; long lines go to the section in pieces.
    TokenObj token;
    while (Lexer.CurrentChar != EofChar) {
        if (Lexer.CurrentChar == '\r') {
            CurrentSection->PutToken(token);
            token.Reset();
            CloseSection();
            newPreSection();
        } else {
            token.Append(Lexer.CurrentChar, Lexer.CharIndex);
            if (token.Count > 200) {
                CurrentSection->PutToken(token);
                token.Reset();
            }
        }
        Lexer.NextChar();
    }
    CurrentSection->PutToken(token);
    CloseSection();
    Lexer.InPre = false;
    PopPropertiesForTag("pre");
}

// ---- Style levels

bool THtmlParser::PushProperties(std::string_view tag, std::string_view cls, std::string_view id,
                                 std::string_view pseudo, std::string_view title,
                                 std::shared_ptr<const TProperties> styleAttr)
{
    auto owned = std::make_unique<TProperties>();
    TProperties& level = *owned;
    PropStack.Add(std::move(owned));
    const int index = PropStack.PropStackTop();
    level.InheritFrom(PropStack.LevelAt(index - 1));
    level.Cascade(*ParsedDocument->Styles, PropStack, index, tag, cls, id, pseudo, title, std::move(styleAttr));
    return true;
}

void THtmlParser::PopProperties()
{
    if (PropStack.PropStackTop() > 0)
        PropStack.FreeLevel(PropStack.PropStackTop());
}

void THtmlParser::PopPropertiesForTag(std::string_view tag)
{
    for (int i = PropStack.PropStackTop(); i >= 1; --i) {
        if (PropStack.LevelAt(i).ElementTag != tag)
            continue;
        PropStack.FreeLevel(i);
        // The levels that stood above it now inherit from the one below, lowest first. A level directly on the
        // root keeps what it derived before.
        if (i >= 2)
            for (int j = i; j <= PropStack.PropStackTop(); ++j)
                PropStack.LevelAt(j).Reinherit(PropStack.LevelAt(j - 1), *ParsedDocument->Styles, PropStack, j);
        return;
    }
}

void THtmlParser::PushForTag(THtmlSymbol sy, std::string_view pseudo)
{
    PushForTag(TagNameOfSymbol(sy), pseudo);
}

void THtmlParser::PushForTag(std::string_view tag, std::string_view pseudo)
{
    TAttributeList& attributes = *Lexer.Attributes;
    PushProperties(tag, attributes.ClassValue(), attributes.IdValue(), pseudo, attributes.TitleValue(),
                   attributes.StyleProperties());
}

// ---- Recurring steps

void THtmlParser::CloseSection()
{
    if (CurrentSection && CurrentCell)
        CurrentCell->AddSection(std::move(CurrentSection));
    CurrentSection.reset();
}

void THtmlParser::NewSection(bool firstLineIndent, TAttributeList* attributes)
{
    CurrentSection = std::make_unique<TSection>(ParsedDocument, attributes, PropStack.TopLevel(), LinkTarget.get(),
                                                CurrentCell, firstLineIndent);
}

void THtmlParser::EnsureSection(bool firstLineIndent, TAttributeList* attributes)
{
    if (!CurrentSection)
        NewSection(firstLineIndent, attributes);
}

TBlock* THtmlParser::OpenBlock()
{
    auto block = std::make_unique<TBlock>(ParsedDocument, PropStack.TopLevel(), CurrentCell, Lexer.Attributes.get());
    TBlock* opened = block.get();
    CurrentCell->AddSection(std::move(block));
    CurrentCell = opened->ContentCell.get();
    return opened;
}

void THtmlParser::CloseBlock(TBlock* block)
{
    CurrentCell = block->ParentCell;
}

void THtmlParser::SettleBottomMargin(TBlock* block)
{
    if (!block->ContentCell->DropLastBottomMargin())
        return;
    block->BoxVariants[piMarginBottom] = StyleValue(AutoParaMargin);
    block->BoxValues[piMarginBottom] = 14;
    block->BottomMarginDefaulted = true;
}

void THtmlParser::RefreshFont()
{
    if (CurrentSection)
        CurrentSection->StartFontRun(PropStack.TopLevel());
}

bool THtmlParser::EnterNesting()
{
    if (BlockNesting >= MaxBlockNesting)
        return false;
    ++BlockNesting;
    return true;
}

// ---- The block content loop

void THtmlParser::ParseBlockContent(const SymbolSet& terminators)
{
    while (Lexer.CurrentSymbol != EofSy) {
        const THtmlSymbol sy = Lexer.CurrentSymbol;
        if (terminators.Contains(sy))
            return;
        switch (sy) {
        case TitleSy:
            ParseTitle();
            break;
        case BodySy:
            ParseBody();
            Lexer.NextToken();
            break;
        case PSy:
            ParseParagraph(terminators);
            break;
        case BaseSy:
            ParseBase();
            break;
        case OLSy:
        case ULSy:
        case DirSy:
        case MenuSy:
        case DLSy:
            if (ParseList(sy, terminators) && !terminators.Contains(Lexer.CurrentSymbol))
                Lexer.NextToken();
            break;
        case LISy:
            ParseListItem(LIAloneSy, LISy, 1, '1', false, terminators);
            break;
        case DDSy:
        case DTSy:
            ParseListItem(DLSy, sy, 1, '1', false, terminators);
            break;
        case AddressSy:
        case BlockQuoteSy:
        case CenterSy:
        case FormSy:
        case DivSy:
            ParseDivisionBlock(sy, terminators);
            break;
        case LinkSy:
            ParseLinkTag();
            break;
        case FormEndSy:
            Build.PendingForm = nullptr;
            Lexer.NextToken();
            break;
        case BgSoundSy:
            ParseBgSound();
            break;
        case MetaSy:
            ParseMeta(CallingObject);
            break;
        case StyleSy:
            ParseStyleElement();
            break;
        default:
            if (InlineContent.Contains(sy))
                ParseInlineElement();
            else
                Lexer.NextToken(); // head and frame tags, stray end tags, attribute symbols
        }
    }
    Lexer.NextToken();
}

// ---- BODY and the head elements

void THtmlParser::ParseBody()
{
    // Only the first BODY counts, and only before any content and outside tables.
    if (BodyBlock->ContentCell->Count() != 0 || TableDepth != 0)
        return;

    // Text before BODY is dropped, and so are the controls and panels met so far.
    ParsedDocument->ClearControlLists();
    if (CurrentSection)
        CurrentSection->Unlink();
    CurrentSection.reset();

    PushForTag(BodySy);
    TProperties& level = PropStack.TopLevel();
    int32_t marginWidth = Owner ? Owner->MarginWidth() : 10;
    int32_t marginHeight = Owner ? Owner->MarginHeight() : 5;
    TAttributeList& attributes = *Lexer.Attributes;
    for (int i = 0; i < attributes.Count(); ++i) {
        const TAttribute& attribute = *attributes[i];
        TColor color = 0;
        switch (attribute.Symbol) {
        case TextSy:
            if (ParseColor(attribute.TextValue, false, color))
                level.SetFromAttribute(StyleValue(static_cast<int32_t>(color | 0x02000000)), piColor);
            break;
        case BgColorSy:
            if (ParseColor(attribute.TextValue, false, color))
                level.SetFromAttribute(StyleValue(static_cast<int32_t>(color | 0x02000000)), piBackgroundColor);
            break;
        case BackgroundSy:
            level.SetFromAttribute(StyleValue("url(" + attribute.TextValue + ")"), piBackgroundImage);
            break;
        case LinkSy:
        case VLinkSy:
        case OLinkSy:
            if (ParseColor(attribute.TextValue, false, color)) {
                const char* name = attribute.Symbol == LinkSy    ? "link"
                                   : attribute.Symbol == VLinkSy ? "visited"
                                                                 : "hover";
                ParsedDocument->Styles->SetPseudoColor(name, color);
            }
            if (attribute.Symbol == OLinkSy)
                ParsedDocument->LinksActive = true;
            break;
        case MarginWidthSy:
            marginWidth = std::clamp(attribute.NumValue, 0, 200);
            break;
        case MarginHeightSy:
            marginHeight = std::clamp(attribute.NumValue, 0, 200);
            break;
        default:
            break;
        }
    }
    level.SetFromAttribute(StyleValue(marginWidth), piMarginLeft);
    level.SetFromAttribute(StyleValue(marginWidth), piMarginRight);
    level.SetFromAttribute(StyleValue(marginHeight), piMarginTop);
    level.SetFromAttribute(StyleValue(marginHeight), piMarginBottom);

    // A fresh body block in place of the empty one.
    TCellBasic* cell = BodyBlock->ParentCell;
    const int index = cell->IndexOf(BodyBlock);
    BodyBlock->UnlinkFromDocument();
    cell->Delete(index);
    auto body = MakeBodyBlock(*ParsedDocument, level, cell, &attributes);
    BodyBlock = body.get();
    cell->AddSection(std::move(body));
    CurrentCell = BodyBlock->ContentCell.get();
    NewSection(true);
}

void THtmlParser::ParseTitle()
{
    DocTitle.clear();
    Lexer.NextToken();
    while (Lexer.CurrentSymbol == TextSy) {
        DocTitle += Lexer.Token->Text();
        Lexer.NextToken();
    }
}

void THtmlParser::ParseBase()
{
    const TAttributeList& attributes = *Lexer.Attributes;
    TAttribute* attribute = nullptr;
    if (attributes.FindSymbol(HrefSy, attribute))
        DocBase = attribute->TextValue;
    if (attributes.FindSymbol(TargetSy, attribute))
        DocBaseTarget = attribute->TextValue;
    Lexer.NextToken();
}

void THtmlParser::ParseBgSound()
{
    const TAttributeList& attributes = *Lexer.Attributes;
    TAttribute* src = nullptr;
    if (OnSoundRequest && attributes.FindSymbol(SrcSy, src)) {
        TAttribute* loop = nullptr;
        const int32_t loops = attributes.FindSymbol(LoopSy, loop) ? loop->NumValue : 1;
        OnSoundRequest(CallingObject, src->TextValue, loops, false);
    }
    Lexer.NextToken();
}

void THtmlParser::ParseMeta(TSender sender)
{
    const TAttributeList& attributes = *Lexer.Attributes;
    const std::string httpEq = AttributeText(attributes, HttpEqSy);
    const std::string name = AttributeText(attributes, NameSy);
    const std::string content = AttributeText(attributes, ContentSy);
    // A page's own charset: what is read after the META is decoded with it.
    std::uint8_t charset = 0;
    if (ParsedDocument && plat::SameText(httpEq, "content-type") && Lexer.CharsetFromName(content, charset))
        PropStack.TopLevel().ApplyCharSet(charset);
    if (OnMeta)
        OnMeta(sender, httpEq, name, content);
    Lexer.NextToken();
}

void THtmlParser::ParseLinkTag()
{
    const TAttributeList& attributes = *Lexer.Attributes;
    std::string href = AttributeText(attributes, HrefSy);
    const std::string rel = AttributeText(attributes, RelSy);
    const std::string rev = AttributeText(attributes, RevSy);

    // A sheet that cannot be had or read is skipped without a word.
    if (plat::SameText(rel, "stylesheet") && !href.empty()) {
        try {
            plat::TMemoryStream content;
            std::string base;
            plat::TStream* stream = nullptr;
            if (Owner && Owner->RequestStream(href, stream)) {
                if (stream)
                    content.CopyFrom(*stream, 0);
            } else {
                href = Owner ? Owner->LinkToFileName(href) : href;
                content.LoadFromFile(href);
                base = plat::ExtractFilePath(href);
            }
            if (content.Size() > 0) {
                const std::string text = UniformLineBreaks(
                    std::string_view(static_cast<const char*>(content.Memory()), static_cast<size_t>(content.Size())));
                TSheetTextSource source(text);
                char ch = ' ';
                ParseStyleSheet(*ParsedDocument->Styles, ch, source, base);
            }
        } catch (...) {
        }
    }
    if (OnLink)
        OnLink(CallingObject, rel, rev, href);
    Lexer.NextToken();
}

void THtmlParser::ParseStyleElement()
{
    // The sheet starts at the character after the tag and ends at the "<" of its end tag, which the lexer then
    // reads as the next tag.
    LexerStyleSource source(Lexer);
    char ch = Lexer.CurrentChar;
    ParseStyleSheet(*ParsedDocument->Styles, ch, source, {});
    Lexer.NextToken();
}

} // namespace html
