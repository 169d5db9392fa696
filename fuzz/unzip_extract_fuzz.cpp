// Extracts arbitrary bytes, written as an archive file, into a scratch folder with the procedural reader.
#include "zip/procedural/unzip.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One archive and one target folder per process, removed when the process ends.
    static const struct Scratch
    {
        std::string root = "/tmp/zelmorin-fuzz-unzip." + std::to_string(::getpid());
        std::string zip = root + "/in.zip";
        std::string target = root + "/out";
        Scratch() { std::filesystem::create_directories(root); }
        ~Scratch()
        {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        }
    } scratch;
    if (FILE* f = std::fopen(scratch.zip.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch.target, ec);
    int reports = 0;
    const zip::TReportHandler count = [&](int64_t, const zip::TEntryReport& r) {
        if (r.Name[zip::MaxZipName] != '\0')
            __builtin_trap();
        ++reports;
    };
    const int result = zip::UnzipMatchingWith(scratch.zip, scratch.target, "*.*", count, {});
    // Nothing may be left busy or installed, and nothing may appear beside the target folder.
    if (zip::UnzipState().ExtractBusy || zip::UnzipState().ReportHandler)
        __builtin_trap();
    for (const auto& e : std::filesystem::directory_iterator(scratch.root))
        if (e.path() != scratch.zip && e.path() != scratch.target)
            __builtin_trap();
    (void)result;
    (void)reports;
    return 0;
}
