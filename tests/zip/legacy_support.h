#pragma once
// Test support for the legacy decoders: an in-memory run, a minimal reader of the archives' entries and the
// generated fixture folder.
#include "zip/component/decoder_run.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace legacy_test {

// Raised by MemoryRun when an entry writes more than its uncompressed size.
struct TooBig : std::runtime_error
{
    TooBig() : std::runtime_error("bigger than uncompressed") {}
};

class MemoryRun : public zip::DecoderRun
{
public:
    // Without a cap the run takes any amount of output (to see exactly what a decoder writes).
    MemoryRun(std::string compressed, uint32_t size, uint16_t entryFlags, bool cap = true);

    int FetchInputByte(uint8_t& b) override;
    void EmitWindow() override;
    void ReportOutOfMemory(const std::string& text) override { messages.push_back(text); }

    std::string in;
    size_t inPos = 0;
    std::string out;
    bool capped;
    int emits = 0;
    std::vector<std::string> messages;

private:
    std::vector<uint8_t> slideBuffer_, outputBuffer_;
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

// Runs the decoder for the entry's method; returns the bytes written. TooBig passes to the caller.
std::string Decode(MemoryRun& run, int method);
std::string Decode(const Entry& e, bool cap = true);

// The archives written by tools/legacy_zip.py, made once per build tree.
std::filesystem::path GeneratedFixtures();

// Packs codes of the given widths, least significant bit first.
std::string PackBits(const std::vector<std::pair<uint32_t, int>>& codes);

} // namespace legacy_test
