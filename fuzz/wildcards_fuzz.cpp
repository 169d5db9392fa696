// Matches a pattern against a name, both taken from the input (split at its first NUL byte).
#include "zip/component/wildcards.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string_view pattern = input.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    const int r = zip::WildcardCompare(pattern, text);
    if (r < zip::wcMatch || r > zip::wcMalformedSet)
        __builtin_trap();
    if (zip::WildcardFits(pattern, text) != (r == zip::wcMatch))
        __builtin_trap();
    return 0;
}
