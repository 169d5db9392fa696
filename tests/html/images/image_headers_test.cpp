// The image units reach the decoders, DIBs and palettes through the layer without seeing Qt.
#include "support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> IncludedNames(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#include", 0) != 0)
            continue;
        const size_t open = line.find_first_of("<\"");
        const size_t close = open == std::string::npos ? open : line.find_first_of(">\"", open + 1);
        if (close != std::string::npos)
            names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

} // namespace

TEST(ImageUnits, IncludeNoQtHeader)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::SourceDir() / "html" / "images"))
        files.push_back(entry.path());
    for (const char* h : {"palette.h", "graphic.h", "dib_bits.h", "image_decoders.h", "region_data.h", "cursors.h"})
        files.push_back(testing_support::SourceDir() / "platform" / "gui" / h);
    ASSERT_GT(files.size(), 12u);
    for (const auto& file : files) {
        const std::string text = testing_support::ReadFile(file);
        ASSERT_FALSE(text.empty()) << file;
        for (const std::string& name : IncludedNames(text))
            EXPECT_NE(name.front(), 'Q') << file << " includes " << name;
    }
}
