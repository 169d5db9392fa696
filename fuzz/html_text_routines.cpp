// The engine's small string routines on arbitrary bytes: nothing may crash, and the one-pass percent decoder must
// agree with the plain rescanning loop it replaces.
#include "html/style/colors.h"
#include "html/support/text_routines.h"
#include "html/support/url_routines.h"
#include "tests/support/rescanning_decode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string decoded = input;
    html::DecodePercentEscapes(decoded);
    if (decoded != testing_support::RescanningDecode(input))
        std::abort();

    const size_t cut = input.find('\n');
    const std::string first = input.substr(0, cut);
    const std::string second = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    (void)html::JoinUrl(first, second);
    (void)html::UrlDirectory(input);
    (void)html::IsAbsoluteUrl(input);
    (void)html::UrlToServerPath(first, second);
    html::TColor color = 0;
    (void)html::ParseColor(input, size % 2 == 0, color);
    return 0;
}
