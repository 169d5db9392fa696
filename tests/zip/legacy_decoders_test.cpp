// The legacy decoders on real and generated archives, on corrupted copies of them and on crafted bad data.
#include "legacy_support.h"

#include "support/paths.h"

#include <gtest/gtest.h>

#include <set>

using namespace legacy_test;
using testing_support::ReadFile;
using testing_support::LegacyZipDir;

namespace {

const std::filesystem::path kClamDir = "/usr/share/clamav-testfiles";

struct RealCase
{
    std::filesystem::path archive;
    int method;
    uint16_t flags;
    std::filesystem::path expected;
};

std::vector<RealCase> RealCases()
{
    auto legacy = LegacyZipDir();
    return {
        {legacy / "shrink.zip", 1, 0, legacy / "first.txt"},
        {legacy / "reduce.zip", 5, 0, legacy / "first.txt"},
        {legacy / "implode.zip", 6, 6, legacy / "first.txt"},
        {kClamDir / "clam.impl.zip", 6, 0, kClamDir / "clam.exe"},
    };
}

} // namespace

TEST(LegacyDecoders, RealArchivesDecodeToTheirContent)
{
    for (const auto& c : RealCases()) {
        SCOPED_TRACE(c.archive.string());
        auto entries = ReadEntries(c.archive);
        ASSERT_EQ(entries.size(), 1u);
        const Entry& e = entries[0];
        EXPECT_EQ(e.method, c.method);
        EXPECT_EQ(e.flags & 6, c.flags);
        std::string expected = ReadFile(c.expected);
        std::string got = Decode(e);
        EXPECT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
        EXPECT_EQ(Crc32(got), e.crc);
    }
}

TEST(LegacyDecoders, GeneratedArchivesDecodeToTheirContent)
{
    // Every archive the generator writes: shrink with widening and partial clears, reduce with factors 1 to 4,
    // implode with both dictionaries with and without a literal tree.
    auto dir = GeneratedFixtures();
    std::set<int> methods;
    int archives = 0;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        if (file.path().extension() != ".zip")
            continue;
        ++archives;
        for (const Entry& e : ReadEntries(file.path())) {
            SCOPED_TRACE(file.path().filename().string() + " " + e.name);
            std::string expected = ReadFile(dir / (file.path().stem().string() + "." + e.name));
            // Uncapped: unshrink has no size to stop at and must end with its data, padding bits unused.
            std::string got = Decode(e, false);
            EXPECT_EQ(got.size(), expected.size());
            EXPECT_TRUE(got == expected);
            EXPECT_EQ(Crc32(got), e.crc);
            methods.insert(e.method * 8 + (e.method == 6 ? e.flags & 6 : 0));
        }
    }
    EXPECT_EQ(archives, 14);
    EXPECT_EQ(methods.size(), 9u); // 1, 2 to 5, and 6 with four flag combinations
}

TEST(LegacyDecoders, PeerToolsAcceptTheGeneratedArchives)
{
    // An independent check of the encoders: Info-ZIP and 7-Zip test what they can decode (neither reduces).
    auto dir = GeneratedFixtures();
    int checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        std::string name = file.path().filename().string();
        if (file.path().extension() != ".zip" || name.rfind("reduce", 0) == 0)
            continue;
        std::string path = "'" + file.path().string() + "'";
        EXPECT_EQ(testing_support::Run("unzip -tqq " + path), 0) << name;
        EXPECT_EQ(testing_support::Run("7zz t -bd " + path + " > /dev/null"), 0) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}
