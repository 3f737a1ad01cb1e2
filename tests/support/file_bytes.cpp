/*
 * Reads and writes whole files as raw bytes through standard streams, throwing std::runtime_error
 * with the path when a stream has failed; Exists looks at a name without following a link.
 */
#include "support/file_bytes.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace vkz::test {

void WriteFile(const std::string& path, const std::string& bytes) {
  // Truncating mode replaces any earlier content, so a shorter write leaves no old tail behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  // The error_code overload turns a failing lookup into false rather than an exception.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

}  // namespace vkz::test
