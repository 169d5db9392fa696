/*
 * Runs one parse with a parser of its own and returns the head values it found. The viewer's
 * handlers are wrapped to fit the parser's callback types, which also carry a sender, and are
 * passed on for the Html kind alone.
 */
#include "html/view/tree_parse.h"

#include "html/parser/tree_builder.h"
#include "platform/core/stringlist.h"

namespace html {

TParsedHead ParseWithTreeBuilder(TSectionList& document, const std::string& text, TParseKind kind,
                                 int32_t defaultFontSize, const TTreeParseHandlers& handlers)
{
    THtmlParser parser;
    // Must precede the parse, which uses these sizes.
    parser.SetFontSizeTables(defaultFontSize);
    switch (kind) {
    case TParseKind::PlainText:
        parser.ParsePlainTextDocument(text, document);
        break;
    case TParseKind::Picture:
        parser.ParseHtmlDocument(text, document);
        break;
    case TParseKind::Html: {
        TSoundType sound;
        // An empty handler leaves the parser's callback empty too; a wrapper around it would look
        // set and throw when called. The wrappers refer to handlers by reference, so they are
        // valid only during this call.
        if (handlers.Sound)
            sound = [&handlers](TSender, const std::string& src, int32_t loop, bool) { handlers.Sound(src, loop); };
        TMetaType meta;
        if (handlers.Meta)
            meta = [&handlers](TSender, const std::string& httpEq, const std::string& name, const std::string& content) {
                handlers.Meta(httpEq, name, content);
            };
        TIncludeType include;
        if (handlers.Include)
            include = [&handlers](TSender, const std::string& command, std::unique_ptr<plat::TStringList> params,
                                  std::string& buffer) { handlers.Include(command, std::move(params), buffer); };
        TLinkType link;
        if (handlers.Link)
            link = [&handlers](TSender, const std::string& rel, const std::string& rev, const std::string& href) {
                handlers.Link(rel, rev, href);
            };
        parser.ParseHtmlDocument(text, document, std::move(include), std::move(sound), std::move(meta),
                                 std::move(link));
        break;
    }
    }
    return {parser.DocTitle, parser.DocBase, parser.DocBaseTarget};
}

} // namespace html
