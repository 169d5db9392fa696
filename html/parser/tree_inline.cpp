// The tree builder's routines for text and inline elements: the dispatcher every content loop calls, links,
// fonts, line breaks, headings, rules, images, panels and form controls.
#include "html/doc/section_list.h"
#include "html/forms/form_control.h"
#include "html/forms/list_controls.h"
#include "html/forms/text_area_control.h"
#include "html/layout/block.h"
#include "html/layout/block_kinds.h"
#include "html/layout/image_obj.h"
#include "html/layout/small_sections.h"
#include "html/layout/text_section.h"
#include "html/parser/tree_builder.h"
#include "html/parser/tree_element_parts.h"
#include "html/parser/tree_sets.h"
#include "html/style/colors.h"
#include "html/style/style_fonts.h"
#include "platform/core/strings.h"

#include <algorithm>

namespace html {

namespace {

// B, I, EM, STRONG, U, CITE, VAR, TT, CODE, KBD, SAMP, S, STRIKE, SPAN and their end tags.
constexpr SymbolSet PhraseStarts = {BSy,   ISy,    EmSy,   StrongSy, USy, CiteSy,    VarSy,  TTSy,
                                    CodeSy, KbdSy, SampSy, SSy,      StrikeSy,        SpanSy};
constexpr SymbolSet PhraseEnds = {BEndSy,    IEndSy,    EmEndSy,   StrongEndSy, UEndSy,     CiteEndSy, VarEndSy,
                                  TTEndSy,   CodeEndSy, KbdEndSy,  SampEndSy,   SEndSy,     StrikeEndSy, SpanEndSy};
// SUB, SUP, BIG and SMALL shift or size the text; their end tags undo it.
constexpr SymbolSet ShiftStarts = {SubSy, SupSy, BigSy, SmallSy};
constexpr SymbolSet ShiftEnds = {SubEndSy, SupEndSy, BigEndSy, SmallEndSy};

// What a heading holds: what a paragraph holds, and rules, but no maps and page breaks. Anything else (other
// block tags, another heading, the end of the document) ends it.
constexpr SymbolSet HeadingContent = (tree_sets::ItemInlineBase - SymbolSet{MapSy, PageSy}) | SymbolSet{HRSy};

// The font sizes of FONT SIZE 1 to 7 at the default size 12, in points.
constexpr TFontSizeTable FontSizeEntries = {8, 10, 12, 14, 18, 24, 36};
constexpr TFontSizeTable PreFontSizeEntries = {7, 8, 10, 12, 15, 20, 30};

TDocState& DocOf(THtmlParser& p)
{
    return *p.ParsedDocument;
}

} // namespace

void THtmlParser::SetFontSizeTables(int32_t defaultSize)
{
    for (size_t i = 0; i < FontSizeTable.size(); ++i) {
        FontSizeTable[i] = defaultSize * FontSizeEntries[i] / 12.0;
        PreFontSizeTable[i] = defaultSize * PreFontSizeEntries[i] / 12.0;
    }
}

void THtmlParser::ParseInlineElement()
{
    const THtmlSymbol sy = Lexer.CurrentSymbol;
    if (PhraseStarts.Contains(sy)) {
        PushForTag(sy);
        PropStack.TopLevel().TakeTextBackColor();
        RefreshFont();
        Lexer.NextToken();
        return;
    }
    if (PhraseEnds.Contains(sy)) {
        PopPropertiesForTag(TagNameOfEndSymbol(sy));
        RefreshFont();
        Lexer.NextToken();
        return;
    }
    if (ShiftStarts.Contains(sy)) {
        // The section must exist before the state is set: a new section starts in the normal state.
        EnsureSection();
        if (sy == SubSy || sy == SupSy)
            Build.SubSupState = sy == SubSy ? 1 : 2;
        PushForTag(sy);
        PropStack.TopLevel().TakeTextBackColor();
        RefreshFont();
        Lexer.NextToken();
        return;
    }
    if (ShiftEnds.Contains(sy)) {
        if (sy == SubEndSy || sy == SupEndSy)
            Build.SubSupState = 0;
        PopPropertiesForTag(TagNameOfEndSymbol(sy));
        RefreshFont();
        Lexer.NextToken();
        return;
    }

    switch (sy) {
    case TextSy:
        EnsureSection();
        CurrentSection->PutToken(*Lexer.Token);
        Lexer.NextToken();
        break;
    case FontSy:
    case BaseFontSy:
        ParseFontTag(sy, false);
        RefreshFont();
        Lexer.NextToken();
        break;
    case FontEndSy:
        PopPropertiesForTag("font");
        RefreshFont();
        Lexer.NextToken();
        break;
    case ASy:
        ParseAnchor();
        break;
    case AEndSy:
        EndLink();
        Lexer.NextToken();
        break;
    case BRSy:
        ParseLineBreak();
        break;
    case HeadingSy:
        ParseHeading();
        break;
    case HRSy:
        ParseHorzLine();
        break;
    case ImageSy:
    case PanelSy:
        ParseImageOrPanel(sy);
        break;
    case InputSy:
    case SelectSy:
        ParseFormControl(sy);
        break;
    case TextAreaSy:
        ParseTextAreaElement();
        break;
    case PreSy:
        ParsePreBlock();
        break;
    case TableSy:
        ParseTable();
        break;
    case MapSy:
        ParseMap();
        break;
    case ScriptSy:
        ParseScript(OnScript);
        Lexer.NextToken();
        break;
    case PageSy:
        CloseSection();
        CurrentCell->AddSection(std::make_unique<TPage>(&DocOf(*this)));
        Lexer.NextToken();
        break;
    case NoBrSy:
    case NoBrEndSy:
        // The text so far keeps the breaking it had; the token is empty after a tag.
        if (CurrentSection)
            CurrentSection->PutToken(*Lexer.Token);
        Build.NoBreak = sy == NoBrSy;
        Lexer.NextToken();
        break;
    case WbrSy:
        // One break opportunity inside NOBR: a blank put while breaking is allowed.
        if (CurrentSection && Build.NoBreak) {
            Build.NoBreak = false;
            CurrentSection->PutChar(' ', Lexer.TagIndex);
            Build.NoBreak = true;
        }
        Lexer.NextToken();
        break;
    default: // /H, /TEXTAREA and anything else
        Lexer.NextToken();
        break;
    }
}

std::string THtmlParser::AlignFromAttribute(const TAttributeList& attributes)
{
    TAttribute* a = nullptr;
    if (!attributes.FindSymbol(AlignSy, a))
        return {};
    std::string align = plat::LowerCase(a->TextValue);
    if (align == "left" || align == "center" || align == "right" || align == "justify")
        return align;
    if (align == "middle")
        return "center";
    return {};
}

void THtmlParser::ApplyAlignAttribute()
{
    const std::string align = AlignFromAttribute(*Lexer.Attributes);
    if (!align.empty())
        PropStack.TopLevel().SetFromAttribute(StyleValue(align), piTextAlign);
}

void StartAnchor(THtmlParser& p)
{
    TAttributeList& attributes = *p.Lexer.Attributes;

    // A link ends an open one before it starts.
    TAttribute* href = nullptr;
    std::string_view pseudo;
    if (attributes.FindSymbol(HrefSy, href)) {
        if (p.InLink)
            p.EndLink();
        p.InLink = true;
        TAttribute* target = nullptr;
        p.LinkTarget->SetLink(href->TextValue,
                              attributes.FindSymbol(TargetSy, target) ? std::string_view(target->TextValue) : "");
        pseudo = "link";
    }

    p.PushForTag(ASy, pseudo);
    p.PropStack.TopLevel().TakeTextBackColor();

    if (p.CurrentSection)
        p.RefreshFont();
    else
        p.EnsureSection();

    // Named positions are looked up in upper case; "#top" and "top" name the same place.
    TAttribute* name = nullptr;
    if (attributes.FindSymbol(NameSy, name)) {
        std::string key = plat::UpperCase(name->TextValue);
        if (!key.empty() && key[0] == '#')
            key.erase(0, 1);
        TDocState& doc = DocOf(p);
        if (doc.IDNameList)
            doc.IDNameList->AddObject(key, p.CurrentSection.get());
        // Kept even when no text follows, so the name has a place to jump to.
        p.CurrentSection->HasAnchor = true;
    }

    if (href)
        p.CurrentSection->StartLinkRun(HrefSy, DocOf(p), *p.LinkTarget, p.PropStack.TopLevel());
}

void PutImageOrPanel(THtmlParser& p, THtmlSymbol sy)
{
    p.PushForTag(sy);
    TAttributeList& attributes = *p.Lexer.Attributes;
    if (sy == ImageSy) {
        TImageObj* image = p.CurrentSection->PutImage(attributes, p.CurrentCell, p.Lexer.TagIndex);
        image->ApplyStyle(p.PropStack.TopLevel());
    } else {
        p.CurrentSection->PutPanel(DocOf(p), attributes, p.CurrentCell, p.Lexer.TagIndex);
    }
    p.PopPropertiesForTag(TagNameOfSymbol(sy));
}

void PutFormControl(THtmlParser& p, THtmlSymbol sy)
{
    p.PushForTag(sy);
    TFormControlObj* control = p.CurrentSection->PutFormControl(sy, DocOf(p), *p.Lexer.Attributes, p.CurrentCell,
                                                                p.Lexer.TagIndex, p.PropStack.TopLevel());
    if (sy == SelectSy)
        p.ParseSelectOptions(static_cast<TListBoxFormControlObj&>(*control));
    else if (sy == TextAreaSy)
        p.ReadTextAreaContent(static_cast<TTextAreaFormControlObj&>(*control));
    control->ApplyStyle(p.PropStack.TopLevel());
    p.PopPropertiesForTag(TagNameOfSymbol(sy));
}

void THtmlParser::ParseAnchor()
{
    StartAnchor(*this);
    Lexer.NextToken();
}

void THtmlParser::EndLink()
{
    if (InLink) {
        LinkTarget->Reset();
        InLink = false;
    }
    PopPropertiesForTag("a");
    if (CurrentSection)
        CurrentSection->StartLinkRun(AEndSy, DocOf(*this), *LinkTarget, PropStack.TopLevel());
}

void THtmlParser::ParseHeading()
{
    // Only H1 to H6 are headings; any other level leaves its text in the surrounding flow.
    const int32_t level = Lexer.HeadingLevel;
    if (level < 1 || level > 6 || !EnterNesting()) {
        Lexer.NextToken();
        return;
    }
    const std::string tag = "h" + std::to_string(level);

    CloseSection();
    PushForTag(tag);
    ApplyAlignAttribute();
    Lexer.SkipBlanks();
    Lexer.NextToken();
    // <H2><CENTER>: a centred heading.
    if (Lexer.CurrentSymbol == CenterSy) {
        PropStack.TopLevel().SetFromAttribute(StyleValue("center"), piTextAlign);
        Lexer.NextToken();
    }

    TBlock* block = OpenBlock();
    NewSection(true, Lexer.Attributes.get());

    for (;;) {
        const THtmlSymbol sy = Lexer.CurrentSymbol;
        if (sy == PSy)
            ParseParagraph({});
        else if (sy == UnknownTagSy)
            Lexer.NextToken();
        else if (sy == DivSy)
            ParseDivisionBlock(DivSy, {HeadingEndSy});
        else if (HeadingContent.Contains(sy))
            ParseInlineElement();
        else
            break;
    }

    CloseSection();
    PopPropertiesForTag(tag);
    CloseBlock(block);
    LeaveNesting();
    // Any /H ends any heading level.
    if (Lexer.CurrentSymbol == HeadingEndSy)
        Lexer.NextToken();
}

void THtmlParser::ParseHorzLine()
{
    CloseSection();
    PushForTag(HRSy);
    TDocState& doc = DocOf(*this);
    auto rule = std::make_unique<THorzLine>(&doc, PropStack.TopLevel(), Lexer.Attributes.get());
    // The rule stands in a block of its own, which gives it its margins and places it by its alignment.
    auto block = std::make_unique<THRBlock>(&doc, PropStack.TopLevel(), CurrentCell, Lexer.Attributes.get());
    block->Line = rule.get();
    block->Align = rule->RuleAlign;
    block->ContentCell->AddSection(std::move(rule));
    CurrentCell->AddSection(std::move(block));
    PopPropertiesForTag("hr");
    CurrentSection = nullptr;
    Lexer.NextToken();
}

void THtmlParser::ParseLineBreak()
{
    TAttributeList* attributes = Lexer.Attributes.get();
    TAttribute* clear = nullptr;
    if (attributes->FindSymbol(ClearSy, clear)) {
        // The new section clears the floats; no break character is needed.
        CloseSection();
        NewSection(false, attributes);
    } else {
        EnsureSection(false, attributes);
        CurrentSection->PutChar(sectionchar::LineBreak, Lexer.TagIndex);
        CloseSection();
        NewSection(false, attributes);
    }
    Lexer.NextToken();
}

void THtmlParser::ParseFontTag(THtmlSymbol sy, bool inPre)
{
    int32_t size = 0;
    bool haveSize = false, haveColor = false, haveCharset = false;
    TColor color = 0;
    std::string face;
    uint8_t charset = 0;

    for (int i = 0; i < Lexer.Attributes->Count(); ++i) {
        const TAttribute& a = *Lexer.Attributes->Items(i);
        switch (a.Symbol) {
        case SizeSy: {
            // "+1" and "-2" count from the base font size, a plain number stands as it is.
            const bool relative = a.TextValue.size() >= 2 && (a.TextValue[0] == '+' || a.TextValue[0] == '-');
            size = std::clamp<int32_t>(relative ? BaseFontSize + a.NumValue : a.NumValue, 1, 7);
            haveSize = true;
            if (sy == BaseFontSy)
                BaseFontSize = size;
            break;
        }
        case ColorSy:
            if (ParseColor(a.TextValue, false, color))
                haveColor = true;
            break;
        case FaceSy:
            if (sy == FontSy && !a.TextValue.empty())
                face = a.TextValue;
            break;
        case CharSetSy:
            if (Lexer.CharsetFromName(a.TextValue, charset))
                haveCharset = true;
            break;
        default:
            break;
        }
    }

    // BASEFONT opens a "font" level too, which the next /FONT closes.
    PushForTag("font");
    TProperties& top = PropStack.TopLevel();
    top.TakeTextBackColor();

    if (haveColor)
        top.SetFromAttribute(StyleValue(static_cast<int32_t>(color | ComputedColorFlag)), piColor);
    if (haveSize) {
        const TFontSizeTable& table = inPre ? PreFontSizeTable : FontSizeTable;
        top.SetFromAttribute(StyleValue(table[static_cast<size_t>(size - 1)]), piFontSize);
    }
    if (!face.empty()) {
        // A FACE list that names no installed font leaves the family as it was.
        std::string family;
        ResolveFontFamily(face, family);
        if (!family.empty())
            top.SetFromAttribute(StyleValue(family), piFontFamily);
    }
    if (haveCharset)
        top.ApplyCharSet(charset);
}

void THtmlParser::ParseImageOrPanel(THtmlSymbol sy)
{
    EnsureSection();
    PutImageOrPanel(*this, sy);
    Lexer.NextToken();
}

void THtmlParser::ParseFormControl(THtmlSymbol sy)
{
    EnsureSection();
    PutFormControl(*this, sy);
    // Also takes the TD or INPUT that ended a SELECT's options.
    Lexer.NextToken();
}

void THtmlParser::ParseTextAreaElement()
{
    EnsureSection();
    PutFormControl(*this, TextAreaSy);
    Lexer.NextToken();
}

} // namespace html
