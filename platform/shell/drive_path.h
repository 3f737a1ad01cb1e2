#pragma once
// A "drive path" names a place on a local file system: it begins with exactly
// one '/'. Network paths ("//host/...") and the plain names of virtual folders
// fail the test. This is the one place the rule is written.
#include <QString>
#include <string_view>

namespace vkz::shell {

bool IsDrivePath(std::string_view path);
bool IsDrivePath(const QString& path);

}  // namespace vkz::shell
