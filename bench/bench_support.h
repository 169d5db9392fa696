#pragma once
#include <filesystem>
#include <string>

namespace bench_support {

// A start folder written by tools/make_forum.py with these arguments, made once under the system's temporary
// folder and reused by later runs; empty when the tool fails.
std::filesystem::path ForumCopy(int posts, int seed = 2004);

// Runs a shell command; returns its exit status.
int Run(const std::string& command);

} // namespace bench_support
