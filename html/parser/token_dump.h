#pragma once
// The lexer's tokens as short lines of text, so that expected lexer output reads as a table:
//   text and single characters   70 "a b" @0-2        (indices as a range, or listed when they jump)
//   tags                         15 h3 @0 ALIGN="center"/0   (name or /name, HeadingLevel, TagIndex, attributes)
//   end of document              71
// Bytes outside printable ASCII are written \xNN, a line end \r.
#include "html/parser/lexer.h"

#include <string>
#include <string_view>
#include <vector>

namespace html {

// Appends bytes as the dumps write them: a line end \r, a backslash and bytes outside printable ASCII \xNN.
void AppendEscaped(std::string& out, std::string_view bytes);

// The token the lexer holds now.
std::string DumpToken(THtmlLexer& lexer);
// Tokens from the lexer's current position up to the end of the document (not listed); at most maxTokens.
std::vector<std::string> DumpTokens(THtmlLexer& lexer, int maxTokens = 100000);
// A fresh lexer over text, primed with its first character.
std::vector<std::string> DumpTokens(std::string_view text);

} // namespace html
