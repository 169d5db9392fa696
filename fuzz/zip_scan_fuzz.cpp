// Lists and probes arbitrary bytes written as an archive file.
#include "app/forum/forum_copies.h"
#include "zip/procedural/zip_scan.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One file per process, removed when the process ends.
    static const struct Scratch
    {
        // The process id keeps fuzzing processes that run side by side from overwriting each
        // other's input.
        std::string path = "/tmp/zelmorin-fuzz-scan." + std::to_string(::getpid()) + ".zip";
        ~Scratch() { std::remove(path.c_str()); }
    } scratch;
    const std::string& path = scratch.path;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        // Closing flushes the buffered bytes; the calls below get only the path and must find the
        // whole input on disk.
        std::fclose(f);
    } else {
        return 0;
    }
    zip::TZipScanRec rec;
    // The walk ends at the first result other than uzrOk. A name without a zero at index
    // MaxZipName traps, which the fuzzer reports as a crash.
    for (int r = zip::ZipScanFirst(path, rec); r == zip::uzrOk; r = zip::ZipScanNext(rec))
        if (rec.EntryName[zip::MaxZipName] != '\0')
            __builtin_trap();
    zip::ZipScanClose(rec);
    int32_t offset = 0;
    zip::ProbeZipFile(path, &offset);
    int lo = 0, hi = 0;
    app::ScanPostArchive(lo, hi, path);
    return 0;
}
