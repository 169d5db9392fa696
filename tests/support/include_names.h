#pragma once
// The names in the #include lines of a source text ("QWidget" from <QWidget>, a path from "..."), for the tests
// that check which headers a layer sees.
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::string> IncludedNames(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line[hash] != '#' || line.find("include", hash) == std::string::npos)
            continue;
        const size_t open = line.find_first_of("<\"", hash);
        const size_t close = open == std::string::npos ? open : line.find_first_of(">\"", open + 1);
        if (close != std::string::npos)
            names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

} // namespace testing_support
