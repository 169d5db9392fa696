/*
 * Turns lexer tokens into single lines of text. The overload that takes text starts a lexer, reads
 * its first character and passes it to the loop, which advances token by token and has DumpToken
 * describe each one. DumpToken never advances the lexer, so it shows what the last NextToken left
 * there.
 */
#include "html/parser/token_dump.h"

#include <cstdio>

namespace html {

void AppendEscaped(std::string& out, std::string_view bytes)
{
    for (char c : bytes) {
        // A signed char above 127 would be negative and print as FFFFFFE9; the unsigned copy of
        // the same byte gives \xE9.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\r') {
            out += "\\r";
        } else if (b < 32 || b >= 127 || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
}

namespace {

void AppendIndices(std::string& out, const TokenObj& token)
{
    if (token.Count == 0)
        return;
    bool consecutive = true;
    for (int i = 1; i < token.Count; ++i)
        consecutive = consecutive && token.Indices[i] == token.Indices[i - 1] + 1;
    out += " @" + std::to_string(token.Indices[0]);
    // Indices 4, 5, 6 give " @4-6", a lone 4 gives " @4", and 4, 5, 9 are listed as " @4,5,9".
    if (consecutive) {
        if (token.Count > 1)
            out += "-" + std::to_string(token.Indices[token.Count - 1]);
        return;
    }
    for (int i = 1; i < token.Count; ++i)
        out += "," + std::to_string(token.Indices[i]);
}

std::string_view AttributeName(THtmlSymbol symbol)
{
    for (const AttributeRow& row : AttributeNameTable)
        if (row.Symbol == symbol)
            return row.Name;
    return "?";
}

bool IsTagSymbol(THtmlSymbol sy)
{
    return sy != TextSy && sy != OtherCharSy && sy != EofSy;
}

} // namespace

std::string DumpToken(THtmlLexer& lexer)
{
    const THtmlSymbol sy = lexer.CurrentSymbol;
    std::string out = std::to_string(static_cast<int>(sy));
    if (sy == EofSy)
        return out;
    if (!IsTagSymbol(sy)) {
        out += " \"";
        AppendEscaped(out, std::string_view(lexer.Token->Chars.data(), static_cast<size_t>(lexer.Token->Count)));
        out += '"';
        AppendIndices(out, *lexer.Token);
        return out;
    }
    std::string name = TagNameOfSymbol(sy);
    // A symbol with no start tag name is looked up as an end tag, whose name gets the slash.
    if (name.empty() && !TagNameOfEndSymbol(sy).empty())
        name = "/" + TagNameOfEndSymbol(sy);
    if (!name.empty())
        out += " " + name;
    // No space goes before the level, so that it completes the heading's name.
    if (lexer.HeadingLevel != 0)
        out += std::to_string(lexer.HeadingLevel);
    out += " @" + std::to_string(lexer.TagIndex);
    const TAttributeList& attrs = *lexer.Attributes;
    for (int i = 0; i < attrs.Count(); ++i) {
        const TAttribute& a = *attrs[i];
        out += " ";
        out += AttributeName(a.Symbol);
        out += "=\"";
        AppendEscaped(out, a.TextValue);
        out += "\"/" + std::to_string(a.NumValue);
    }
    return out;
}

std::vector<std::string> DumpTokens(THtmlLexer& lexer, int maxTokens)
{
    std::vector<std::string> lines;
    for (int n = 0; n < maxTokens; ++n) {
        // Advancing comes first, so a token the lexer already holds on entry is not listed. A
        // maxTokens of 0 reads nothing.
        lexer.NextToken();
        if (lexer.CurrentSymbol == EofSy)
            break;
        lines.push_back(DumpToken(lexer));
    }
    return lines;
}

std::vector<std::string> DumpTokens(std::string_view text)
{
    THtmlLexer lexer;
    lexer.Start(std::string(text));
    lexer.NextChar();
    return DumpTokens(lexer);
}

} // namespace html
