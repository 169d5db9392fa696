// The frame-set reader: the head of a frame-set document and its FRAMESET elements, read with the tree builder's
// lexer and parser state but without a document.
#include "html/parser/frameset_parser.h"

#include "html/frames/frame_requests.h"
#include "html/frames/frame_viewer_base.h"
#include "html/parser/parse_guard.h"
#include "html/parser/tree_builder.h"
#include "platform/core/stringlist.h"
#include "platform/core/streams.h"

#include <memory>

namespace html {

namespace {

// What ends the search for a FRAMESET: the document has body content.
constexpr SymbolSet BodyContent{BodySy,    PSy,       HeadingSy,    HRSy,  OLSy,   ULSy,     DirSy, MenuSy,
                                DLSy,      AddressSy, BlockQuoteSy, PreSy, ImageSy, TableSy, FormSy};

std::string LinesOf(plat::TMemoryStream& bytes)
{
    plat::TStringList lines;
    lines.SetText(std::string_view(static_cast<const char*>(bytes.Memory()), static_cast<size_t>(bytes.Size())));
    return lines.Text();
}

// The document's text by its kind; false when the kind names no source. A file or stream that cannot be read
// fails here, outside the reading's own catch.
bool SourceText(const RequestResult& source, std::string& text)
{
    switch (source.Kind) {
    case 0: {
        plat::TMemoryStream bytes;
        bytes.LoadFromFile(source.NewName);
        text = LinesOf(bytes);
        return true;
    }
    case 1:
        if (!source.Buffer)
            return false;
        text.assign(source.Buffer, static_cast<size_t>(source.BuffSize > 0 ? source.BuffSize : 0));
        return true;
    case 2:
        if (!source.Strings)
            return false;
        text = source.Strings->Text();
        return true;
    case 3: {
        if (!source.Stream)
            return false;
        plat::TMemoryStream bytes;
        bytes.CopyFrom(*source.Stream, 0);
        text = LinesOf(bytes);
        return true;
    }
    default:
        return false;
    }
}

// One reading of a frame-set document: the parser's state over the text, with no document, no include, sound or
// script handler; the attribute list and the text are given up at the end in any case.
class TFrameSetReader
{
public:
    TFrameSetReader(std::string text, TFrameViewerBase* viewer)
    {
        p_.ParsedDocument = nullptr;
        p_.Owner = nullptr;
        p_.CallingObject = static_cast<plat::TComponent*>(viewer);
        THtmlLexer& lexer = p_.Lexer;
        lexer.OnInclude = nullptr;
        lexer.OnProgress = nullptr;
        lexer.Document = nullptr;
        lexer.PropStack = &p_.PropStack;
        lexer.CallingObject = p_.CallingObject;
        lexer.Start(std::move(text), skStrings);
        p_.DocTitle.clear();
        p_.DocBase.clear();
        p_.DocBaseTarget.clear();
        p_.ListLevel = 0;
    }
    ~TFrameSetReader()
    {
        p_.PropStack.FreeItems();
        p_.Lexer.Attributes->FreeItems();
        p_.Lexer.Start(std::string());
    }
    TFrameSetReader(const TFrameSetReader&) = delete;
    TFrameSetReader& operator=(const TFrameSetReader&) = delete;

    bool FrameSetScan();
    void FrameSetHeadScan(TFrameViewerBase& viewer, plat::TComponent* frameSet, const std::string& name,
                          const TFrameSetMetaEvent& onMeta);

private:
    void StartReading()
    {
        p_.PropStack.FreeItems();
        p_.PropStack.Add(std::make_unique<TProperties>());
        p_.Lexer.NextChar();
        p_.Lexer.NextToken();
    }
    void ParseFrameSetElement(TFrameViewerBase& viewer, plat::TComponent* frameSet, const std::string& name,
                              int depth);
    // Passes over a FRAMESET element with everything in it; its end tag stays current.
    void SkipFrameSetElement();
    void SkipNoFrames();
    void SkipScript() { p_.ParseScript({}); }
    void PublishHead(TFrameViewerBase& viewer) const
    {
        viewer.FrameSetHead = {p_.DocTitle, p_.DocBase, p_.DocBaseTarget};
    }

    THtmlParser p_;
};

bool TFrameSetReader::FrameSetScan()
{
    StartReading();
    THtmlLexer& lexer = p_.Lexer;
    while (lexer.CurrentSymbol != EofSy) {
        const THtmlSymbol sy = lexer.CurrentSymbol;
        if (sy == FrameSetSy)
            return true;
        if (BodyContent.Contains(sy))
            return false;
        if (sy == ScriptSy)
            SkipScript();
        lexer.NextToken();
    }
    return false;
}

void TFrameSetReader::FrameSetHeadScan(TFrameViewerBase& viewer, plat::TComponent* frameSet,
                                       const std::string& name, const TFrameSetMetaEvent& onMeta)
{
    StartReading();
    if (onMeta)
        p_.OnMeta = [&onMeta](TSender sender, const std::string& httpEq, const std::string& metaName,
                              const std::string& content) {
            onMeta(static_cast<plat::TComponent*>(sender), httpEq, metaName, content);
        };
    THtmlLexer& lexer = p_.Lexer;
    // The head elements count wherever they stand before the body; every FRAMESET at this level fills the
    // same set.
    while (lexer.CurrentSymbol != EofSy && !BodyContent.Contains(lexer.CurrentSymbol)) {
        switch (lexer.CurrentSymbol) {
        case TitleSy:
            p_.ParseTitle();
            break;
        case BaseSy:
            p_.ParseBase();
            break;
        case BgSoundSy:
            p_.ParseBgSound();
            break;
        case MetaSy:
            // The set is the sender; a charset is the META handler's to apply.
            p_.ParseMeta(frameSet);
            break;
        case FrameSetSy:
            ParseFrameSetElement(viewer, frameSet, name, 1);
            break;
        case NoFramesSy:
            SkipNoFrames();
            lexer.NextToken();
            break;
        case ScriptSy:
            SkipScript();
            lexer.NextToken();
            break;
        default:
            lexer.NextToken();
        }
    }
    PublishHead(viewer);
}

void TFrameSetReader::ParseFrameSetElement(TFrameViewerBase& viewer, plat::TComponent* frameSet,
                                           const std::string& name, int depth)
{
    THtmlLexer& lexer = p_.Lexer;
    viewer.ParserFrameSetAttributes(frameSet, lexer.Attributes.get());
    lexer.NextToken();
    while (lexer.CurrentSymbol != FrameSetEndSy && lexer.CurrentSymbol != EofSy) {
        switch (lexer.CurrentSymbol) {
        case FrameSetSy:
            // As deep as the tree builder goes and no deeper: each level is a control inside the one above.
            if (depth >= MaxBlockNesting)
                SkipFrameSetElement();
            else
                ParseFrameSetElement(viewer, viewer.ParserAddFrameSet(frameSet), name, depth + 1);
            break;
        case FrameSy:
            // A frame's source is read against the BASE found so far.
            PublishHead(viewer);
            viewer.ParserAddFrame(frameSet, lexer.Attributes.get(), name);
            break;
        case NoFramesSy:
            SkipNoFrames();
            break;
        case ScriptSy:
            SkipScript();
            break;
        default:
            break;
        }
        // Also consumes the end tag of a nested set.
        lexer.NextToken();
    }
    PublishHead(viewer);
    viewer.ParserEndFrameSet(frameSet);
}

void TFrameSetReader::SkipFrameSetElement()
{
    THtmlLexer& lexer = p_.Lexer;
    int open = 1;
    while (true) {
        lexer.NextToken();
        const THtmlSymbol sy = lexer.CurrentSymbol;
        if (sy == EofSy)
            return;
        if (sy == FrameSetSy)
            ++open;
        else if (sy == FrameSetEndSy && --open == 0)
            return;
    }
}

void TFrameSetReader::SkipNoFrames()
{
    THtmlLexer& lexer = p_.Lexer;
    while (lexer.CurrentSymbol != NoFramesEndSy && lexer.CurrentSymbol != EofSy)
        lexer.NextToken();
}

} // namespace

bool IsFrameSetDocument(const RequestResult& source, TFrameViewerBase* viewer)
{
    const TParseGuard guard;
    std::string text;
    if (!SourceText(source, text))
        return false;
    TFrameSetReader reader(std::move(text), viewer);
    try {
        return reader.FrameSetScan();
    } catch (...) {
        return false;
    }
}

void ParseFrameSetDocument(TFrameViewerBase& viewer, plat::TComponent* frameSet, const RequestResult& source,
                           const TFrameSetMetaEvent& onMeta)
{
    const TParseGuard guard;
    std::string text;
    if (!SourceText(source, text))
        return;
    // A document in ISO-2022-JP is read as Shift-JIS: the lexer converts it as it starts.
    TFrameSetReader reader(std::move(text), &viewer);
    try {
        reader.FrameSetHeadScan(viewer, frameSet, source.NewName, onMeta);
    } catch (...) {
        // What was added so far stays.
    }
}

} // namespace html
