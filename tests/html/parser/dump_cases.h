#pragma once
// Tables of small pages with the document dumps they should give.
#include "html/parser/doc_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace html::testing {

using Lines = std::vector<std::string>;

struct DumpCase
{
    std::string Html;
    Lines Expected;
};

// The dump of html below the body block, without the body's indent.
inline Lines BodyContent(std::string_view html)
{
    const Lines lines = ParseAndDump(html);
    Lines content;
    for (size_t i = 1; i < lines.size(); ++i)
        content.push_back(lines[i].rfind("  ", 0) == 0 ? lines[i].substr(2) : lines[i]);
    return content;
}

// Each case's Expected is the whole dump.
inline void ExpectDumps(const std::vector<DumpCase>& cases)
{
    for (const DumpCase& c : cases)
        EXPECT_EQ(ParseAndDump(c.Html), c.Expected) << c.Html;
}

// Each case's Expected is the content of the body block (BodyContent).
inline void ExpectBodyDumps(const std::vector<DumpCase>& cases)
{
    for (const DumpCase& c : cases)
        EXPECT_EQ(BodyContent(c.Html), c.Expected) << c.Html;
}

} // namespace html::testing
