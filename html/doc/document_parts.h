#pragma once
// Calls the document root makes into parts of the engine that are built apart from it: the text sections' shared
// cache, and the list of image draws that a paint defers until its text is down. Each part installs its calls when
// it is linked in; while a part's calls are missing, the document leaves that part out (no draw is deferred).
#include "html/support/owned.h"

#include <functional>
#include <memory>

namespace plat {
class TCanvas;
} // namespace plat

namespace html {

class TDrawList;

struct TDocumentParts
{
    // Text sections: the one-entry cache of fitted character counts that every section shares must not answer for
    // a new document's text.
    std::function<void()> ForgetFitCount;

    // The deferred image draws.
    std::function<Owned<TDrawList>()> MakeDrawList;
    std::function<void(TDrawList& list)> ClearDrawList;
    std::function<void(TDrawList& list, plat::TCanvas& canvas)> DrawDeferred;
};

// The calls installed so far; a part fills in its own.
TDocumentParts& DocumentParts();

} // namespace html
