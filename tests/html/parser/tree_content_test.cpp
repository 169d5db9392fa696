// Content with rules of its own: tables, preformatted text, SELECT options, TEXTAREA and SCRIPT content, maps.
#include "html/forms/form_control_list.h"
#include "html/forms/list_controls.h"
#include "html/forms/text_area_control.h"
#include "html/parser/doc_dump.h"
#include "html/parser/tree_builder.h"
#include "html/support/map_item.h"
#include "dump_cases.h"
#include "parsed_sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace html {
namespace {

using testing::BodyContent;
using testing::Lines;

TEST(TreeTables, DocumentDumpsOfRowsCellsAndCaptions)
{
    testing::ExpectBodyDumps({
        // A cell without TR opens a row of its own; TH text is centred, TD text left unless ALIGN says otherwise.
        {"<table><td>a<tr><th>b<td align=right>c</table>",
         {"table", "  row", "    cell valign=2", "      text \"a\"", "  row", "    cell valign=2",
          "      text \"b\" align=center", "    cell valign=2", "      text \"c\" align=right"}},
        // Text between TR and TD stands before the table.
        {"x<table><tr>s<td>c</table>y",
         {"text \"x\"", "text \"s\"", "table", "  row", "    cell valign=2", "      text \"c\"", "text \"y\""}},
        // VALIGN of the cell, else of the row; baseline counts as top.
        {"<table><tr valign=bottom><td>a<td valign=baseline>b<td valign=TOP>c<td valign=odd>d</table>",
         {"table", "  row", "    cell valign=4", "      text \"a\"", "    cell valign=1", "      text \"b\"",
          "    cell valign=1", "      text \"c\"", "    cell valign=4", "      text \"d\""}},
        {"<table><caption align=bottom>cap</caption><tr><td>a</table>",
         {"table", "  caption bottom", "    text \"cap\" align=center", "  row", "    cell valign=2", "      text \"a\""}},
        {"<table><caption>cap</caption></table>", {"table", "  caption", "    text \"cap\" align=center"}},
        // An open link ends at the table and at each cell.
        {"<a href=\"l.htm\">x<table><td>y</table>z",
         {"text \"x\" fonts=0,1 link@0=l.htm", "table", "  row", "    cell valign=2", "      text \"y\"",
          "text \"z\""}},
        // A /CAPTION outside a caption ends the table and is taken with it.
        {"<table><td>a</caption>b", {"table", "  row", "    cell valign=2", "      text \"a\"", "text \"b\""}},
        {"<table><td>a", {"table", "  row", "    cell valign=2", "      text \"a\""}},
        // A table takes the alignment of the text around it unless it has its own or floats.
        {"<center><table><td>a</table></center>", {"table justify=2", "  row", "    cell valign=2", "      text \"a\""}},
        {"<div align=right><table><td>a</table></div>",
         {"block div.", "  table justify=3", "    row", "      cell valign=2", "        text \"a\""}},
        {"<center><table align=left><td>a</table></center>",
         {"table", "  row", "    cell valign=2", "      text \"a\""}},
    });
}

int CountTables(const Lines& lines, size_t& deepestIndent)
{
    int tables = 0;
    deepestIndent = 0;
    for (const std::string& line : lines) {
        const size_t indent = line.find_first_not_of(' ');
        if (line.compare(indent, std::string::npos, "table") == 0) {
            ++tables;
            deepestIndent = std::max(deepestIndent, indent);
        }
    }
    return tables;
}

TEST(TreeTables, TheEleventhNestedTableJoinsTheTenthAndALaterTableStartsAtTheTop)
{
    std::string html;
    for (int i = 0; i < 11; ++i)
        html += "<table><tr><td>";
    html += "deep";
    for (int i = 0; i < 11; ++i)
        html += "</td></tr></table>";
    html += "<table><td>top</table>";

    const Lines lines = BodyContent(html);
    size_t deepest = 0;
    EXPECT_EQ(CountTables(lines, deepest), 11); // ten nested and the later one
    // Each nesting level adds a table, a row and a cell line, three indents of two blanks.
    EXPECT_EQ(deepest, 9u * 6);
    // The eleventh table's row became a second row of the tenth table.
    const auto deep = std::find(lines.begin(), lines.end(), std::string(10 * 6, ' ') + "text \"deep\"");
    EXPECT_NE(deep, lines.end());
    EXPECT_EQ(lines[lines.size() - 4], "table");
    EXPECT_EQ(lines.back(), "      text \"top\"");
}

TEST(TreeTables, NowrapStopsBreakingOnlyWithoutAPixelWidth)
{
    struct Case
    {
        const char* Html;
        bool Breaks;
    };
    const std::vector<Case> cases = {
        {"<table><td nowrap>a b</table>", false},
        {"<table><td nowrap width=\"50%\">a b</table>", false},
        {"<table><td nowrap width=200>a b</table>", true},
        {"<table><td>a b</table>", true},
    };
    for (const Case& c : cases) {
        THtmlParser parser;
        auto document = ParseDocument(parser, c.Html);
        TSection& section = *testing::TextSections(*document).at(0);
        ASSERT_EQ(section.Text, "a b") << c.Html;
        EXPECT_EQ(section.BreakFlags[1] == 'y', c.Breaks) << c.Html;
    }
}

TEST(TreePre, DocumentDumpsOfPreformattedText)
{
    testing::ExpectBodyDumps({
        // Every line is a section; a BR at a line's end gives one break; blanks and case stay as written.
        {"<pre>a  Bc<br>\nd<br>e\n\nf</pre>x",
         {"block pre.", "  pre \"a  Bc\"", "  pre \"d\"", "  pre \"e\"", "  pre \"\"", "  pre \"f\"", "text \"x\""}},
        // A "<" that starts no tag is text; tags that mean nothing in PRE are dropped.
        {"<pre>a < b<table><h1>c</pre>", {"block pre.", "  pre \"a < bc\""}},
        {"<pre>a&amp;b</pre>", {"block pre.", "  pre \"a&b\""}},
        {"<pre>a<b>b</b>c</pre>", {"block pre.", "  pre \"abc\" fonts=0,1,2"}},
        // A P inside PRE opens a block of its own; text before it that already went to the section stays.
        {"<pre>a<b>b</b><p>\nc</p>d</pre>",
         {"block pre.", "  pre \"ab\" fonts=0,1,2", "  block p. mb=14*", "    pre \"c\"", "  pre \"d\""}},
        {"<pre>a<page>b</pre>", {"block pre.", "  pre \"a\"", "  page", "  pre \"b\""}},
        {"<pre>x<a href=\"l.htm\">y</a>z</pre>", {"block pre.", "  pre \"xyz\" fonts=0,1,2 link@1=l.htm"}},
        {"<pre>a</td>b", {"block pre.", "  pre \"a\"", "text \"b\""}},
        {"<pre>a<img src=i.gif>b</pre>", {"block pre.", "  pre \"a\\x04b\""}},
        // Controls take their content and the line goes on after them.
        {"<pre>a<select><option>x</select>b<textarea>t\nu</textarea>c</pre>",
         {"block pre.", "  pre \"a\\x02b\\x02c\""}},
        {"<pre>a<map name=m></map>b<script>s</script>c</pre>", {"block pre.", "  pre \"abc\""}},
    });
}

TEST(TreePre, FormInsidePreGetsABlockAndItsControlsJoinIt)
{
    THtmlParser parser;
    auto document = ParseDocument(parser, "<pre>a<form><input name=q></form>b</pre>");
    EXPECT_EQ(DumpDocument(*document), (Lines{"block default. mb=5", "  block pre.", "    pre \"a\"", "    block form.",
                                              "      pre \"\\x02\"", "    pre \"b\""}));
    ASSERT_EQ(document->Forms->Count(), 1);
}

const TListBoxFormControlObj& FirstSelect(const TSectionList& document)
{
    for (TSection* section : testing::TextSections(document))
        for (TFormControlObj* control : *section->FormControls)
            if (auto* list = dynamic_cast<TListBoxFormControlObj*>(control))
                return *list;
    throw std::runtime_error("no SELECT");
}

TEST(TreeSelect, OptionsTakeTheirTrimmedTextAsValueUnlessTheyHaveOne)
{
    THtmlParser parser;
    auto document =
        ParseDocument(parser, "<select><option value=\"v1\">One<option selected>  Two  </option>x<option>Three</select>z");
    const TListBoxFormControlObj& select = FirstSelect(*document);
    ASSERT_EQ(select.Options.size(), 3u);
    const std::vector<std::tuple<std::string, std::string, bool>> expected = {
        {"One", "v1", false}, {"Two", "Two", true}, {"Three", "Three", false}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(select.Options[i].Text, std::get<0>(expected[i]));
        EXPECT_EQ(select.Options[i].Obj.OptValue, std::get<1>(expected[i]));
        EXPECT_EQ(select.Options[i].Obj.InitSelected, std::get<2>(expected[i]));
    }
    EXPECT_EQ(BodyContent("<select><option>a</select>z"), Lines{"text \"\\x02z\""});
}

TEST(TreeSelect, TheCellTagThatEndsTheOptionsIsTaken)
{
    // The TD after the open options is consumed with them: the next text stays in the SELECT's cell.
    EXPECT_EQ(BodyContent("<table><tr><td><select><option>a<td>b</table>"),
              (Lines{"table", "  row", "    cell valign=2", "      text \"\\x02b\""}));
}

const TTextAreaFormControlObj& FirstTextArea(const TSectionList& document)
{
    for (TSection* section : testing::TextSections(document))
        for (TFormControlObj* control : *section->FormControls)
            if (auto* area = dynamic_cast<TTextAreaFormControlObj*>(control))
                return *area;
    throw std::runtime_error("no TEXTAREA");
}

TEST(TreeTextArea, ContentKeepsTagsAsTextDecodesReferencesAndEndsAtTheEndTag)
{
    struct Case
    {
        const char* Html;
        const char* Text;
    };
    const std::vector<Case> cases = {
        {"<textarea>a <b>x</b>&amp;&nbsp;y\r\nline 2\n</TEXTAREA >z", "a <b>x</b>& y\r\nline 2\r\n"},
        {"<textarea></textareas>a</textarea>", "</textareas>a"},
        {"<textarea>ends  with the document", "ends  with the document"},
    };
    for (const Case& c : cases) {
        THtmlParser parser;
        auto document = ParseDocument(parser, c.Html);
        EXPECT_EQ(FirstTextArea(*document).InitText, c.Text) << c.Html;
    }
    EXPECT_EQ(BodyContent("<textarea>a</textarea>z"), Lines{"text \"\\x02z\""});
}

TEST(TreeMap, AMapJoinsTheDocumentAtItsEndTagAndIsDroppedWithoutIt)
{
    THtmlParser parser;
    auto document = ParseDocument(parser, "<map name=\"nav\"><area shape=rect coords=\"0,0,9,9\" href=\"a.htm\">"
                                          "<area coords=\"1,1,2,2\"></map>x");
    ASSERT_EQ(document->MapList->Count(), 1);
    EXPECT_EQ(document->MapList->Items(0)->MapName, "NAV");
    EXPECT_EQ(document->MapList->Items(0)->AreaCount(), 2);
    EXPECT_EQ(DumpDocument(*document), (Lines{"block default. mb=5", "  text \"x\""}));

    // Without /MAP the third token that is neither AREA nor text ends it; those tags show nothing.
    THtmlParser parser2;
    auto dropped = ParseDocument(parser2, "<map name=m><area coords=\"1,1,2,2\">t<hr><br><i>q");
    EXPECT_EQ(dropped->MapList->Count(), 0);
    EXPECT_EQ(DumpDocument(*dropped), (Lines{"block default. mb=5", "  text \"q\""}));
}

struct ScriptCall
{
    std::string Name, Language, Text;
};

// Gives the document a script event that records each call.
std::function<void(TSectionList&)> RecordScripts(std::vector<ScriptCall>& calls)
{
    return [&calls](TSectionList& document) {
        document.OnScript = [&calls](TSender, const std::string& name, const std::string& language,
                                     const std::string& script) { calls.push_back({name, language, script}); };
    };
}

TEST(TreeScript, TheHandlerGetsTheTextWithCrLfLineEndsAndEveryByte)
{
    struct Case
    {
        std::string Html;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {"<script>a\r\nb\nc</script>", "a\r\nb\r\nc"},
        {std::string("<script>x\0y</script>", 20), std::string("x\0y", 3)},
        {"<script>if (a <b && c) d(\"</p>\");</SCRIPT >", "if (a <b && c) d(\"</p>\");"},
        // Comment marks inside the script are script text.
        {"<script>a<!-- b --></script>", "a<!-- b -->"},
        {"<script>never ends", "never ends"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCall> calls;
        THtmlParser parser;
        ParseDocument(parser, c.Html, RecordScripts(calls));
        ASSERT_EQ(calls.size(), 1u) << c.Html;
        EXPECT_EQ(calls[0].Text, c.Text) << c.Html;
    }
}

TEST(TreeScript, NameAndLanguageReachTheHandlerAndTextFollowsTheScript)
{
    std::vector<ScriptCall> calls;
    THtmlParser parser;
    auto document = ParseDocument(parser, "a<script name=\"s1\" language=\"JavaScript\">x</script>b",
                                  RecordScripts(calls));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Name, "s1");
    EXPECT_EQ(calls[0].Language, "JavaScript");
    EXPECT_EQ(DumpDocument(*document), (Lines{"block default. mb=5", "  text \"ab\""}));
}

TEST(TreeScript, WithoutAHandlerTheScriptShowsNothing)
{
    EXPECT_EQ(BodyContent("a<script>document.write(\"<b>x</b>\")</script>b"), Lines{"text \"ab\""});
}

} // namespace
} // namespace html
