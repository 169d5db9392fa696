/*
 * Runs a shell command through a pipe and returns its output whole or cut at line feeds; a pipe
 * that cannot be opened gives an empty result.
 */
#include "support/capture.h"

#include <cstdio>

namespace testing_support {

std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::vector<std::string> CaptureLines(const std::string& command)
{
    const std::string all = Capture(command);
    std::vector<std::string> lines;
    // A closing line feed adds no empty line, but a blank line between two others is kept as an
    // empty string.
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace testing_support
