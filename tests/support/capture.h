#pragma once
#include <string>
#include <vector>

namespace testing_support {

// Standard output of a shell command (peer tools such as zipinfo and unzip -p).
std::string Capture(const std::string& command);
// The same split into lines, without their line ends.
std::vector<std::string> CaptureLines(const std::string& command);

} // namespace testing_support
