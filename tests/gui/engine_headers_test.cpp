// The engine builds on the platform layer without seeing Qt: the headers it includes, and all that they include in
// turn, name no Qt header.
#include "support/include_names.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

using testing_support::IncludedNames;

namespace {

bool IsOurs(const std::string& name)
{
    return name.find('/') != std::string::npos;
}

// Every header of platform/ that a file under html/ includes.
std::set<std::string> PlatformHeadersOfTheEngine()
{
    std::set<std::string> headers;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testing_support::SourceDir() / "html")) {
        if (!entry.is_regular_file())
            continue;
        for (const std::string& name : IncludedNames(testing_support::ReadFile(entry.path())))
            if (name.rfind("platform/", 0) == 0)
                headers.insert(name);
    }
    return headers;
}

} // namespace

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
            if (IsOurs(name)) {
                EXPECT_NE(std::find(headers.begin(), headers.end(), name), headers.end()) << h << " includes " << name;
            }
        }
    }
}

TEST(ControlLayer, EveryPlatformHeaderTheEngineReachesIncludesNoQt)
{
    std::set<std::string> engine = PlatformHeadersOfTheEngine();
    // The drawing headers the engine is known to use; the scan must find them, and more where it includes more.
    for (const char* h : {"platform/gui/canvas.h", "platform/gui/font.h", "platform/gui/bitmap.h",
                          "platform/gui/region.h", "platform/gui/screen_metrics.h", "platform/gui/palette.h",
                          "platform/gui/dib_bits.h", "platform/gui/printer.h"})
        EXPECT_TRUE(engine.count(h)) << h << " is no longer included by html/";

    std::vector<std::string> open(engine.begin(), engine.end());
    std::set<std::string> seen(engine.begin(), engine.end());
    while (!open.empty()) {
        const std::string h = open.back();
        open.pop_back();
        const std::string text = testing_support::ReadFile(testing_support::SourceDir() / h);
        ASSERT_FALSE(text.empty()) << h;
        for (const std::string& name : IncludedNames(text)) {
            EXPECT_NE(name.front(), 'Q') << h << " includes " << name;
            if (IsOurs(name) && seen.insert(name).second)
                open.push_back(name);
        }
    }
}
