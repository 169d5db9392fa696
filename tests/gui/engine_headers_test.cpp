// The engine builds on the control layer without seeing Qt: the headers it includes name no Qt header.
#include "support/include_names.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::IncludedNames;

TEST(ControlLayer, HeadersForTheEngineIncludeNoQt)
{
    const std::vector<std::string> headers = {
        "platform/core/component.h",    "platform/core/geometry.h",  "platform/core/strings.h",
        "platform/gui/controls.h",      "platform/gui/cursors.h",    "platform/gui/keys.h",
        "platform/gui/panels.h",        "platform/gui/scrollbars.h", "platform/gui/timer.h",
        "platform/gui/form_controls.h", "platform/gui/colors.h",     "platform/gui/font.h",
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
