/*
 * Parses HTML into a tree of sections and writes such a tree as indented lines of text. The dump
 * walks depth first through two functions that call each other: the cell walk hands a table over,
 * and the table walk calls back for the caption and for each cell. A line starts with its indent,
 * gains its details and is pushed before the walk goes deeper, so a parent stands above its
 * children. The lines gather in one vector passed down by reference.
 */
#include "html/parser/doc_dump.h"

#include "html/doc/font_runs.h"
#include "html/doc/section_list.h"
#include "html/layout/block.h"
#include "html/layout/block_kinds.h"
#include "html/layout/small_sections.h"
#include "html/layout/table.h"
#include "html/layout/text_section.h"
#include "html/parser/token_dump.h"
#include "html/parser/tree_builder.h"

namespace html {

namespace {

// Appends to a line that already holds the indent; the caller pushes it.
void DumpText(std::string& line, const TSection& section)
{
    line += section.IsPreformatted() ? "pre \"" : "text \"";
    AppendEscaped(line, section.Text);
    line += '"';
    // Every section starts with a run at 0; only further runs are worth a word.
    if (section.Fonts && section.Fonts->Count() > 1) {
        line += " fonts=";
        for (int i = 0; i < section.Fonts->Count(); ++i)
            line += (i ? "," : "") + std::to_string(section.Fonts->Items(i)->Pos);
        // Link targets come after the full list of positions, one entry for each run with a URL,
        // so a link spread over two runs is written twice.
        for (int i = 0; i < section.Fonts->Count(); ++i) {
            const TFontObj& run = *section.Fonts->Items(i);
            if (!run.UrlTarget.Url.empty())
                line += " link@" + std::to_string(run.Pos) + "=" + run.UrlTarget.Url;
        }
    }
    static const char* const alignNames[] = {"", "left", "center", "right", "justify"};
    // Alignment 1 is left out as the usual case, and the upper bound keeps the index inside the
    // five names: 2 gives "align=center", 5 gives nothing.
    if (section.Alignment != 1 && section.Alignment < 5)
        line += std::string(" align=") + alignNames[section.Alignment];
    if (section.HasAnchor)
        line += " anchor";
    if (section.ClearKind != 0)
        line += " clear=" + std::to_string(section.ClearKind);
}

// Declared ahead because the table walk and the cell walk call each other.
void DumpCell(std::vector<std::string>& out, const TCellBasic& cell, int depth);

// A table's block and the table as one line (with the block's placement), then the table's caption (when it holds
// anything) and its rows, each cell with its vertical alignment:
//   table justify=2
//     caption bottom
//     row
//       cell valign=2
void DumpTable(std::vector<std::string>& out, const TTableBlock& block, std::string line, int depth)
{
    const TDocTable& table = *block.Table;
    // One level below the table's own line: at depth 1 this is (1 + 1) * 2 = 4 blanks.
    const std::string indent(static_cast<size_t>(depth + 1) * 2, ' ');
    line += "table";
    if (block.Justify != TTableBlock::JustifyNone)
        line += " justify=" + std::to_string(block.Justify);
    out.push_back(std::move(line));
    if (table.Caption->Cell->Count() > 0) {
        out.push_back(indent + (table.CaptionOnTop ? "caption" : "caption bottom"));
        // The caption line stands at depth + 1, so its content goes one level further in.
        DumpCell(out, *table.Caption->Cell, depth + 2);
    }
    for (int r = 0; r < table.Rows.Count(); ++r) {
        out.push_back(indent + "row");
        const TCellList& row = *table.Rows.Items(r);
        for (int c = 0; c < row.Count(); ++c) {
            out.push_back(indent + "  cell valign=" + std::to_string(row.Items(c)->VertAlign));
            // Row, cell and content take one level each, which puts the content at depth + 3.
            DumpCell(out, *row.Items(c)->Cell, depth + 3);
        }
    }
}

void DumpCell(std::vector<std::string>& out, const TCellBasic& cell, int depth)
{
    for (int i = 0; i < cell.Count(); ++i) {
        const TSectionBase* section = cell.Items(i);
        // Made anew for each section, since every branch moves the string away.
        std::string line(static_cast<size_t>(depth) * 2, ' ');
        // The first cast that fits wins, so a derived kind has to be tested ahead of its base.
        if (const auto* text = dynamic_cast<const TSection*>(section)) {
            DumpText(line, *text);
            out.push_back(std::move(line));
        } else if (const auto* tableBlock = dynamic_cast<const TTableBlock*>(section)) {
            DumpTable(out, *tableBlock, std::move(line), depth);
        } else if (const auto* block = dynamic_cast<const TBlock*>(section)) {
            line += "block " + block->TagClass;
            if (block->NeedsMarkerRoom)
                line += " markers";
            // The bottom margin when it is the automatic paragraph margin (marked *) or was given.
            const int32_t bottom = block->BoxValues[piMarginBottom];
            // An automatic margin is written even when zero ("mb=0*"); a given one of 14 reads
            // "mb=14", and a given zero is left out.
            if (block->BottomMarginDefaulted || bottom != 0)
                line += " mb=" + std::to_string(bottom) + (block->BottomMarginDefaulted ? "*" : "");
            out.push_back(std::move(line));
            DumpCell(out, *block->ContentCell, depth + 1);
        } else {
            // A table met here stands without a table block around it and gets the bare word, not
            // its rows.
            line += dynamic_cast<const THorzLine*>(section) ? "rule"
                    : dynamic_cast<const TPage*>(section)   ? "page"
                    : dynamic_cast<const TDocTable*>(section) ? "table"
                                                              : "section";
            out.push_back(std::move(line));
        }
    }
}

} // namespace

std::vector<std::string> DumpDocument(const TSectionList& document)
{
    std::vector<std::string> out;
    DumpCell(out, document, 0);
    if (document.IDNameList)
        for (int i = 0; i < document.IDNameList->Count(); ++i)
            out.push_back("name " + document.IDNameList->Strings(i));
    return out;
}

std::unique_ptr<TSectionList> ParseDocument(THtmlParser& parser, std::string_view html,
                                            const std::function<void(TSectionList&)>& prepare)
{
    auto document = std::make_unique<TSectionList>(nullptr, nullptr);
    // Defaults come before prepare, so that prepare can still change them, and both come before
    // the parse.
    document->SetDefaults("Times New Roman", "Courier New", 12, 0, 0xFF0000, 0x800080, 0xFF0000, 0xFFFFFF, false,
                          true, 1, 5, 10);
    if (prepare)
        prepare(*document);
    parser.ParseHtmlDocument(std::string(html), *document);
    return document;
}

std::vector<std::string> ParseAndDump(THtmlParser& parser, std::string_view html)
{
    // The temporary document lives until the dump has returned its own strings, then is freed.
    return DumpDocument(*ParseDocument(parser, html));
}

std::vector<std::string> ParseAndDump(std::string_view html)
{
    // A new parser for each call, so no state carries over from an earlier parse.
    THtmlParser parser;
    return ParseAndDump(parser, html);
}

} // namespace html
