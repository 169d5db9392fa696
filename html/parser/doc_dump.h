#pragma once
// A built document as short lines of text, so that what the tree builder made reads as a table:
//   block div.note markers mb=14*      a block: tag.class, marker room, its bottom margin (* automatic)
//     text "Hello\x08" fonts=0,5 link@5=a.htm (fonts: the run starts, when more than one) align=center anchor clear=1
//     pre "  x"                         a preformatted line
//     rule / page / table / section     the other kinds
//   name TOP                            the document's named positions, after the sections
// Each nesting level indents by two blanks. Bytes outside printable ASCII are written \xNN, a line end \r.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace html {

class TSectionList;
class THtmlParser;

std::vector<std::string> DumpDocument(const TSectionList& document);
// A fresh document without a viewer, its defaults set, parsed from html by parser. prepare, when given, sees the
// document before the parse (to set its events).
std::unique_ptr<TSectionList> ParseDocument(THtmlParser& parser, std::string_view html,
                                            const std::function<void(TSectionList&)>& prepare = {});
std::vector<std::string> ParseAndDump(THtmlParser& parser, std::string_view html);
std::vector<std::string> ParseAndDump(std::string_view html);

} // namespace html
