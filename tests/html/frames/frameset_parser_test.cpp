/*
 * Drives the frame set reader without a real frame viewer. RecordingViewer implements the parser's
 * callbacks and turns each into a line of text, so a test can compare a whole sequence of calls at
 * once. The helpers wrap a string as an in-memory document, then either ask IsFrameSetDocument for
 * its verdict or run ParseFrameSetDocument and return the log. The later tests cover head
 * elements, Japanese text, the nesting limit, the other kinds of source and a parse started inside
 * another.
 */
#include "html/frames/frame_requests.h"
#include "html/frames/frame_viewer_base.h"
#include "html/parser/frameset_parser.h"
#include "html/parser/parse_error.h"
#include "html/parser/tree_builder.h"
#include "html/support/attributes.h"
#include "platform/core/stringlist.h"
#include "platform/core/streams.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace html;

namespace {

// Writes every callback as one line: the set by its number, the attributes as NAME=value.
class RecordingViewer : public TFrameViewerBase
{
public:
    // The top set exists before any parse, so Top() has something to return and number 0 is taken.
    // Sets made by ParserAddFrameSet count from 1.
    RecordingViewer() { sets_.push_back(std::make_unique<plat::TComponent>()); }
    plat::TComponent* Top() const { return sets_[0].get(); }

    void ParserAddFrame(plat::TComponent* frameSet, TAttributeList* attributes, const std::string& path) override
    {
        Calls.push_back("frame " + Number(frameSet) + Attributes(attributes) + " in " + path);
        // The hook runs after the line is logged and while the parser is still waiting for this
        // callback, which lets a test act in the middle of a parse.
        if (OnFrame)
            OnFrame();
    }
    plat::TComponent* ParserAddFrameSet(plat::TComponent* frameSet) override
    {
        // The set is stored before the line is written, because Number finds only stored sets. The
        // first nested set is logged as "set 0 -> 1".
        sets_.push_back(std::make_unique<plat::TComponent>());
        Calls.push_back("set " + Number(frameSet) + " -> " + Number(sets_.back().get()));
        // The recorder keeps ownership; the parser gets a plain pointer and hands it back in the
        // callbacks for that set.
        return sets_.back().get();
    }
    void ParserFrameSetAttributes(plat::TComponent* frameSet, TAttributeList* attributes) override
    {
        Calls.push_back("attributes " + Number(frameSet) + Attributes(attributes));
    }
    void ParserEndFrameSet(plat::TComponent* frameSet) override { Calls.push_back("end " + Number(frameSet)); }

    std::vector<std::string> Calls;
    std::function<void()> OnFrame;
    // The top set is included, so a document without nested sets gives 1.
    size_t SetCount() const { return sets_.size(); }

private:
    std::string Number(plat::TComponent* set) const
    {
        for (size_t i = 0; i < sets_.size(); ++i)
            if (sets_[i].get() == set)
                return std::to_string(i);
        // A component this recorder did not make shows up as "?" in the log, which fails the
        // comparison instead of passing for a known set.
        return "?";
    }
    static std::string Attributes(TAttributeList* attributes)
    {
        std::string out;
        for (int i = 0; i < attributes->Count(); ++i) {
            const TAttribute& a = *(*attributes)[i];
            // Only these five symbols have names here. A test that expects another attribute by
            // name needs it added, or it is logged as "other".
            const char* name = a.Symbol == SrcSy        ? "SRC"
                               : a.Symbol == NameSy     ? "NAME"
                               : a.Symbol == ColsSy     ? "COLS"
                               : a.Symbol == RowsSy     ? "ROWS"
                               : a.Symbol == NoResizeSy ? "NORESIZE"
                                                        : "other";
            // An attribute without a value still gets its equals sign, hence "NORESIZE=" in the
            // expected lines.
            out += std::string(" ") + name + "=" + a.TextValue;
        }
        return out;
    }

    // Holding the sets by unique_ptr keeps their addresses fixed while the vector grows. Number
    // and the pointers held by the parser depend on that.
    std::vector<std::unique_ptr<plat::TComponent>> sets_;
};

// The result only borrows the bytes of text, so the string must outlive each use of it. NewName is
// the path that ends up in the log as "in doc.htm".
RequestResult Buffer(const std::string& text)
{
    RequestResult r;
    r.Kind = 1;
    r.NewName = "doc.htm";
    r.Buffer = text.data();
    r.BuffSize = static_cast<int>(text.size());
    return r;
}

bool IsFrameSet(const std::string& text)
{
    RecordingViewer viewer;
    return IsFrameSetDocument(Buffer(text), &viewer);
}

std::vector<std::string> Parse(const std::string& text, RecordingViewer& viewer)
{
    ParseFrameSetDocument(viewer, viewer.Top(), Buffer(text), {});
    // This is the viewer's whole log, so a recorder used for a second parse would return the lines
    // of both.
    return viewer.Calls;
}

} // namespace

TEST(FrameSetParser, FramesetBeforeBodyContentMakesAFrameSetDocument)
{
    struct Case
    {
        std::string text;
        bool frameSet;
    };
    // Comments, head elements, scripts, plain text and inline tags may come before the FRAMESET; a
    // body, block, table, image or form tag may not. The "<body>" in the third row is script text
    // and does not count. In the last row the open comment swallows the FRAMESET.
    const std::vector<Case> cases = {
        {"<!-- c --><title>T</title><meta name=a content=b><frameset cols='*,*'><frame src=a></frameset>", true},
        {"<html><head></head><frameset>", true},
        {"<script>document.write('<body>')</script><frameset>", true},
        {"some plain text <b>bold</b> and <a href=x>a link</a><frameset>", true},
        {"<body><frameset>", false},
        {"<p><frameset>", false},
        {"<h1>x</h1><frameset>", false},
        {"<table><frameset>", false},
        {"<img src=x><frameset>", false},
        {"<form><frameset>", false},
        {"<pre>x</pre><frameset>", false},
        {"<title>nothing else</title>", false},
        {"", false},
        {"<!-- an open comment <frameset>", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFrameSet(c.text), c.frameSet) << c.text;
}

TEST(FrameSetParser, CallbacksComeInDocumentOrder)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"<frameset cols='*,*'><frame src=a.htm><frame src=b.htm><frameset rows='50%,*'><frame src=c.htm></frameset>"
         "</frameset>",
         {"attributes 0 COLS=*,*", "frame 0 SRC=a.htm in doc.htm", "frame 0 SRC=b.htm in doc.htm", "set 0 -> 1",
          "attributes 1 ROWS=50%,*", "frame 1 SRC=c.htm in doc.htm", "end 1", "end 0"}},
        // A SCRIPT inside the set leaves the FRAME after it alone.
        {"<frameset><script>var f = '<frame src=no>';</script><frame src=a></frameset>",
         {"attributes 0", "frame 0 SRC=a in doc.htm", "end 0"}},
        // NOFRAMES content is skipped entirely, frames written in it too.
        {"<frameset><noframes><body><frame src=no></noframes><frame src=a name=x noresize></frameset>",
         {"attributes 0", "frame 0 SRC=a NAME=x NORESIZE= in doc.htm", "end 0"}},
        // A second FRAMESET at the top is read into the same set.
        {"<frameset cols=1><frame src=a></frameset><frameset rows=2><frame src=b></frameset>",
         {"attributes 0 COLS=1", "frame 0 SRC=a in doc.htm", "end 0", "attributes 0 ROWS=2",
          "frame 0 SRC=b in doc.htm", "end 0"}},
        // Body content ends the reading; a FRAMESET after it is not read.
        {"<frameset><frame src=a></frameset><body><frameset><frame src=b></frameset>",
         {"attributes 0", "frame 0 SRC=a in doc.htm", "end 0"}},
        // An unclosed set ends with the document; other tags inside are ignored.
        {"<frameset><b>x</b><frame src=a>", {"attributes 0", "frame 0 SRC=a in doc.htm", "end 0"}},
        // A failure in the middle keeps what was read before it.
        {"<frameset><frame src=a> text <!-- never closed <frame src=b>", {"attributes 0", "frame 0 SRC=a in doc.htm"}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case starts both the log and the set numbers afresh.
        RecordingViewer viewer;
        EXPECT_EQ(Parse(c.text, viewer), c.calls) << c.text;
    }
}

TEST(FrameSetParser, HeadElementsReachTheViewerAndMetaNamesTheSet)
{
    RecordingViewer viewer;
    std::vector<std::string> metas;
    const std::string text = "<title>The Title</title><base href='http://x/' target=main>"
                             "<meta http-equiv=refresh content='5; url=n.htm'><frameset><frame src=a></frameset>";
    ParseFrameSetDocument(viewer, viewer.Top(), Buffer(text),
                          [&](plat::TComponent* sender, const std::string& httpEq, const std::string& name,
                              const std::string& content) {
                              metas.push_back((sender == viewer.Top() ? "set:" : "other:") + httpEq + "|" + name +
                                              "|" + content);
                          });
    // The META has no name, so nothing stands between the two bars. The "set:" prefix shows that
    // the sender was the set passed to the parse.
    EXPECT_EQ(metas, std::vector<std::string>{"set:refresh||5; url=n.htm"});
    EXPECT_EQ(viewer.FrameSetHead.Title, "The Title");
    EXPECT_EQ(viewer.FrameSetHead.Base, "http://x/");
    EXPECT_EQ(viewer.FrameSetHead.BaseTarget, "main");
}

TEST(FrameSetParser, IsoJapaneseDocumentIsConvertedBeforeItIsRead)
{
    RecordingViewer viewer;
    // The title in JIS (ESC $ B ... ESC ( B) comes out in Shift-JIS.
    Parse("<title>\x1B$B0!\x1B(B</title><frameset><frame src=a></frameset>", viewer);
    // The characters "0!" between the escapes are the JIS code 0x30 0x21, which is 0x88 0x9F in
    // Shift-JIS. The escapes themselves leave nothing behind.
    EXPECT_EQ(viewer.FrameSetHead.Title, "\x88\x9F");
}

TEST(FrameSetParser, SetsNestedBeyondTheTreeBuildersLimitAreSkipped)
{
    std::string text;
    const int depth = MaxBlockNesting + 40;
    // Each level holds one frame ahead of the next level, so the number of frames logged tells how
    // many levels were read.
    for (int i = 0; i < depth; ++i)
        text += "<frameset><frame src=f" + std::to_string(i) + ">";
    // The closing tags match the opening ones, those of the skipped sets included. If a skipped
    // set's end tag closed a kept set, the top set would end too early.
    for (int i = 0; i < depth; ++i)
        text += "</frameset>";
    RecordingViewer viewer;
    Parse(text + "<frameset><frame src=last></frameset>", viewer);

    // The top set and the nested ones down to the limit; nothing of the deeper ones.
    EXPECT_EQ(viewer.SetCount(), static_cast<size_t>(MaxBlockNesting));
    int frames = 0;
    // rfind with position 0 tests for a prefix, and the bool adds 1 for each match.
    for (const std::string& call : viewer.Calls)
        frames += call.rfind("frame ", 0) == 0;
    // One frame comes from each set that was kept, and one more from the set that follows at the
    // top.
    EXPECT_EQ(frames, MaxBlockNesting + 1);
    EXPECT_EQ(viewer.Calls.back(), "end 0");
    EXPECT_EQ(viewer.Calls[viewer.Calls.size() - 2], "frame 0 SRC=last in doc.htm");
}

TEST(FrameSetParser, EveryKindOfSourceIsRead)
{
    const std::string text = "<frameset>\n<frame src=a>\n</frameset>\n";
    const auto dir = testing_support::FreshTempDir();
    testing_support::WriteFile(dir / "set.htm", text);
    plat::TStringList strings;
    strings.SetText(text);
    plat::TMemoryStream stream;
    // Writing leaves the stream at its end, so a reader that started from the current position
    // would find nothing.
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));

    RequestResult file;
    file.Kind = 0;
    file.NewName = (dir / "set.htm").string();
    RequestResult lines;
    lines.Kind = 2;
    lines.Strings = &strings;
    RequestResult bytes;
    bytes.Kind = 3;
    bytes.Stream = &stream; // read from position 0, wherever it stands
    for (const RequestResult* r : {&file, &lines, &bytes}) {
        RecordingViewer viewer;
        // The same source is read twice, by the check and then by the parse, so the check must not
        // use it up.
        EXPECT_TRUE(IsFrameSetDocument(*r, &viewer)) << int(r->Kind);
        ParseFrameSetDocument(viewer, viewer.Top(), *r, {});
        // The three calls are the attributes, the frame and the end of the top set.
        EXPECT_EQ(viewer.Calls.size(), 3u) << int(r->Kind);
    }

    // A kind without its source gives nothing.
    RecordingViewer viewer;
    RequestResult none;
    // Kind 0 is left out because it names a file, and an unreadable file throws instead of
    // counting as empty.
    for (uint8_t kind : {1, 2, 3}) {
        none.Kind = kind;
        EXPECT_FALSE(IsFrameSetDocument(none, &viewer));
        ParseFrameSetDocument(viewer, viewer.Top(), none, {});
    }
    // Not even the attributes or the end of the top set are reported when there is no source.
    EXPECT_TRUE(viewer.Calls.empty());

    // A file that cannot be read is the caller's failure.
    RequestResult missing;
    missing.NewName = (dir / "missing.htm").string();
    EXPECT_ANY_THROW(IsFrameSetDocument(missing, &viewer));
    EXPECT_ANY_THROW(ParseFrameSetDocument(viewer, viewer.Top(), missing, {}));
}

TEST(FrameSetParser, RefusesToStartWhileAParseRuns)
{
    RecordingViewer viewer;
    bool refused = false;
    viewer.OnFrame = [&] {
        try {
            // The inner call gets its own recorder, so nothing it does can add lines to the log
            // checked below.
            RecordingViewer inner;
            IsFrameSetDocument(Buffer("<frameset>"), &inner);
        } catch (const EParseError&) {
            // Catching the error here keeps it from passing up through the outer parse, which has
            // to go on to the second frame.
            refused = true;
        }
    };
    Parse("<frameset><frame src=a><frame src=b></frameset>", viewer);
    EXPECT_TRUE(refused);
    EXPECT_EQ(viewer.Calls.size(), 4u); // the refusal does not disturb the running parse
    // Once the parse is over, a new one starts.
    EXPECT_TRUE(IsFrameSet("<frameset>"));
}
