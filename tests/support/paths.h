#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

std::filesystem::path SourceDir();
// The archives written by an old DOS zip program, with the text they hold (see its README).
std::filesystem::path LegacyZipDir();
// A fresh, empty folder for the running test, under the build tree.
std::filesystem::path FreshTempDir();
// Makes dir the current folder for its lifetime, for code that names files relative to the start folder.
class InFolder
{
public:
    explicit InFolder(const std::filesystem::path& dir);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path saved_;
};

// Runs a shell command (fixture generators, peer tools); returns its exit status.
int Run(const std::string& command);
// Reads a whole file as bytes.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace testing_support
