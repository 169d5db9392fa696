/*
 * Runs the legacy decoders on bytes in memory and supplies the entries to feed them. ReadEntries
 * cuts the compressed data out of an archive, Decode wraps it in a MemoryRun, and the decoder then
 * pulls its input through ReadInput and leaves its output in out through WriteOutput.
 * GeneratedFixtures provides the folder of generated archives, while PackBits builds streams by
 * hand.
 */
#include "legacy_support.h"

#include "support/paths.h"
#include "zip/component/decoders.h"
#include "zip/component/zip_exceptions.h"

#include <cstring>
#include <functional>
#include <unistd.h>

namespace legacy_test {

using testing_support::ReadFile;

// The run learns its port here and Start does not pass it again, so it serves this object only.
MemoryRun::MemoryRun(std::string compressed, uint32_t entrySize, uint16_t entryFlags, bool cap)
    : in(std::move(compressed)), size(entrySize), flags(entryFlags), capped(cap), run(*this)
{
}

// Rewinds the input and drops earlier output, so one MemoryRun can be decoded repeatedly.
zip::TDecodeRun& MemoryRun::Start(int method)
{
    inPos = 0;
    out.clear();
    run.StartEntry({method, flags, static_cast<int64_t>(in.size()), size});
    return run;
}

void MemoryRun::ReadInput(uint8_t* buffer, int32_t count)
{
    // A read is all or nothing: with 2 bytes left, a request for 3 raises and leaves inPos where
    // it was.
    if (in.size() - inPos < static_cast<size_t>(count))
        throw zip::EFatalUnzipError(zip::unzipmsg::PrematureEnd);
    std::memcpy(buffer, in.data() + inPos, static_cast<size_t>(count));
    inPos += static_cast<size_t>(count);
}

void MemoryRun::WriteOutput(uint8_t* data, int32_t count)
{
    // Checked before appending, so a part that would pass the cap is dropped whole: with size 100
    // and 96 bytes out, a write of 8 leaves 96.
    if (capped && out.size() + static_cast<size_t>(count) > size)
        throw zip::EBiggerThanUncompressed(zip::unzipmsg::BiggerThanUncompressed);
    out.append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
}

namespace {

uint32_t U32(const std::string& s, size_t at)
{
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
uint16_t U16(const std::string& s, size_t at)
{
    uint16_t v;
    std::memcpy(&v, s.data() + at, 2);
    return v;
}

} // namespace

std::vector<Entry> ReadEntries(const std::filesystem::path& archive)
{
    std::string z = ReadFile(archive);
    if (z.size() < 22)
        throw std::runtime_error("no archive: " + archive.string());
    // The end record takes 22 bytes without a comment; a trailing comment moves it forward, hence
    // the search backwards.
    size_t end = z.size() - 22;
    while (end > 0 && U32(z, end) != 0x06054B50)
        --end;
    size_t count = U16(z, end + 10);
    size_t p = U32(z, end + 16);
    std::vector<Entry> entries;
    for (size_t i = 0; i < count; ++i) {
        Entry e;
        e.flags = U16(z, p + 8);
        e.method = U16(z, p + 10);
        e.crc = U32(z, p + 16);
        uint32_t packed = U32(z, p + 20);
        e.size = U32(z, p + 24);
        size_t nameLen = U16(z, p + 28), extraLen = U16(z, p + 30), commentLen = U16(z, p + 32);
        e.name = z.substr(p + 46, nameLen);
        size_t local = U32(z, p + 42);
        // The name and extra lengths come from the local header, whose extra field may differ in
        // length from the directory's.
        size_t data = local + 30 + U16(z, local + 26) + U16(z, local + 28);
        e.data = z.substr(data, packed);
        entries.push_back(e);
        p += 46 + nameLen + extraLen + commentLen;
    }
    return entries;
}

uint32_t Crc32(const std::string& bytes)
{
    static uint32_t table[256] = {};
    // Entry 0 of a filled table is 0 as well, so entry 1 tells whether the table has been made.
    if (table[1] == 0)
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string Decode(MemoryRun& run, int method)
{
    if (!zip::DecodeEntry(run.Start(method), method))
        throw std::runtime_error("no decoder for the method");
    return run.out;
}

std::string Decode(const Entry& e, bool cap)
{
    MemoryRun run(e.data, e.size, e.flags, cap);
    return Decode(run, e.method);
}

std::filesystem::path GeneratedFixtures()
{
    // Keyed by the generator's own bytes, so an edited generator gives fresh fixtures.
    std::filesystem::path script = testing_support::SourceDir() / "tools" / "legacy_zip.py";
    size_t key = std::hash<std::string>{}(ReadFile(script));
    std::filesystem::path dir = std::filesystem::path(ZEL_BINARY_DIR) / ("legacy-fixtures-" + std::to_string(key));
    // The marker is written after the generator has succeeded, so a folder holding it is complete.
    if (std::filesystem::exists(dir / "done"))
        return dir;
    // Test programs run in parallel: build aside, then move into place.
    std::filesystem::path scratch = dir.string() + ".tmp" + std::to_string(::getpid());
    std::filesystem::remove_all(scratch);
    if (testing_support::Run("python3 '" + script.string() + "' '" + scratch.string() + "'") != 0)
        throw std::runtime_error("fixture generator failed");
    testing_support::WriteFile(scratch / "done", "");
    std::error_code ec;
    std::filesystem::rename(scratch, dir, ec);
    // If another process moved its folder in first, that one came from the same script bytes and
    // serves as well; only the scratch copy goes.
    if (ec)
        std::filesystem::remove_all(scratch);
    return dir;
}

std::string PackBits(const std::vector<std::pair<uint32_t, int>>& codes)
{
    std::string out;
    uint64_t acc = 0;
    int n = 0;
    for (auto [value, width] : codes) {
        // Codes {1, 1} and {2, 2} give 1 | 2 << 1 = 5. Widths must stay below 32 for the mask's
        // shift; at most 7 bits wait in acc, so it cannot overflow.
        acc |= static_cast<uint64_t>(value & ((1u << width) - 1)) << n;
        n += width;
        while (n >= 8) {
            out.push_back(static_cast<char>(acc & 0xFF));
            acc >>= 8;
            n -= 8;
        }
    }
    if (n > 0)
        out.push_back(static_cast<char>(acc & 0xFF));
    return out;
}

} // namespace legacy_test
