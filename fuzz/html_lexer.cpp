// The lexer over arbitrary bytes: it must end, raise nothing but its own parse error, keep text runs short and
// give every character an index inside the document text. The first byte picks the modes.
#include "html/doc/document_state.h"
#include "html/doc/id_names.h"
#include "html/parser/lexer.h"
#include "html/parser/parse_error.h"
#include "html/parser/token_dump.h"
#include "html/style/style_props.h"
#include "platform/core/stringlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t modes = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    html::TDocState doc;
    doc.ProgressBase = 75;
    doc.IDNameList = html::MakeOwned<html::TIDNameList>(nullptr);
    html::TPropStack stack;
    auto level = std::make_unique<html::TProperties>();
    static const int pages[] = {1252, 932, 1251, 936};
    level->CodePageId = pages[(modes >> 4) & 3];
    stack.Add(std::move(level));

    html::THtmlLexer lexer;
    lexer.Document = &doc;
    lexer.PropStack = &stack;
    lexer.InPre = modes & 1;
    lexer.InScript = modes & 2;
    size_t included = 0;
    if (modes & 4)
        lexer.OnInclude = [&](html::TSender, const std::string& command, std::unique_ptr<plat::TStringList>,
                              std::string& buffer) {
            buffer = command;
            included += buffer.size();
        };
    lexer.OnProgress = [](html::TSender, int percent) {
        if (percent < 0 || percent > 75)
            std::abort();
    };
    lexer.Start(text);
    const auto docSize = static_cast<int32_t>(lexer.DocumentText().size());
    try {
        lexer.NextChar();
        for (size_t n = 0;; ++n) {
            // Every token consumes at least one byte of the document or of an include buffer.
            if (n > text.size() + included + 2)
                std::abort();
            lexer.NextToken();
            if (lexer.CurrentSymbol == html::EofSy)
                break;
            const html::TokenObj& token = *lexer.Token;
            if (token.Count > html::MaxTextRun)
                std::abort();
            for (int i = 0; i < token.Count; ++i)
                if (token.Indices[i] < -1 || token.Indices[i] >= docSize)
                    std::abort();
            html::TAttribute* charset = nullptr;
            std::uint8_t cs = 0;
            if ((modes & 8) && lexer.Attributes->FindSymbol(html::CharSetSy, charset))
                lexer.CharsetFromName(charset->TextValue, cs);
            (void)html::DumpToken(lexer);
        }
    } catch (const html::EParseError&) {
    }
    if (lexer.DocumentText().size() != static_cast<size_t>(docSize))
        std::abort();
    return 0;
}
