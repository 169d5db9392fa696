// The engine builds on the control layer without seeing Qt: the headers it includes name no Qt header.
#include "support/paths.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

TEST(ControlLayer, HeadersForTheEngineIncludeNoQt)
{
    const std::vector<std::string> headers = {
        "platform/core/component.h", "platform/core/geometry.h", "platform/gui/controls.h",
        "platform/gui/cursors.h",    "platform/gui/keys.h",      "platform/gui/panels.h",
        "platform/gui/scrollbars.h", "platform/gui/timer.h",     "platform/gui/form_controls.h",
    };
    const std::regex qtInclude(R"(#\s*include\s*[<"]Q)");
    const std::regex ownInclude(R"(#\s*include\s*"([^"]+)\")");
    for (const std::string& h : headers) {
        const std::string text = testing_support::ReadFile(testing_support::SourceDir() / h);
        ASSERT_FALSE(text.empty()) << h;
        EXPECT_FALSE(std::regex_search(text, qtInclude)) << h;
        // What they include of ours is on the list too.
        for (std::sregex_iterator it(text.begin(), text.end(), ownInclude), end; it != end; ++it)
            EXPECT_NE(std::find(headers.begin(), headers.end(), (*it)[1].str()), headers.end())
                << h << " includes " << (*it)[1];
    }
}
