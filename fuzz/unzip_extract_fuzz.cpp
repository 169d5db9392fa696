// Opens arbitrary bytes as an archive with the unzip component and extracts every entry into a stream; the same
// bytes also go through inflate as a raw deflate stream. Nothing may crash or read or write out of bounds.
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "zip/component/memory_inflate.h"
#include "zip/component/zip_extractor.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const struct Scratch
    {
        std::string path = "/tmp/zelmorin-fuzz-unzip." + std::to_string(::getpid()) + ".zip";
        ~Scratch() { std::remove(path.c_str()); }
    } scratch;
    if (FILE* f = std::fopen(scratch.path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else
        return 0;

    {
        zip::TZipExtractor z;
        z.DoProcessMessages = false;
        // The last byte picks the mode, so salvage gets its share of inputs.
        z.IncompleteZipMode = static_cast<zip::TIncompleteZipMode>(size ? data[size - 1] % 3 : 0);
        z.Password = "x";
        plat::TMemoryStream out;
        try {
            z.SetZipName(scratch.path);
            z.ExtractToStream(&out, "*");
        } catch (const plat::Exception&) {
        }
    }

    std::string inflated;
    zip::InflateBytes(std::string_view(reinterpret_cast<const char*>(data), size), inflated, 1 << 20);
    return 0;
}
