/*
 * Reads single entries from archives with a missing, altered or very large central directory and
 * checks what the extractor recovers. The archives come from a script, through Generated, or from
 * ZipBuilder, in most tests with bytes cut off or patched afterwards. Extract opens the archive
 * and returns one entry's count and bytes; the tests then ask the same extractor how many entries
 * it listed and, in most cases, whether it was salvaging. Handlers therefore go on the extractor
 * before Extract, and questions about the directory come after it.
 */
#include "platform/core/streams.h"
#include "support/paths.h"
#include "zip/component/zip_extractor.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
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

// Takes the stream's content whatever the count is, so a test can also see that a refused entry
// left no bytes. The text is copied because the memory stream ends with the function.
Extracted Extract(TZipExtractor& z, const fs::path& archive, const std::string& name)
{
    plat::TMemoryStream s;
    z.SetZipName(archive.string());
    Extracted got;
    got.count = z.ExtractToStream(&s, name);
    got.stream = std::string(s.View());
    return got;
}

// The component's generated archives, in a folder of their own.
const fs::path& Generated()
{
    // The static makes the script run once per process, at the first call, and later calls share
    // its archives. The process id keeps test processes running at the same time apart, and
    // remove_all clears what an earlier process with the same id left.
    static const fs::path dir = [] {
        const fs::path d = FreshTempDir().parent_path() / ("unzip-damaged." + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        // ASSERT_EQ cannot be used in a lambda that returns a value, so after a failed script the
        // folder is still returned and the tests go on to fail on its archives.
        EXPECT_EQ(
            Run("python3 '" + (SourceDir() / "tools" / "make_unzip_fixtures.py").string() + "' '" + d.string() + "'"),
            0);
        return d;
    }();
    return dir;
}

} // namespace

// Each entry is first read from the intact pipe.zip, and these bytes are the measure for the
// salvaged ones. An entry that fails its CRC must leave the stream empty; one that was never
// listed must not even cause a CRC report.
TEST(ZipExtractorDamaged, SalvagesEntriesWrittenToAPipeByTheirDescriptors)
{
    struct Case
    {
        const char* archive;
        const char* name;
        int count;   // 1: the same bytes as from the intact archive; 0: nothing written
        int entries; // listed after the salvage
        int badCrcs; // OnBadCRC reports: a listed entry that fails
    };
    const std::vector<Case> cases = {
        {"pipe-damaged.zip", "one.htm", 1, 3, 0},
        {"pipe-damaged.zip", "two.htm", 1, 3, 0}, // more than one output block
        {"pipe-damaged.zip", "three.htm", 1, 3, 0},
        {"pipe-stored.zip", "one.htm", 1, 2, 0},
        {"pipe-stored.zip", "two.htm", 0, 2, 1},   // stored: its end cannot be found
        {"pipe-stored.zip", "three.htm", 0, 2, 0}, // behind it, out of reach
        {"pipe-badcrc.zip", "one.htm", 0, 1, 1},   // the descriptor's CRC does not fit the data
    };
    for (const auto& c : cases) {
        TZipExtractor intact;
        const Extracted whole = Extract(intact, Generated() / "pipe.zip", c.name);
        // Without this a failed reference would compare empty with empty.
        ASSERT_EQ(whole.count, 1) << c.name;
        TZipExtractor z;
        int badCrc = 0;
        z.OnBadCRC = [&](TZipExtractor&, int32_t, int32_t, int) { ++badCrc; };
        const Extracted got = Extract(z, Generated() / c.archive, c.name);
        EXPECT_TRUE(z.Salvaging()) << c.archive;
        EXPECT_EQ(z.EntryCount(), c.entries) << c.archive;
        EXPECT_EQ(got.count, c.count) << c.archive << " " << c.name;
        EXPECT_EQ(got.stream, c.count ? whole.stream : std::string()) << c.archive << " " << c.name;
        EXPECT_EQ(badCrc, c.badCrcs) << c.archive << " " << c.name;
    }
}

TEST(ZipExtractorDamaged, KeepsTheModeTheIncompleteArchiveHandlerChose)
{
    const fs::path dir = FreshTempDir();
    const std::string whole = ZipBuilder().Add("page.htm", "the page").Build();
    // The end record is the last EndCentralSize bytes, so the cut removes it and leaves the
    // entries and their central records whole.
    WriteFile(dir / "noend.zip", whole.substr(0, whole.size() - zip::EndCentralSize));
    TZipExtractor z;
    int asked = 0;
    // The handler answers through the reference. The answer must be stored in IncompleteZipMode,
    // and the question must come just once for the archive.
    z.OnInCompleteZip = [&](TZipExtractor&, TIncompleteZipMode& mode) {
        ++asked;
        mode = izAssumeBad;
    };
    EXPECT_EQ(Extract(z, dir / "noend.zip", "page.htm").stream, "the page");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(z.IncompleteZipMode, izAssumeBad);
}

// The signature before a data descriptor is optional in the ZIP format. The second entry is the
// one read because it lies behind the first one's data and bare descriptor.
TEST(ZipExtractorDamaged, SalvagesDescriptorsWithoutTheirSignature)
{
    const fs::path dir = FreshTempDir();
    ZipBuilder b;
    for (const char* name : {"first.htm", "second.htm"}) {
        BuiltEntry e;
        e.name = name;
        // Starting with the name makes the two contents differ, so a mix-up of the entries would
        // show.
        e.data = std::string(name) + std::string(3000, 'x');
        e.method = zmDeflated;
        e.flags = FlagDataDescriptor;
        e.signedDescriptor = false;
        b.Add(e);
    }
    std::string archive = b.Build();
    // Turns the "P" of the first central record, 0x50, into 0x2F, so the signature no longer
    // matches and the extractor has to salvage.
    archive[archive.find("PK\x01\x02")] ^= 0x7F;
    WriteFile(dir / "bare.zip", archive);
    TZipExtractor z;
    EXPECT_EQ(Extract(z, dir / "bare.zip", "second.htm").stream, "second.htm" + std::string(3000, 'x'));
    EXPECT_EQ(z.EntryCount(), 2);
    EXPECT_TRUE(z.Salvaging());
}

TEST(ZipExtractorDamaged, AnEncryptedEntryWithAnImpossibleSizeIsLeftOut)
{
    struct Case
    {
        uint32_t compressedSize; // as the central record states it
        bool checkFits;          // the encryption header's check byte fits the empty password
    };
    const std::vector<Case> cases = {
        {0x80000000u, false}, // reads as the most negative 32-bit number
        {5, true},            // shorter than the encryption header itself
    };
    for (const auto& c : cases) {
        // With a descriptor the check byte is the high byte of the entry's time.
        BuiltEntry e;
        e.name = "secret.htm";
        e.flags = 0x0001 | FlagDataDescriptor;
        // The cast drops the date and keeps the upper half of the time: 0x3098645C would give
        // 0x64.
        const uint8_t check = static_cast<uint8_t>(e.dosDateTime >> 8);
        uint8_t header[EncryptionHeaderSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0};
        // Tries last bytes until the deciphered check byte fits or fails to fit, as the case
        // wants. In this cipher the last byte is combined by XOR with a value fixed by the bytes
        // before it, so exactly one of the 256 fits. Each try deciphers a copy with a new cipher,
        // since the keys move on with every byte.
        for (int last = 0; last < 256; ++last) {
            uint8_t probe[EncryptionHeaderSize];
            header[11] = static_cast<uint8_t>(last);
            std::copy(header, header + EncryptionHeaderSize, probe);
            if ((TZipCipher().DecipherHeader("", probe) == check) == c.checkFits)
                break;
        }
        e.data = std::string(reinterpret_cast<const char*>(header), EncryptionHeaderSize) + "payload";
        std::string archive = ZipBuilder().Add(e).Build();
        const size_t record = archive.find("PK\x01\x02");
        // The compressed size is at offset 20 of a central record, lowest byte first: 0x80000000
        // becomes 00 00 00 80. The local header keeps its own value.
        for (int k = 0; k < 4; ++k)
            archive[record + 20 + k] = static_cast<char>(c.compressedSize >> (8 * k));
        const fs::path dir = FreshTempDir();
        WriteFile(dir / "secret.zip", archive);

        TZipExtractor z;
        std::vector<TSkipReason> skipped;
        z.OnSkippingFile = [&](TZipExtractor&, TSkipReason reason, const std::string&, int, bool&) {
            skipped.push_back(reason);
        };
        Extracted got;
        EXPECT_NO_THROW(got = Extract(z, dir / "secret.zip", "secret.htm")) << c.compressedSize;
        EXPECT_EQ(got.count, 0) << c.compressedSize;
        EXPECT_EQ(got.stream, "") << c.compressedSize;
        // Both cases end in one skip for the password, including the one whose check byte fits.
        EXPECT_EQ(skipped, std::vector<TSkipReason>{srBadPassword}) << c.compressedSize;
    }
}

TEST(ZipExtractorDamaged, RecordsBeyondTheAnnouncedDirectorySizeAreReadAllTheSame)
{
    ZipBuilder b;
    for (const char* name : {"a.htm", "b.htm", "c.htm"}) {
        BuiltEntry e;
        e.name = name;
        e.data = std::string("page ") + name;
        e.comment = std::string("note ") + name;
        b.Add(e);
    }
    const std::string intact = b.Build();
    const size_t end = intact.size() - EndCentralSize;
    // Offset 12 of the end record holds the directory size.
    const uint32_t size = GetU32(intact.data() + end + 12);
    const uint32_t record = 46 + 5 + 10; // fixed part, name, comment
    // The cuts below rely on records of 61 bytes, 183 in all; another layout from the builder
    // would move them.
    ASSERT_EQ(size, 3 * record);
    // The directory size as the end record states it: none, cutting the first or a later record, past the file.
    for (const uint32_t stated : {0u, 46u, record + 10, 2 * record, size - 1, size, size + 5000}) {
        std::string archive = intact;
        for (int k = 0; k < 4; ++k)
            archive[end + 12 + k] = static_cast<char>(stated >> (8 * k));
        const fs::path dir = FreshTempDir();
        WriteFile(dir / "sized.zip", archive);
        TZipExtractor z;
        // The record of c.htm is the last, so finding it means reading past the smaller sizes.
        EXPECT_EQ(Extract(z, dir / "sized.zip", "c.htm").stream, "page c.htm") << stated;
        ASSERT_EQ(z.EntryCount(), 3) << stated;
        EXPECT_FALSE(z.Salvaging()) << stated;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(z.EntryComment(i), "note " + z.EntryFileName(i)) << stated;
    }
}

TEST(ZipExtractorDamaged, ADirectoryLargerThanOneReadIsReadWhole)
{
    // Records with large extra fields, so that the directory spans several of the blocks it is read in and
    // records cross their ends.
    ZipBuilder b;
    const int count = 9;
    for (int i = 0; i < count; ++i) {
        BuiltEntry e;
        e.name = "dir/page" + std::to_string(i) + ".htm";
        e.data = "page " + std::to_string(i);
        // The sizes run from 20000 to 60000, about 360000 bytes together. The length field has 16
        // bits, so an eleventh record, with 70000, would no longer fit.
        e.extra = std::string(static_cast<size_t>(20000 + 5000 * i), 'x');
        e.comment = "note " + std::to_string(i);
        b.Add(e);
    }
    const fs::path dir = FreshTempDir();
    WriteFile(dir / "wide.zip", b.Build());
    TZipExtractor z;
    // The archive stores the name with "/", but the extractor is asked with a backslash.
    EXPECT_EQ(Extract(z, dir / "wide.zip", "dir\\page8.htm").stream, "page 8");
    ASSERT_EQ(z.EntryCount(), count);
    EXPECT_FALSE(z.Salvaging());
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(z.Entry(i).Directory(), "dir\\");
        EXPECT_EQ(z.EntryFileName(i), "page" + std::to_string(i) + ".htm");
        // From the fourth record on, with 35000, the length would turn negative if it were read as
        // a signed 16-bit number.
        EXPECT_EQ(z.Entry(i).CentralExtraLength, 20000 + 5000 * i);
        EXPECT_EQ(z.EntryComment(i), "note " + std::to_string(i)); // read again where the record began
        // Extracting with the same extractor inside the loop also checks that the following
        // entries can still be read afterwards.
        EXPECT_EQ(Extract(z, dir / "wide.zip", "dir\\page" + std::to_string(i) + ".htm").count, 1);
    }
}
