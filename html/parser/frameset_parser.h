#pragma once
// The frame-set reader: tells whether a document is a frame set and builds its tree of frames through the frame
// viewer's four callbacks. It runs on the tree builder's parser state, so it refuses to start while a parse
// runs (EParseError), and nothing it calls may start one.
#include <functional>
#include <string>

namespace plat {
class TComponent;
}

namespace html {

class TFrameViewerBase;
struct RequestResult;

// A META of the frame-set document, with the set being read as Sender.
using TFrameSetMetaEvent = std::function<void(plat::TComponent* Sender, const std::string& HttpEq,
                                              const std::string& Name, const std::string& Content)>;

// The document is source: the file NewName (Kind 0, read with CR LF line ends), the buffer (1), the strings (2)
// or the stream from position 0 (3). A failure to get the text (a file that cannot be read) passes to the caller;
// every failure while reading the tags is caught.

// True when a FRAMESET tag comes before any body content.
bool IsFrameSetDocument(const RequestResult& source, TFrameViewerBase* viewer);
// Builds the frames of the document's FRAMESETs into frameSet through the viewer's callbacks; NewName is handed to
// ParserAddFrame as the base of the frames' sources. A failure while reading keeps the frames added so far.
void ParseFrameSetDocument(TFrameViewerBase& viewer, plat::TComponent* frameSet, const RequestResult& source,
                           const TFrameSetMetaEvent& onMeta);

} // namespace html
