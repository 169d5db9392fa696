// The engine builds on the control layer without seeing Qt: the headers it includes name no Qt header.
#include "support/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// The names in the #include lines of a source text ("QWidget" from <QWidget>, a path from "...").
std::vector<std::string> IncludedNames(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line[hash] != '#' || line.find("include", hash) == std::string::npos)
            continue;
        const size_t open = line.find_first_of("<\"", hash);
        const size_t close = open == std::string::npos ? open : line.find_first_of(">\"", open + 1);
        if (close != std::string::npos)
            names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

} // namespace

TEST(ControlLayer, HeadersForTheEngineIncludeNoQt)
{
    const std::vector<std::string> headers = {
        "platform/core/component.h",    "platform/core/geometry.h",  "platform/core/strings.h",
        "platform/gui/controls.h",      "platform/gui/cursors.h",    "platform/gui/keys.h",
        "platform/gui/panels.h",        "platform/gui/scrollbars.h", "platform/gui/timer.h",
        "platform/gui/form_controls.h", "platform/gui/colors.h",
    };
    for (const std::string& h : headers) {
        const std::string text = testing_support::ReadFile(testing_support::SourceDir() / h);
        ASSERT_FALSE(text.empty()) << h;
        for (const std::string& name : IncludedNames(text)) {
            EXPECT_NE(name.front(), 'Q') << h << " includes " << name;
            // What they include of ours is on the list too.
            if (name.find('/') != std::string::npos) {
                EXPECT_NE(std::find(headers.begin(), headers.end(), name), headers.end()) << h << " includes " << name;
            }
        }
    }
}
