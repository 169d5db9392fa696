#pragma once
// The viewer's default parse: the tree builder fills the document. Kept apart from the viewer's header, whose
// event types share names with the parser's.
#include "html/view/parsed_head.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {
class TStringList;
}

namespace html {

class TSectionList;

struct TTreeParseHandlers
{
    std::function<void(const std::string& src, int loop)> Sound;
    std::function<void(const std::string& httpEq, const std::string& name, const std::string& content)> Meta;
    std::function<void(const std::string& command, std::unique_ptr<plat::TStringList> params, std::string& buffer)>
        Include;
    std::function<void(const std::string& rel, const std::string& rev, const std::string& href)> Link;
};

// Parses text into document with a fresh tree builder whose FONT sizes follow defaultFontSize; the handlers are
// used for Html only.
TParsedHead ParseWithTreeBuilder(TSectionList& document, const std::string& text, TParseKind kind,
                                 int32_t defaultFontSize, const TTreeParseHandlers& handlers);

} // namespace html
