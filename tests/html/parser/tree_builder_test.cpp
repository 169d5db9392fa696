/*
 * Parses short pages and plain text and checks what the parser built, mostly as the lines of a
 * document dump, otherwise through the body block, the style rules, the parser's own results or
 * the events it raised. The Document struct pairs a section list with fixed defaults, so the tests
 * that use it can expect known margins and colours. An owner passed to it supplies linked style
 * sheets, either from memory or by naming a file. Two tests skip the parse and work the stack of
 * style levels directly after InitParser; they must clear the document's BuildState themselves.
 */
#include "html/doc/document_owner.h"
#include "html/doc/section_list.h"
#include "html/layout/block.h"
#include "html/parser/doc_dump.h"
#include "html/parser/parse_error.h"
#include "html/parser/tree_builder.h"
#include "html/style/style_list.h"
#include "platform/core/streams.h"

#include "dump_cases.h"
#include "html/support/sheet_serving.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace html;

namespace {

using namespace html::testing;

// A document with the viewer's defaults, for tests that look at more than the dump.
struct Document
{
    // The owner is handed on as a raw pointer, so the tests declare it before the Document and it
    // outlives it.
    explicit Document(TDocumentOwner* owner = nullptr) : Doc(owner, nullptr)
    {
        // The expected values below depend on these defaults: the closing 5 and 10 show up as a
        // top margin of 5 and side margins of 10 when BODY sets none.
        Doc.SetDefaults("Times New Roman", "Courier New", 12, 0, 0xFF0000, 0x800080, 0xFF0000, 0xFFFFFF, false, true, 1,
                        5, 10);
    }
    // Call this only after a parse. The body is the last item of the document, and the cast is
    // dereferenced unchecked, so that item has to be a TBlock.
    TBlock& Body() const { return *dynamic_cast<TBlock*>(Doc.Items(Doc.Count() - 1)); }

    TSectionList Doc;
};

// Serves style sheets by name through the stream request and records what it was asked.
using SheetOwner = testing_support::SheetServing<TDocumentOwner>;

// The block's name in the dump tells which root is in use: "default" until a BODY tag is accepted,
// "body" after that. Accepting one drops the text collected before it, so "lost" is absent from
// the second dump.
TEST(TreeBuilder, BodyStartsTheDocumentAfresh)
{
    ExpectDumps({
        {"", {"block default. mb=5"}},
        {"lost<body>kept", {"block body. mb=5", "  text \"kept\""}},
        {"<html><head><title>t</title></head><body>a</body></html>", {"block body. mb=5", "  text \"a\""}},
        // A BODY after content is skipped; one while the text is still in its first paragraph starts again.
        {"<body><p>a</p><body>b", {"block body. mb=5", "  block p. mb=14*", "    text \"a\"", "  text \"b\""}},
        {"<body>a<body>b", {"block body. mb=5", "  text \"b\""}},
        {"a<body>b", {"block body. mb=5", "  text \"b\""}},
    });
}

// Margins are held within limits: a width of 500 comes out as 200 and a height of -3 as 0. Colours
// are stored with red in the lowest byte, so #0000ff is expected as 0xFF0000.
TEST(TreeBuilder, BodyAttributesSetTheBodyLevel)
{
    struct Case
    {
        std::string html;
        // marginLeft is compared with the right margin too, because MARGINWIDTH sets both sides.
        int32_t marginLeft, marginTop;
        TColor textColor;
    };
    const std::vector<Case> cases = {
        {"<body>x", 10, 5, 0},
        {"<body marginwidth=500 marginheight=-3>x", 200, 0, 0},
        {"<body marginwidth=20 marginheight=30>x", 20, 30, 0},
        {"<body text=#0000ff>x", 10, 5, 0xFF0000},
        // A style rule for body wins over the attribute.
        {"<style>body {color: #00ff00}</style><body text=#0000ff>x", 10, 5, 0x00FF00},
    };
    for (const Case& c : cases) {
        Document d;
        THtmlParser parser;
        parser.ParseHtmlDocument(c.html, d.Doc);
        TBlock& body = d.Body();
        EXPECT_EQ(body.BoxVariants[piMarginLeft].Int(), c.marginLeft) << c.html;
        EXPECT_EQ(body.BoxVariants[piMarginRight].Int(), c.marginLeft) << c.html;
        EXPECT_EQ(body.BoxVariants[piMarginTop].Int(), c.marginTop) << c.html;
        // Only the low 24 bits are compared, so anything held in the top byte of the colour does
        // not matter here.
        EXPECT_EQ(body.TextColor & 0xFFFFFF, c.textColor) << c.html;
    }
}

// LINK, VLINK and OLINK end up as the colour of the ::link, ::visited and ::hover rules, so
// styling of links goes through the style list and not through the body block.
TEST(TreeBuilder, BodyLinkColoursGoToThePseudoRules)
{
    Document d;
    THtmlParser parser;
    parser.ParseHtmlDocument("<body link=#ff0000 vlink=#00ff00 olink=#0000ff>x", d.Doc);
    auto colorOf = [&](std::string_view key) {
        const TProperties* rule = d.Doc.Styles->RuleOf(key);
        // A missing rule gives -1, which no masked colour can equal, so the check fails cleanly
        // instead of reading through a null pointer.
        return rule ? rule->Values[piColor].Int() & 0xFFFFFF : -1;
    };
    EXPECT_EQ(colorOf("::link"), 0x0000FF);
    EXPECT_EQ(colorOf("::visited"), 0x00FF00);
    EXPECT_EQ(colorOf("::hover"), 0xFF0000);
    EXPECT_TRUE(d.Doc.LinksActive);
}

// A later TITLE replaces an earlier one, even from inside the body. HREF and TARGET of BASE are
// kept apart: the second BASE replaces the address with "c/" but, having no TARGET, leaves "main"
// in place.
TEST(TreeBuilder, TitleAndBaseAreKeptForTheViewer)
{
    struct Case
    {
        std::string html;
        std::string title, base, target;
    };
    const std::vector<Case> cases = {
        {"<title>Forum &amp; more</title>", "Forum & more", "", ""},
        {"<title>first</title><body>x<title>second</title>", "second", "", ""},
        {"<base href=\"http://a/b/\" target=main><base href=c/>", "", "c/", "main"},
    };
    for (const Case& c : cases) {
        Document d;
        THtmlParser parser;
        parser.ParseHtmlDocument(c.html, d.Doc);
        EXPECT_EQ(parser.DocTitle, c.title) << c.html;
        EXPECT_EQ(parser.DocBase, c.base) << c.html;
        EXPECT_EQ(parser.DocBaseTarget, c.target) << c.html;
    }
}

// In the second case neither the text nor the division has been closed when the error comes, yet
// both must appear in the dump.
TEST(TreeBuilder, FailuresKeepTheDocumentBuiltSoFar)
{
    ExpectDumps({
        // The open comment at the end raises a parse error; what came before stays.
        {"<body>kept<!-- never closed", {"block body. mb=5", "  text \"kept\""}},
        {"<body><div>a<!--", {"block body. mb=5", "  block div.", "    text \"a\""}},
        // Frame tags in an ordinary page are passed over and the NOFRAMES content is shown.
        {"<frameset cols=\"*\"><frame src=a.htm></frameset><noframes>shown</noframes>",
         {"block default. mb=5", "  text \"shown\""}},
    });
}

TEST(TreeBuilder, HeadElementsRaiseTheirEvents)
{
    // All three handlers append to this one list, so the comparison also checks the order of
    // events of different kinds.
    std::vector<std::string> seen;
    Document d;
    THtmlParser parser;
    parser.ParseHtmlDocument(
        "<bgsound src=a.wav><bgsound src=b.wav loop=3><bgsound loop=2>"
        "<meta http-equiv=Refresh content=\"5; url=x\"><meta name=author>"
        "<link rel=next href=two.htm rev=prev>",
        d.Doc, nullptr,
        [&](TSender, const std::string& src, int32_t loop, bool terminate) {
            // A BGSOUND without LOOP is reported with 1, and one without SRC raises no event, so
            // three tags give two sounds. No entry ends in "stop", so terminate has to be false
            // for both.
            seen.push_back("sound " + src + " " + std::to_string(loop) + (terminate ? " stop" : ""));
        },
        [&](TSender, const std::string& httpEq, const std::string& name, const std::string& content) {
            seen.push_back("meta " + httpEq + "|" + name + "|" + content);
        },
        [&](TSender, const std::string& rel, const std::string& rev, const std::string& href) {
            seen.push_back("link " + rel + "|" + rev + "|" + href);
        });
    // Attributes that a tag lacks arrive as empty strings, which leaves the gaps between the bars.
    // The link handler gets REL, REV, HREF in that order, whatever their order in the tag.
    EXPECT_EQ(seen, (Lines{"sound a.wav 1", "sound b.wav 3", "meta Refresh||5; url=x", "meta |author|",
                           "link next|prev|two.htm"}));
}

TEST(TreeBuilder, AContentTypeMetaSetsTheCharsetOfWhatFollows)
{
    struct Case
    {
        std::string meta;
        int charset; // of the open level when the handler hears the META
    };
    const std::vector<Case> cases = {
        {"<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">", 204},
        {"<meta http-equiv=content-type content=\"text/html; charset=shift_jis\">", 128},
        // Another META, or a name that is no charset, leaves it.
        {"<meta name=content-type content=\"text/html; charset=windows-1251\">", 1},
        {"<meta http-equiv=content-type content=\"text/html; charset=unknown\">", 1},
    };
    for (const Case& c : cases) {
        Document d;
        THtmlParser parser;
        // Stays -1 if the META event is never raised, so a silent parser fails every case,
        // including those that expect the charset to stay at 1.
        int heard = -1;
        parser.ParseHtmlDocument(c.meta + "x", d.Doc, nullptr, nullptr,
                                 [&](TSender, const std::string&, const std::string&, const std::string&) {
                                     // Read inside the handler, so the new charset must already be
                                     // on the open level when the event fires, not just by the
                                     // time the next text is read.
                                     heard = parser.PropStack.TopLevel().CharSetId;
                                 });
        EXPECT_EQ(heard, c.charset) << c.meta;
    }
}

TEST(TreeBuilder, StyleElementsAndLinkedSheetsStyleThePage)
{
    // One owner serves all the cases, so its list of requests grows across the loop and is checked
    // once at the end.
    SheetOwner owner;
    // The "<" in the comment and the CRLF line ends must not cut the sheet short: the .c rule
    // behind them has to be read for the last paragraph to be centred, and it wins there over the
    // rule for p.
    owner.Sheets["site.css"] = "p {text-align: right}\r\n/* a < in a comment */\n.c {text-align: center}";
    struct Case
    {
        std::string html;
        Lines want;
    };
    const std::vector<Case> cases = {
        {"<style>p {text-align: center}</style><p>x",
         {"block default. mb=5", "  block p. mb=14*", "    text \"x\" align=center"}},
        // A sheet hidden in a comment, and the page reading on right after the end tag.
        {"<style>\r\n<!--\r\np {text-align: center}\r\n-->\r\n</STYLE>y<p>x",
         {"block default. mb=5", "  text \"y\"", "  block p. mb=14*", "    text \"x\" align=center"}},
        {"<link rel=StyleSheet href=site.css><p>x<p class=c>y",
         {"block default. mb=5", "  block p. mb=0*", "    text \"x\" align=right", "  block p.c mb=14*",
          "    text \"y\" align=center"}},
        // A sheet that the request does not give is skipped.
        {"<link rel=stylesheet href=missing.css><p>x", {"block default. mb=5", "  block p. mb=14*", "    text \"x\""}},
    };
    for (const Case& c : cases) {
        Document d(&owner);
        THtmlParser parser;
        parser.ParseHtmlDocument(c.html, d.Doc);
        EXPECT_EQ(DumpDocument(d.Doc), c.want) << c.html;
    }
    // The cases with STYLE elements must ask for nothing, and the missing sheet is requested just
    // once.
    EXPECT_EQ(owner.Requests, (Lines{"site.css", "missing.css"}));
}

// Without a stream request a linked sheet is read as a file, named by the viewer.
class FileOwner : public TDocumentOwner
{
public:
    explicit FileOwner(std::string folder) : folder_(std::move(folder)) {}
    // The name is built without looking at the disk, so absent.css also gets a path, and the
    // parser has to cope with a file that is not there.
    std::string LinkToFileName(const std::string& url) override { return folder_ + "/" + url; }

private:
    std::string folder_;
};

TEST(TreeBuilder, LinkedSheetsWithoutAStreamRequestAreReadAsFiles)
{
    const std::filesystem::path dir = testing_support::FreshTempDir();
    testing_support::WriteFile(dir / "site.css", "p {\n  text-align: right\n}\n");
    FileOwner owner(dir.string());
    const std::vector<DumpCase> cases = {
        {"<link rel=stylesheet href=site.css><p>x",
         {"block default. mb=5", "  block p. mb=14*", "    text \"x\" align=right"}},
        {"<link rel=stylesheet href=absent.css><p>x", {"block default. mb=5", "  block p. mb=14*", "    text \"x\""}},
    };
    for (const DumpCase& c : cases) {
        Document d(&owner);
        THtmlParser parser;
        // Starts empty for each case. If the link event did not come, the prefix check below would
        // fail, so the event is required for the absent file as well.
        std::string linked;
        parser.ParseHtmlDocument(
            c.Html, d.Doc, nullptr, nullptr, nullptr,
            [&](TSender, const std::string&, const std::string&, const std::string& href) { linked = href; });
        EXPECT_EQ(DumpDocument(d.Doc), c.Expected) << c.Html;
        // The handler hears the name of the file that was read.
        EXPECT_EQ(linked.rfind(dir.string(), 0), 0u) << linked;
    }
}

// The nested parse uses another parser and another document and still has to fail, so the guard is
// shared by all parsers and not held per object.
TEST(TreeBuilder, AParseStartedDuringAParseFailsAndTheFirstCompletes)
{
    SheetOwner owner;
    owner.Sheets["a.css"] = "p {text-align: center}";
    THtmlParser parser;
    bool nestedFailed = false;
    // Runs while the first parse is waiting for a.css, which puts the second parse in the middle
    // of the first.
    owner.DuringRequest = [&] {
        Document other;
        try {
            THtmlParser second;
            second.ParseHtmlDocument("<p>nested", other.Doc);
        } catch (const EParseError&) {
            // Set only when EParseError is caught; a nested parse that went through would leave
            // the flag false.
            nestedFailed = true;
        }
    };
    Document d(&owner);
    std::vector<std::string> links;
    parser.ParseHtmlDocument(
        "<link rel=stylesheet href=a.css><p>first", d.Doc, nullptr, nullptr, nullptr,
        [&](TSender, const std::string&, const std::string&, const std::string& href) { links.push_back(href); });
    EXPECT_TRUE(nestedFailed);
    EXPECT_EQ(links, Lines{"a.css"});
    EXPECT_EQ(DumpDocument(d.Doc),
              (Lines{"block default. mb=5", "  block p. mb=14*", "    text \"first\" align=center"}));
    // The guard is released: the next parse runs.
    Document next;
    // Uses the same parser again, so this also shows that a finished parse leaves it ready for
    // another document.
    parser.ParseHtmlDocument("x", next.Doc);
    EXPECT_EQ(DumpDocument(next.Doc), (Lines{"block default. mb=5", "  text \"x\""}));
}

TEST(TreeBuilder, PlainTextIsOneSectionPerLine)
{
    Document d;
    THtmlParser parser;
    const std::string longLine(450, 'x');
    // CRLF, a lone LF and a lone CR each end one line, so the two LFs after "b" give an empty
    // section between them. The tab becomes one blank, tags and references stay as written, and
    // the line of 450 characters is not split.
    parser.ParsePlainTextDocument("a <b>&amp;\r\n\tb\n\n" + longLine + "\r<!-- c", d.Doc);
    EXPECT_EQ(DumpDocument(d.Doc), (Lines{"block default. mb=5", "  pre \"a <b>&amp;\"", "  pre \" b\"", "  pre \"\"",
                                          "  pre \"" + longLine + "\"", "  pre \"<!-- c\""}));
}

// Levels are pushed and popped the way the element routines do it.
TEST(TreeBuilder, PoppingALevelReDerivesTheLevelsAboveIt)
{
    struct Case
    {
        // With "b", "i" the bold level sits at index 1, right above the root, and "i" keeps its
        // bold. With "div", "b", "i" it sits at index 2, so "i" derives again from "div" and loses
        // it.
        std::vector<std::string> tags; // pushed in order; "b" is then popped
        bool topIsBold;                // the top level's weight afterwards
    };
    const std::vector<Case> cases = {
        // Directly on the root: the levels above keep what they derived.
        {{"b", "i"}, true},
        // Higher up: the levels above inherit again, from the level below.
        {{"div", "b", "i"}, false},
        {{"div", "i"}, false}, // no "b" level: nothing changes
    };
    for (const Case& c : cases) {
        Document d;
        THtmlParser parser;
        // Sets up the root level without reading any text, so the test alone decides which levels
        // are pushed.
        parser.InitParser("", d.Doc, nullptr);
        for (const std::string& tag : c.tags)
            parser.PushProperties(tag, {}, {}, {}, {}, nullptr);
        const int before = parser.PropStack.PropStackTop();
        parser.PopPropertiesForTag("b");
        const bool hadB = std::find(c.tags.begin(), c.tags.end(), "b") != c.tags.end();
        EXPECT_EQ(parser.PropStack.PropStackTop(), before - (hadB ? 1 : 0));
        EXPECT_EQ(parser.PropStack.TopLevel().ElementTag, "i");
        const StyleValue& weight = parser.PropStack.TopLevel().Values[piFontWeight];
        // The weight may be held as the keyword or as the number, so either form counts as bold.
        EXPECT_EQ(weight.Is("bold") || weight.Is(700), c.topIsBold) << c.tags.size();
        // The parser is declared after the document and is destroyed first. No parse runs here to
        // end the build, so the link is cleared by hand before that happens.
        d.Doc.BuildState = nullptr;
    }
}

TEST(TreeBuilder, PoppingNeverRemovesTheRootLevel)
{
    Document d;
    THtmlParser parser;
    parser.InitParser("", d.Doc, nullptr);
    // Only the root is on the stack, so both this pop and the one by tag must leave it alone; the
    // count stays 1.
    parser.PopProperties();
    parser.PopPropertiesForTag("");
    EXPECT_EQ(parser.PropStack.Count(), 1);
    d.Doc.BuildState = nullptr;
}

TEST(TreeBuilder, DeepNestingStopsAtTheLimit)
{
    // Start tags past the limit are skipped, and nothing after them is lost.
    for (const std::string tag : {"div", "ul", "blockquote"}) {
        std::string html;
        for (int i = 0; i < 301; ++i)
            html += "<" + tag + ">";
        html += "deep";
        const Lines dump = ParseAndDump(html);
        int blocks = 0;
        // Adds 1 for a matching line. The dot after the tag ends the name, so a longer tag that
        // starts the same way is not counted.
        for (const std::string& line : dump)
            blocks += line.find("block " + tag + ".") != std::string::npos;
        EXPECT_EQ(blocks, MaxBlockNesting) << tag;
        // The body is at indent 0 and the nth nested block at 2 * n blanks, so text inside the
        // deepest allowed block stands at 2 * (MaxBlockNesting + 1).
        EXPECT_EQ(dump.back(), std::string(2 * (MaxBlockNesting + 1), ' ') + "text \"deep\"") << tag;
    }
}

} // namespace
