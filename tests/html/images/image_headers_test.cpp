// The image units reach the decoders, DIBs and palettes through the layer without seeing Qt.
#include "support/include_names.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testing_support::IncludedNames;

TEST(ImageUnits, IncludeNoQtHeader)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::SourceDir() / "html" / "images"))
        files.push_back(entry.path());
    for (const char* h : {"palette.h", "graphic.h", "dib_bits.h", "image_decoders.h", "region_data.h", "cursors.h"})
        files.push_back(testing_support::SourceDir() / "platform" / "gui" / h);
    // Six paths are named above, so more than 12 requires at least seven from the directory. A
    // wrong or nearly empty directory fails here instead of passing with little checked.
    ASSERT_GT(files.size(), 12u);
    for (const auto& file : files) {
        const std::string text = testing_support::ReadFile(file);
        // Empty text has no includes and would pass the loop below without testing anything.
        ASSERT_FALSE(text.empty()) << file;
        for (const std::string& name : IncludedNames(text))
            EXPECT_NE(name.front(), 'Q') << file << " includes " << name;
    }
}
