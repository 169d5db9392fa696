#include "html/doc/section_list.h"
#include "html/forms/doc_form.h"
#include "html/layout/block_kinds.h"
#include "html/parser/doc_dump.h"
#include "html/parser/tree_builder.h"

#include "dump_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace html;

namespace {

using namespace html::testing;

TEST(TreeBlocks, ParagraphsTakeTheLastOfARunOfPTags)
{
    ExpectDumps({
        // Two paragraphs share one gap: the first gives up its bottom margin.
        {"<p>a<p>b",
         {"block default. mb=5", "  block p. mb=0*", "    text \"a\"", "  block p. mb=14*", "    text \"b\""}},
        {"<p align=left></p><p align=right class=x>c",
         {"block default. mb=5", "  block p.x mb=14*", "    text \"c\" align=right"}},
        {"<p align=middle>  c</p>d",
         {"block default. mb=5", "  block p. mb=14*", "    text \"c\" align=center", "  text \"d\""}},
        // Unknown tags stay inside; a heading, a list or a division ends the paragraph.
        {"<p>a<blink>b</p>", {"block default. mb=5", "  block p. mb=14*", "    text \"ab\""}},
        {"<p>a<ul><li>b</ul>",
         {"block default. mb=5", "  block p. mb=0*", "    text \"a\"", "  block ul. markers mb=14*", "    block li.",
          "      text \"b\""}},
        {"<p>a<div>b</div>",
         {"block default. mb=5", "  block p. mb=0*", "    text \"a\"", "  block div.", "    text \"b\""}},
    });
}

TEST(TreeBlocks, DivisionsOpenBlocksAndCenterOnlyALevel)
{
    ExpectDumps({
        {"<div align=center>a</div>b",
         {"block default. mb=5", "  block div.", "    text \"a\" align=center", "  text \"b\""}},
        // The last paragraph's default margin moves to the division's bottom.
        {"<div><p>a</div>", {"block default. mb=5", "  block div. mb=14*", "    block p. mb=0*", "      text \"a\""}},
        {"<center>a</center>b", {"block default. mb=5", "  text \"a\" align=center", "  text \"b\""}},
        // ADDRESS and BLOCKQUOTE are lists without markers; an empty one leaves an empty block.
        {"<blockquote>q</blockquote>r",
         {"block default. mb=5", "  block blockquote. mb=14", "    text \"q\"", "  text \"r\""}},
        {"<address></address>r", {"block default. mb=5", "  block address.", "  text \"r\""}},
        // The /DIV ends the quotation, which consumes it: the text after it stays in the division.
        {"<div>a<blockquote>b</div>c",
         {"block default. mb=5", "  block div.", "    text \"a\"", "    block blockquote. mb=14", "      text \"b\"",
          "    text \"c\""}},
    });
}

TEST(TreeBlocks, EachFormGetsABlockAndAFormOfItsOwn)
{
    TSectionList doc(nullptr, nullptr);
    doc.SetDefaults("Times New Roman", "Courier New", 12, 0, 0xFF0000, 0x800080, 0xFF0000, 0xFFFFFF, false, true, 1, 5,
                    10);
    THtmlParser parser;
    parser.ParseHtmlDocument("<form action=a>x<form action=b>y</form>z", doc);
    EXPECT_EQ(DumpDocument(doc), (Lines{"block default. mb=5", "  block form.", "    text \"x\"", "  block form.",
                                        "    text \"y\"", "  text \"z\""}));
    ASSERT_EQ(doc.Forms->Count(), 2);
}

TEST(TreeBlocks, ListsHoldItemsTextAndNestedLists)
{
    ExpectDumps({
        // Text before the first item belongs to the list's block.
        {"<ul>t<li>a<li>b</ul>c",
         {"block default. mb=5", "  block ul. markers mb=14*", "    text \"t\"", "    block li.", "      text \"a\"",
          "    block li.", "      text \"b\"", "  text \"c\""}},
        {"<ol></ol>x", {"block default. mb=5", "  block ol. markers mb=14*", "  text \"x\""}},
        {"<dl><dt>term<dd>meaning</dl>",
         {"block default. mb=5", "  block dl.", "    block dt.", "      text \"term\"", "    block dd.",
          "      text \"meaning\""}},
        {"<ul><li>a<ol><li>b</ol>c</ul>",
         {"block default. mb=5", "  block ul. markers mb=14*", "    block li. mb=0*", "      text \"a\"",
          "      block ol. markers mb=0*", "        block li.", "          text \"b\"", "      text \"c\""}},
    });
}

// The items of the first list in the page, in order, as "number marker".
std::vector<std::string> ItemsOf(std::string_view html)
{
    THtmlParser parser;
    const std::unique_ptr<TSectionList> doc = ParseDocument(parser, html);
    std::vector<std::string> items;
    const std::function<void(const TCellBasic&)> walk = [&](const TCellBasic& cell) {
        for (int i = 0; i < cell.Count(); ++i) {
            const auto* block = dynamic_cast<const TBlock*>(cell.Items(i));
            if (!block)
                continue;
            if (const auto* item = dynamic_cast<const TBlockLI*>(block))
                items.push_back(std::to_string(item->ItemNumber) + " " + std::to_string(item->MarkerType));
            walk(*block->ContentCell);
        }
    };
    walk(*doc);
    return items;
}

TEST(TreeBlocks, ItemsAreNumberedAndMarkedByTheirList)
{
    const std::string decimal = std::to_string(TBlockLI::MarkerDecimal);
    const std::string lowerAlpha = std::to_string(TBlockLI::MarkerLowerAlpha);
    const std::string none = std::to_string(TBlockLI::MarkerNone);
    const std::string disc = std::to_string(TBlockLI::MarkerDisc);
    struct Case
    {
        std::string html;
        Lines want;
    };
    const std::vector<Case> cases = {
        {"<ol><li>a<li>b<li>c</ol>", {"1 " + decimal, "2 " + decimal, "3 " + decimal}},
        {"<ol start=5 type=a><li>a<li>b</ol>", {"5 " + lowerAlpha, "6 " + lowerAlpha}},
        {"<ol start=-2><li>a</ol>", {"1 " + decimal}},
        {"<ul type=none><li>a</ul>", {"1 " + none}},
        {"<ul plain><li>a</ul>", {"1 " + none}},
        {"<ul><li>a</ul>", {"1 " + disc}},
        // Nested lists count afresh; the outer list goes on counting after them.
        {"<ol><li>a<ol><li>b<li>c</ol><li>d</ol>", {"1 " + decimal, "1 " + decimal, "2 " + decimal, "2 " + decimal}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemsOf(c.html), c.want) << c.html;
}

TEST(TreeBlocks, AParagraphEndsAnItemOnlyOutsideAList)
{
    ExpectDumps({
        {"<ul><li>a<p>b</ul>",
         {"block default. mb=5", "  block ul. markers mb=14*", "    block li.", "      text \"a\"",
          "      block p. mb=0*", "        text \"b\""}},
        {"<li>a<p>b", {"block default. mb=5", "  block li.", "    text \"a\"", "  block p. mb=14*", "    text \"b\""}},
        {"<dd>a<dt>b", {"block default. mb=5", "  block dd.", "    text \"a\"", "  block dt.", "    text \"b\""}},
    });
}

TEST(TreeBlocks, ADivisionsEndClosesTheListsOpenInIt)
{
    // The /DIV ends the item, the list and then the division; the text after it has the body's style again.
    ExpectDumps({
        {"<div align=right><ul><li>a</div>b",
         {"block default. mb=5", "  block div. mb=14*", "    block ul. markers mb=0*", "      block li.",
          "        text \"a\" align=right", "  text \"b\""}},
    });
}

} // namespace
