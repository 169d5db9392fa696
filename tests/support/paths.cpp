/*
 * Gives tests their folders, shell runs and whole-file reads and writes, with scratch folders kept
 * apart by test name and process id.
 */
#include "support/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testing_support {

std::filesystem::path SourceDir()
{
    return ZEL_SOURCE_DIR;
}
std::filesystem::path LegacyZipDir()
{
    return SourceDir() / "tests" / "fixtures" / "legacy-zip";
}

// A second call in the same test arrives at the same path and empties it, so files from the first
// call are lost.
std::filesystem::path FreshTempDir()
{
    const char* root = std::getenv("ZEL_TEST_TMP");
    std::filesystem::path base = root ? root : ZEL_BINARY_DIR "/test-tmp";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    // Parameterised tests have slashes in their names, which would otherwise nest folders.
    for (char& c : name)
        if (c == '/')
            c = '_';
    auto dir = base / (name + "." + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The current folder belongs to the whole process, so other threads see the change too.
InFolder::InFolder(const std::filesystem::path& dir) : saved_(std::filesystem::current_path())
{
    std::filesystem::current_path(dir);
}

InFolder::~InFolder()
{
    std::filesystem::current_path(saved_);
}

int Run(const std::string& command)
{
    int status = std::system(command.c_str());
    // When the shell itself is ended by a signal there is no exit status, hence -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace testing_support
