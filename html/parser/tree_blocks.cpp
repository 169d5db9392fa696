// The tree builder's block structure: paragraphs, the division blocks ADDRESS, BLOCKQUOTE, CENTER, FORM and DIV,
// and lists with their items.
#include "html/doc/section_list.h"
#include "html/forms/doc_form.h"
#include "html/layout/block.h"
#include "html/layout/block_kinds.h"
#include "html/layout/text_section.h"
#include "html/parser/tree_builder.h"
#include "html/parser/tree_sets.h"
#include "platform/core/strings.h"

namespace html {

namespace {

using namespace tree_sets;

// ParseListItem uses this to decide whether a P belongs to the item or ends it. ParseBlockContent
// passes LIAloneSy as the list symbol for an LI it meets itself.
bool IsRealList(THtmlSymbol sy)
{
    return ListStarts.Contains(sy);
}

} // namespace

// ---- Paragraphs

void THtmlParser::ParseParagraph(const SymbolSet& terminators)
{
    // The P stays unread here, so a caller that passes PSy as a terminator must stop at it by
    // itself, or its loop would not move on.
    if (terminators.Contains(PSy))
        return;

    // The attributes of the P; a run of P and /P tags makes one paragraph with the last P's.
    CloseSection();
    Lexer.SkipBlanks();
    // The values are copied out because the paragraph's level is pushed only after NextToken has
    // moved on to later tags.
    auto remember = [this](std::string& align, std::string& cls, std::string& id,
                           std::shared_ptr<const TProperties>& style, std::string& title) {
        TAttributeList& attributes = *Lexer.Attributes;
        align = AlignFromAttribute(attributes);
        cls = attributes.ClassValue();
        id = attributes.IdValue();
        style = attributes.StyleProperties();
        title = attributes.TitleValue();
    };
    std::string align, cls, id, title;
    std::shared_ptr<const TProperties> style;
    remember(align, cls, id, style, title);
    Lexer.NextToken();
    while (Lexer.CurrentSymbol == PSy || Lexer.CurrentSymbol == PEndSy) {
        if (Lexer.CurrentSymbol == PSy)
            remember(align, cls, id, style, title);
        Lexer.SkipBlanks();
        Lexer.NextToken();
    }

    PushProperties("p", cls, id, {}, title, std::move(style));
    // The alignment goes on the level just pushed, and before OpenBlock, which builds the block
    // from that level.
    if (!align.empty())
        PropStack.TopLevel().SetFromAttribute(StyleValue(align), piTextAlign);

    // Text and inline elements; headings, HR, PRE, TABLE, lists and block tags end the paragraph.
    TBlock* block = OpenBlock();
    while (!terminators.Contains(Lexer.CurrentSymbol) && ParagraphContent.Contains(Lexer.CurrentSymbol)) {
        if (Lexer.CurrentSymbol == UnknownTagSy)
            Lexer.NextToken();
        else
            ParseInlineElement();
    }

    // The open section must be added while CurrentCell is still the block's own cell. CloseBlock
    // switches back to the parent cell, and text closed after that would land outside the
    // paragraph.
    CloseSection();
    PopPropertiesForTag("p");
    CloseBlock(block);
    if (Lexer.CurrentSymbol == PEndSy)
        Lexer.NextToken();
}

// ---- Division blocks

void THtmlParser::ParseDivisionBlock(THtmlSymbol sy, const SymbolSet& terminators)
{
    if (sy == AddressSy || sy == BlockQuoteSy) {
        // A list without markers; the end tag is consumed here, even when a terminator ended the content.
        CloseSection();
        // False means that the nesting limit was reached and ParseList has already read past the
        // start tag; another NextToken would lose a token of the content.
        if (ParseList(sy, terminators))
            Lexer.NextToken();
        return;
    }
    // ADDRESS and BLOCKQUOTE are handled above this check because ParseList counts their nesting
    // itself. At the limit only the start tag is skipped, and the enclosing loop goes on with the
    // content.
    if (!EnterNesting()) {
        Lexer.NextToken();
        return;
    }
    switch (sy) {

    case CenterSy:
        // No block: the center rule of the default sheet centres the text of a level of its own.
        CloseSection();
        PushProperties("center", {}, {}, {}, {}, nullptr);
        // A section takes its style from the top level when it is made. This one therefore follows
        // the push, and the one after the content follows the pop, so that later text is not
        // centred.
        NewSection();
        Lexer.NextToken();
        ParseBlockContent(SymbolSet{CenterEndSy} | terminators);
        CloseSection();
        PopPropertiesForTag("center");
        NewSection();
        // Only the element's own end tag is read. Any other terminator is left for the enclosing
        // element that passed it in.
        if (Lexer.CurrentSymbol == CenterEndSy)
            Lexer.NextToken();
        break;

    case DivSy: {
        CloseSection();
        // PushForTag and OpenBlock read the tag's attributes from the lexer, so both come before
        // NextToken.
        PushForTag(DivSy);
        ApplyAlignAttribute();
        TBlock* block = OpenBlock();
        NewSection();
        Lexer.NextToken();
        ParseBlockContent(SymbolSet{DivEndSy} | terminators);
        CloseSection();
        PopPropertiesForTag("div");
        // When the last inner block gives up its default bottom margin, this block takes over a
        // default margin of 14. The content's last section must already be in the cell, hence
        // CloseSection first.
        SettleBottomMargin(block);
        CloseBlock(block);
        NewSection();
        if (Lexer.CurrentSymbol == DivEndSy)
            Lexer.NextToken();
        break;
    }

    case FormSy:
        // A FORM right after another starts a form of its own.
        do {
            CloseSection();
            PushForTag(FormSy);
            TBlock* block = OpenBlock();
            Build.PendingForm = &TDocForm::Create(*ParsedDocument, Lexer.Attributes.get());
            Lexer.NextToken();
            // FormSy is a terminator here, so an unclosed form ends at the next FORM and the loop
            // opens the new one beside it, not inside it.
            ParseBlockContent(SymbolSet{FormSy, FormEndSy} | terminators);
            CloseSection();
            PopPropertiesForTag("form");
            SettleBottomMargin(block);
            CloseBlock(block);
            if (Lexer.CurrentSymbol == FormEndSy) {
                // A form ended by some other terminator stays pending until ParseBlockContent
                // meets a stray end tag or another FORM replaces it.
                Build.PendingForm = nullptr;
                Lexer.NextToken();
            }
        } while (Lexer.CurrentSymbol == FormSy);
        break;

    default:
        Lexer.NextToken();
        break;
    }
    LeaveNesting();
}

// ---- Lists

bool THtmlParser::ParseList(THtmlSymbol sy, const SymbolSet& terminators)
{
    if (!EnterNesting()) {
        Lexer.NextToken();
        return false;
    }

    // Numbering and markers from the tag.
    int32_t number = 1;
    char typeChar = '1';
    bool noBullets = false;
    const THtmlSymbol endSy = EndSymbolOf(sy);
    TAttributeList& attributes = *Lexer.Attributes;
    TAttribute* attribute = nullptr;
    if (sy == OLSy) {
        // A negative START is ignored and leaves 1, while 0 is accepted. START=5 numbers the items
        // 5, 6, 7.
        if (attributes.FindSymbol(StartSy, attribute) && attribute->NumValue >= 0)
            number = attribute->NumValue;
        if (attributes.FindSymbol(TypeSy, attribute) && !attribute->TextValue.empty())
            typeChar = attribute->TextValue[0];
    } else if (sy == ULSy) {
        noBullets = attributes.FindSymbol(PlainSy, attribute) ||
                    (attributes.FindSymbol(TypeSy, attribute) &&
                     (plat::SameText(attribute->TextValue, "none") || plat::SameText(attribute->TextValue, "plain")));
    }

    CloseSection();
    PushForTag(sy);
    TBlock* block = OpenBlock();
    block->NeedsMarkerRoom = sy != DLSy && sy != AddressSy && sy != BlockQuoteSy;
    Lexer.NextToken();

    // An empty list: its end tag is left to the caller.
    if (ListEnds.Contains(Lexer.CurrentSymbol)) {
        // The early exit undoes the level, the block and the nesting count. ListLevel has not been
        // raised yet, so it is not lowered.
        PopPropertiesForTag(TagNameOfSymbol(sy));
        CloseBlock(block);
        LeaveNesting();
        return true;
    }

    // Only lists with markers deepen ListLevel: a UL in a BLOCKQUOTE in a UL is at level 2, not 3.
    const bool counts = sy != DLSy && sy != AddressSy && sy != BlockQuoteSy;
    if (counts)
        ++ListLevel;
    // These end a CENTER, FORM or DIV that was left open inside the list, so that the next LI is a
    // new item of this list and not content of the division.
    static constexpr SymbolSet itemEnds = {OLEndSy, LISy, ULEndSy, DirEndSy,        MenuEndSy,
                                           DLEndSy, DDSy, DTSy,    BlockQuoteEndSy, EofSy};
    while (Lexer.CurrentSymbol != endSy && Lexer.CurrentSymbol != EofSy && !terminators.Contains(Lexer.CurrentSymbol)) {
        const THtmlSymbol current = Lexer.CurrentSymbol;
        switch (current) {
        case LISy:
        case DDSy:
        case DTSy:
            ParseListItem(sy, current, number, typeChar, noBullets, terminators);
            // DD and DT advance the number too, and so does an item that the nesting limit
            // skipped.
            ++number;
            break;
        case OLSy:
        case ULSy:
        case DirSy:
        case MenuSy:
        case DLSy:
            if (ParseList(current, terminators))
                Lexer.NextToken();
            break;
        case PSy:
            ParseParagraph(terminators);
            break;
        case AddressSy:
        case BlockQuoteSy:
            ParseDivisionBlock(current, terminators);
            break;
        case CenterSy:
        case FormSy:
        case DivSy:
            ParseDivisionBlock(current, itemEnds | terminators);
            break;
        default:
            if (InlineContent.Contains(current))
                ParseInlineElement();
            else if (!terminators.Contains(current))
                Lexer.NextToken();
        }
    }
    if (counts)
        --ListLevel;

    CloseSection();
    SettleBottomMargin(block);
    PopPropertiesForTag(TagNameOfSymbol(sy));
    CloseBlock(block);
    LeaveNesting();
    return true;
}

// Builds the item's block, makes its cell the current one and fills it until a token comes that
// cannot belong to the item. That token is left unread for the caller, which decides whether it is
// the next item, an end tag or something to skip.
void THtmlParser::ParseListItem(THtmlSymbol listSy, THtmlSymbol itemSy, int32_t number, char typeChar, bool noBullets,
                                const SymbolSet& terminators)
{
    if (!EnterNesting()) {
        Lexer.NextToken();
        return;
    }
    CloseSection();
    PushForTag(itemSy);
    auto item = std::make_unique<TBlockLI>(ParsedDocument, PropStack.TopLevel(), CurrentCell, listSy, noBullets,
                                           typeChar, number, ListLevel, Lexer.Attributes.get());
    // The pointer is taken before the move, which empties item; from then on the cell owns the
    // block.
    TBlock* block = item.get();
    CurrentCell->AddSection(std::move(item));
    CurrentCell = block->ContentCell.get();
    // The section is made after CurrentCell has switched, because it is built for the cell that is
    // current at that moment.
    NewSection(true);
    Lexer.SkipBlanks();
    Lexer.NextToken();

    // A list or item tag ends a division inside an item. For an LI holding a DIV with a UL in it,
    // the DIV closes at the UL and the loop below parses the list as part of the item.
    static constexpr SymbolSet divisionEnds = {OLSy, LISy, ULSy, DirSy, MenuSy, DLSy, DDSy, DTSy};
    const bool inList = IsRealList(listSy);
    for (bool more = true; more;) {
        const THtmlSymbol sy = Lexer.CurrentSymbol;
        switch (sy) {
        // The empty terminator set matters: with PSy in it ParseParagraph would return without
        // reading the tag, and this loop would see the same P forever.
        case PSy:
            // Outside a list a P ends the item.
            if (inList)
                ParseParagraph({});
            else
                more = false;
            break;
        case OLSy:
        case ULSy:
        case DirSy:
        case MenuSy:
        case DLSy:
            if (ParseList(sy, terminators)) {
                // The margin is settled here, while the nested list is still the last thing in the
                // item's cell; text may follow it.
                SettleBottomMargin(block);
                Lexer.NextToken();
            }
            break;
        case AddressSy:
        case BlockQuoteSy:
        case CenterSy:
        case FormSy:
        case DivSy:
            ParseDivisionBlock(sy, divisionEnds | terminators);
            break;
        case TableSy:
            ParseTable();
            break;
        case UnknownTagSy:
            Lexer.NextToken();
            break;
        default:
            if (ListItemInline.Contains(sy))
                ParseInlineElement();
            else
                more = false; // LI, DD, DT, list end tags, /P, /H, HR, PRE, BASE, the end
        }
    }

    // The last text has to be in the item's cell before the margin is dropped and CloseBlock
    // returns to the parent cell.
    CloseSection();
    // The item's own margin stays: only its content's last block gives up its default margin.
    block->ContentCell->DropLastBottomMargin();
    PopPropertiesForTag(TagNameOfSymbol(itemSy));
    CloseBlock(block);
    LeaveNesting();
}

} // namespace html
