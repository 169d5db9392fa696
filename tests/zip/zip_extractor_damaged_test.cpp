#include "platform/core/streams.h"
#include "support/paths.h"
#include "zip/component/zip_extractor.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace testing_support;
using namespace zip;
namespace fs = std::filesystem;

namespace {

struct Extracted
{
    int count = -1;
    std::string stream;
};

Extracted Extract(TZipExtractor& z, const fs::path& archive, const std::string& name)
{
    plat::TMemoryStream s;
    z.SetZipName(archive.string());
    Extracted got;
    got.count = z.ExtractToStream(&s, name);
    got.stream = std::string(s.View());
    return got;
}

} // namespace

TEST(ZipExtractorDamaged, KeepsTheModeTheIncompleteArchiveHandlerChose)
{
    const fs::path dir = FreshTempDir();
    const std::string whole = ZipBuilder().Add("page.htm", "the page").Build();
    WriteFile(dir / "noend.zip", whole.substr(0, whole.size() - zip::EndCentralSize));
    TZipExtractor z;
    int asked = 0;
    z.OnInCompleteZip = [&](TZipExtractor&, TIncompleteZipMode& mode) {
        ++asked;
        mode = izAssumeBad;
    };
    EXPECT_EQ(Extract(z, dir / "noend.zip", "page.htm").stream, "the page");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(z.IncompleteZipMode, izAssumeBad);
}
