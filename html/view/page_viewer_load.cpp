// The viewer's loads: a file (HTML, plain text or one picture) or text from memory, parsed into the document,
// adopted and shown.
#include "html/view/page_viewer.h"

#include "html/doc/section_list.h"
#include "html/support/text_routines.h"
#include "html/view/paint_panel.h"
#include "html/view/tree_parse.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/stringlist.h"
#include "platform/core/streams.h"
#include "platform/core/strings.h"
#include "platform/gui/cursors.h"
#include "platform/gui/scrollbars.h"

#include <exception>
#include <utility>

namespace html {

namespace {

// Only the events the host has set get a handler; Meta is set in each case because it goes to the
// viewer's own MetaCallback. The lambdas hold the viewer by reference, so they must not outlive
// this call.
TParsedHead TreeBuilderParse(TPageViewer& viewer, const std::string& text, TParseKind kind)
{
    TTreeParseHandlers handlers;
    if (viewer.OnSoundRequest)
        handlers.Sound = [&viewer](const std::string& src, int loop) {
            // The last argument tells a play request (false) from the stop request that StopSound
            // sends (true, with an empty source).
            viewer.OnSoundRequest(&viewer, src, loop, false);
        };
    handlers.Meta = [&viewer](const std::string& httpEq, const std::string& name, const std::string& content) {
        viewer.MetaCallback(&viewer, httpEq, name, content);
    };
    if (viewer.OnInclude)
        handlers.Include = [&viewer](const std::string& command, std::unique_ptr<plat::TStringList> params,
                                     std::string& buffer) {
            viewer.OnInclude(&viewer, command, std::move(params), buffer);
        };
    if (viewer.OnLink)
        handlers.Link = [&viewer](const std::string& rel, const std::string& rev, const std::string& href) {
            viewer.OnLink(&viewer, rel, rev, href);
        };
    return ParseWithTreeBuilder(viewer.Document(), text, kind, viewer.DefFontSize, handlers);
}

TDocumentParser& Parser()
{
    // Built on first use and shared by all viewers. It is handed out by reference so that
    // SetDocumentParser replaces the same object that Parse calls.
    static TDocumentParser parser = TreeBuilderParse;
    return parser;
}

} // namespace

// Returns the parser that was in place, so a caller can put it back later. An empty one is
// accepted: Parse then yields a blank head.
TDocumentParser SetDocumentParser(TDocumentParser parser)
{
    return std::exchange(Parser(), std::move(parser));
}

void TPageViewer::StopSound()
{
    if (OnSoundRequest)
        OnSoundRequest(this, "", 0, true);
}

void TPageViewer::Parse(TParseKind kind)
{
    // With no parser set, the head is reset, so the title and base of the previous document do not
    // carry over.
    parsed_ = Parser() ? Parser()(*this, DocumentText, kind) : TParsedHead{};
}

void TPageViewer::AdoptParsedDocument()
{
    TitleText = parsed_.Title;
    // A page that names no base of its own falls back to OuterBase. This must be set before links
    // are resolved, since LinkToFileName reads BasePath.
    BasePath = parsed_.Base.empty() ? OuterBase : parsed_.Base;
    DefaultTarget = parsed_.BaseTarget;
    TFlagScope inLayout(InLayout);
    sectionList_->LoadPageBackground();
    LayoutDocument();
}

// Replaces the document without touching the history, which LoadFile handles. The kind is 0 for
// HTML, 1 for plain text and 2 for a picture.
void TPageViewer::LoadDiskDocument(const std::string& name, uint8_t kind)
{
    // The hourglass for the whole load; the cursor shown before comes back also when the load fails.
    plat::TScreenCursorScope hourglass(plat::crHourGlass);
    // The file name is everything before the first "#", the destination everything after it.
    std::string fileName = name, destination;
    // "a.htm#x#y" gives the file "a.htm" and the destination "x#y".
    if (const size_t hash = name.find('#'); hash != std::string::npos) {
        fileName = name.substr(0, hash);
        destination = name.substr(hash + 1);
    }
    // Cleared first, so a delay left from the previous document cannot raise OnMetaRefresh at the
    // end.
    RefreshDelay = 0;

    plat::TWinControl::THold hold(*this);
    {
        TBusyScope busy(*this);
        // Checked before PrepareNewDocument, so a missing file leaves ShownFile and the document
        // on show as they were.
        if (!plat::FileExists(fileName))
            throw plat::EInOutError("Can't locate file: " + fileName, 2);
        sectionList_->ProgressBase = 75;
        ProgressStarted();
        PrepareNewDocument();
        CaretIndex = 0;
        SelAnchor = -1;
        const std::string oldFile = ShownFile;
        // Set before the parse and layout, because relative links without a base are resolved
        // against this file's folder.
        ShownFile = plat::ExpandFileName(fileName);
        DocKind = kind;

        // Whatever the document holds is shown, also when reading or a handler failed.
        std::exception_ptr failure;
        try {
            if (kind == 2) {
                // The page of one picture is parsed without handlers and not kept as the document text.
                DocumentText = "<img src=\"" + MarkupEscaped(fileName) + "\">";
                Parse(TParseKind::Picture);
                DocumentText.clear();
            } else {
                plat::TFileStream file(fileName, plat::fmOpenRead | plat::fmShareDenyWrite);
                DocumentText.assign(static_cast<size_t>(file.Size()), '\0');
                // An empty file skips the read and is parsed as empty text.
                if (!DocumentText.empty())
                    file.ReadBuffer(DocumentText.data(), static_cast<int64_t>(DocumentText.size()));
                if (OnParseBegin)
                    OnParseBegin(this, DocumentText);
                // Stopped before the parse, since the parse itself may request the new page's
                // sound. Plain text and pictures leave a playing sound alone.
                if (kind == 0)
                    StopSound();
                Parse(kind == 1 ? TParseKind::PlainText : TParseKind::Html);
                if (OnParseEnd)
                    OnParseEnd(this);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        AdoptParsedDocument();
        // Needs the adopted base: each link is turned into a full name before it is looked up
        // among the visited ones.
        FlagVisitedLinks();
        // A destination found sets the view; else another file starts at the top, and the same one again keeps
        // both scroll positions.
        if (!(!destination.empty() && JumpToAnchor(destination)) && ShownFile != oldFile) {
            // Going from "a.htm" to "b.htm#none" ends here when "none" is not found: the jump
            // fails and the file names differ.
            MoveTopTo(0);
            SetHorzPos(0);
        }
        paintPanel_->Invalidate();
        // Rethrown only once the view is complete; this skips OnMetaRefresh below and the history
        // step in LoadFile.
        if (failure)
            std::rethrow_exception(failure);
    }
    // Raised after the busy scope has closed, so the handler can start another load.
    if (RefreshDelay > 0 && OnMetaRefresh)
        OnMetaRefresh(this, RefreshDelay, RefreshURL);
}

// A call made while a load is running, or with an empty name, is dropped without an error.
void TPageViewer::LoadFile(const std::string& name, uint8_t kind)
{
    if (Busy || name.empty())
        return;
    // Name, title, position, kind and form values are taken now because the load replaces them.
    const std::string oldFile = ShownFile, oldTitle = TitleText;
    const int64_t oldPos = ReadingPos();
    const uint8_t oldKind = DocKind;
    std::unique_ptr<TFormData> formState = SaveFormState();
    LoadDiskDocument(name, kind);
    // Loading the same file again as the same kind adds no entry; showing it as plain text after
    // HTML does.
    if (ShownFile != oldFile || DocKind != oldKind)
        PushHistory(oldFile, oldTitle, oldPos, std::move(formState), oldKind);
}

void TPageViewer::LoadHtmlFile(const std::string& name)
{
    LoadFile(name, 0);
}

void TPageViewer::LoadPlainTextFile(const std::string& name)
{
    LoadFile(name, 1);
}

void TPageViewer::LoadPictureFile(const std::string& name)
{
    LoadFile(name, 2);
}

// Runs fill inside the guarded part, so its failure is treated like a parse failure. With
// soundFirst the sound stops before fill, otherwise after OnParseBegin; both come before the
// parse.
void TPageViewer::LoadFromMemory(const std::function<void()>& fill, bool soundFirst)
{
    if (Busy)
        return;
    RefreshDelay = 0;
    plat::TWinControl::THold hold(*this);
    {
        TBusyScope busy(*this);
        sectionList_->ProgressBase = 75;
        ProgressStarted();
        PrepareNewDocument();
        CaretIndex = 0;
        SelAnchor = -1;
        // A failure still shows what was built, as a failed file load does, and then goes on to the caller.
        std::exception_ptr failure;
        try {
            if (soundFirst)
                StopSound();
            fill();
            if (OnParseBegin)
                OnParseBegin(this, DocumentText);
            if (!soundFirst)
                StopSound();
            Parse(TParseKind::Html);
            if (OnParseEnd)
                OnParseEnd(this);
        } catch (...) {
            failure = std::current_exception();
        }
        AdoptParsedDocument();
        MoveTopTo(0);
        SetHorzPos(0);
        paintPanel_->Invalidate();
        // A document from memory has no file name. PushHistory therefore ignores it, and a later
        // file load does not overwrite the current entry with it.
        ShownFile.clear();
        if (failure)
            std::rethrow_exception(failure);
    }
    if (RefreshDelay > 0 && OnMetaRefresh)
        OnMetaRefresh(this, RefreshDelay, RefreshURL);
}

void TPageViewer::LoadStringList(const plat::TStrings& strings)
{
    // Capturing by reference works because fill runs before LoadFromMemory returns.
    LoadFromMemory([&] { DocumentText = strings.Text(); }, false);
}

void TPageViewer::LoadCharBuffer(const char* buffer, int length)
{
    // A negative length counts as 0. The length alone sets the end, so zero bytes inside the
    // buffer are kept.
    LoadFromMemory([&] { DocumentText.assign(buffer, static_cast<size_t>(std::max(0, length))); }, true);
}

void TPageViewer::LoadSourceStream(plat::TStream& stream)
{
    LoadFromMemory(
        [&] {
            // Copied whole from position 0, wherever the stream stands.
            plat::TMemoryStream copy;
            copy.CopyFrom(stream, 0);
            DocumentText.assign(copy.Memory(), static_cast<size_t>(copy.Size()));
        },
        true);
}

} // namespace html
