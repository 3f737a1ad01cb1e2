#pragma once
// Whole files in and out; a file that cannot be written or read throws, so
// the test fails where the trouble is.
#include <string>

namespace vkz::test {

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// Whether anything, a dangling link included, has that name.
bool Exists(const std::string& path);

}  // namespace vkz::test
