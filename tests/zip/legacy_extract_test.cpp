// The legacy methods end to end: archives through TZipExtractor::ExtractToStream.
#include "legacy_support.h"

#include "platform/core/hooks.h"
#include "platform/core/streams.h"
#include "support/paths.h"
#include "zip/component/zip_extractor.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace legacy_test;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

struct Result
{
    int count;
    std::string stream;
    int badCrcs;
};

// Each call uses a new extractor, so the CRC count belongs to this one entry. The bytes are copied
// out of the stream before it goes away.
Result Extract(const fs::path& archive, const std::string& name)
{
    zip::TZipExtractor z;
    int badCrcs = 0;
    z.OnBadCRC = [&](zip::TZipExtractor&, int32_t, int32_t, int) { ++badCrcs; };
    plat::TMemoryStream s;
    z.SetZipName(archive.string());
    int n = z.ExtractToStream(&s, name);
    return {n, std::string(s.View()), badCrcs};
}

// Copies the bytes as they lie, so the zip's little-endian fields read correctly on a
// little-endian host. The caller must keep at + 2 within s.
uint16_t U16(const std::string& s, size_t at)
{
    uint16_t v;
    std::memcpy(&v, s.data() + at, 2);
    return v;
}

} // namespace

TEST(LegacyExtract, RealArchivesExtractToTheirContent)
{
    auto legacy = LegacyZipDir();
    const fs::path clam = "/usr/share/clamav-testfiles";
    struct Case
    {
        fs::path archive;
        const char* name;
        fs::path expected;
    };
    for (const Case& c : std::vector<Case>{{legacy / "shrink.zip", "first.txt", legacy / "first.txt"},
                                           {legacy / "reduce.zip", "first.txt", legacy / "first.txt"},
                                           {legacy / "implode.zip", "first.txt", legacy / "first.txt"},
                                           {clam / "clam.impl.zip", "clam.exe", clam / "clam.exe"}}) {
        Result r = Extract(c.archive, c.name);
        EXPECT_EQ(r.count, 1) << c.archive;
        EXPECT_EQ(r.badCrcs, 0) << c.archive;
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole files.
        EXPECT_TRUE(r.stream == ReadFile(c.expected)) << c.archive;
    }
}

TEST(LegacyExtract, GeneratedArchivesExtractEveryEntry)
{
    auto dir = GeneratedFixtures();
    for (const auto& file : fs::directory_iterator(dir)) {
        if (file.path().extension() != ".zip")
            continue;
        for (const Entry& e : ReadEntries(file.path())) {
            Result r = Extract(file.path(), e.name);
            SCOPED_TRACE(file.path().filename().string() + " " + e.name);
            EXPECT_EQ(r.count, 1);
            EXPECT_EQ(r.badCrcs, 0);
            // The expected bytes lie beside the archive under its stem and the entry name: entry
            // a.txt of x.zip is compared with x.a.txt.
            EXPECT_TRUE(r.stream == ReadFile(dir / (file.path().stem().string() + "." + e.name)));
        }
    }
}

TEST(LegacyExtract, CorruptedEntriesFailTheirCrcCheck)
{
    // One archive per method and variant, its data damaged in place; the run goes on and counts nothing.
    auto dir = GeneratedFixtures();
    auto out = FreshTempDir();
    plat::HookRecorder hooks;
    for (const char* archive :
         {"shrink_often.zip", "reduce1.zip", "reduce3.zip", "implode_4k.zip", "implode_8k_lit.zip"})
        for (int variant = 0; variant < 2; ++variant) {
            std::string z = ReadFile(dir / archive);
            // A local header has 30 fixed bytes, with the name length at 26 and the extra length
            // at 28, so a 9-byte name without extra field puts the data at 39. This relies on the
            // first directory entry having its header at offset 0.
            size_t data = 30 + U16(z, 26) + U16(z, 28);
            Entry first = ReadEntries(dir / archive).at(0);
            // Variant 0 changes one byte a third of the way in; variant 1 overwrites half the data
            // from the middle on, offsets 50 to 99 of 101 bytes. Both stay inside the data, so the
            // headers and the stored CRC remain intact.
            if (variant == 0)
                z[data + first.data.size() / 3] ^= 0x5A;
            else
                std::memset(z.data() + data + first.data.size() / 2, 0xFF, first.data.size() / 2);
            fs::path bad = out / (std::to_string(variant) + archive);
            WriteFile(bad, z);
            Result r = Extract(bad, first.name);
            EXPECT_EQ(r.count, 0) << archive << " " << variant;
            EXPECT_EQ(r.badCrcs, 1) << archive << " " << variant;
            // Damaged codes may yield fewer bytes than declared, but not more.
            EXPECT_LE(r.stream.size(), first.size) << archive << " " << variant;
        }
    EXPECT_TRUE(hooks.boxes.empty());
}
