#pragma once
// What the viewer asks of a parse: the kind of text, and what the parse found besides the sections.
#include <string>

namespace html {

// What a parse found besides the sections: the TITLE, the BASE and the BASE TARGET.
struct TParsedHead
{
    std::string Title, Base, BaseTarget;
};

// Html reports includes, sounds, META elements and links to the viewer's handlers (MetaCallback for META);
// Picture is the one-image page, parsed as HTML without handlers.
enum class TParseKind { Html, PlainText, Picture };

} // namespace html
