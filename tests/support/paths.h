#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

std::filesystem::path SourceDir();
std::filesystem::path SharedDir();
// A fresh, empty folder for the running test, under the build tree.
std::filesystem::path FreshTempDir();
// Runs a shell command (fixture generators, peer tools); returns its exit status.
int Run(const std::string& command);
// Reads a whole file as bytes.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace testing_support
