#pragma once
// Test support for the legacy decoders: an in-memory run, a minimal reader of the archives' entries and the
// generated fixture folder.
#include "zip/component/decode_run.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace legacy_test {

// An entry's compressed bytes in memory and what the decoder writes. With a cap, output beyond the entry's size
// raises EBiggerThanUncompressed as the extractor's output does; without, a decoder's whole output is kept, to
// see exactly where it stops.
class MemoryRun : private zip::TDecodePort
{
public:
    MemoryRun(std::string compressed, uint32_t size, uint16_t entryFlags, bool cap = true);

    // Prepares the run for the entry; Decode calls it.
    zip::TDecodeRun& Start(int method);

    std::string in;
    size_t inPos = 0;
    std::string out;
    uint32_t size;
    uint16_t flags;
    bool capped;
    zip::TDecodeRun run;

private:
    void ReadInput(uint8_t* buffer, int32_t count) override;
    void WriteOutput(uint8_t* data, int32_t count) override;
};

struct Entry
{
    std::string name;
    int method = 0;
    uint16_t flags = 0;
    uint32_t crc = 0;
    uint32_t size = 0;
    std::string data; // compressed
};

// Entries of an archive, read from its central directory.
std::vector<Entry> ReadEntries(const std::filesystem::path& archive);

uint32_t Crc32(const std::string& bytes);

// Runs the decoder for the entry's method through the method dispatch; returns the bytes written.
std::string Decode(MemoryRun& run, int method);
std::string Decode(const Entry& e, bool cap = true);

// The archives written by tools/legacy_zip.py, made once per build tree.
std::filesystem::path GeneratedFixtures();

// Packs codes of the given widths, least significant bit first.
std::string PackBits(const std::vector<std::pair<uint32_t, int>>& codes);

} // namespace legacy_test
