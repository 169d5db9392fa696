#pragma once
#include <filesystem>

namespace testing_support {

// A start folder written by tools/make_forum.py with these arguments. It is made once per build and shared by
// every test that asks for the same arguments, so tests must not change it: copy what a test damages.
std::filesystem::path ForumCopy(int posts = 39999, int seed = 2004);

} // namespace testing_support
