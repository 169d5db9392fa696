#pragma once
// Percent decoding the plain way: find the first "%", decode it, search again from the start. The engine's
// one-pass decoder must agree with it on every input; the fuzzer and the benchmark compare the two.
#include <string>

namespace testing_support {

inline std::string RescanningDecode(std::string s)
{
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    for (;;) {
        const size_t p = s.find('%');
        if (p == std::string::npos || s.size() - p - 1 < 2 || hex(s[p + 1]) < 0 || hex(s[p + 2]) < 0)
            return s;
        s[p] = static_cast<char>(hex(s[p + 1]) * 16 + hex(s[p + 2]));
        s.erase(p + 1, 2);
    }
}

} // namespace testing_support
