#pragma once
// What a document and its parser ask of the viewer that owns them. The viewer implements it; a document made
// without a viewer (tests, a print copy's set-up) gets one that answers with the plain defaults.
#include "html/doc/doc_events.h"
#include "platform/gui/keys.h"

#include <cstdint>
#include <string>

namespace plat {
class TStream;
}

namespace html {

class TDocumentOwner
{
public:
    virtual ~TDocumentOwner() = default;

    // The object that events of the document name as their sender.
    virtual TSender Sender() { return this; }

    // A link as written turned into the name of a file, relative links against the shown document's folder.
    virtual std::string LinkToFileName(const std::string& url) { return url; }

    // The page margins a BODY starts from, in pixels.
    virtual int32_t MarginWidth() const { return 10; }
    virtual int32_t MarginHeight() const { return 5; }
    // A resource that the document links to (a style sheet), asked of the viewer's stream request. False when
    // the viewer has no stream request: the link is then read as a file. The stream, when one is given, stays the
    // viewer's; nullptr means there is nothing to read.
    virtual bool RequestStream(const std::string& /*src*/, plat::TStream*& stream)
    {
        stream = nullptr;
        return false;
    }

    // How far the parse or the layout of the document has come, in percent.
    virtual void ReportViewerProgress(int /*percent*/) {}
    // A key that a form control does not use itself, given to the viewer's own key handling (scrolling).
    virtual void ViewerKeyDown(int& /*key*/, plat::TShiftState /*shift*/) {}
};

// The sender of a document's events: its viewer's, or nullptr for a document without one.
inline TSender SenderOf(TDocumentOwner* viewer)
{
    return viewer ? viewer->Sender() : nullptr;
}

} // namespace html
