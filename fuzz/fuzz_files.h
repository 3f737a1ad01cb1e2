#pragma once
// Files of the extraction fuzz targets: one private scratch folder per
// process, and whole files read back for comparison.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace vkz::fuzz {

// Made on first use, in memory when the system offers one, and removed when
// the fuzzer exits normally. Never destroyed, so that it is still there when
// the exit handler removes it.
inline const std::filesystem::path& ScratchFolder(const char* prefix) {
  namespace fs = std::filesystem;
  static const fs::path* const root = [prefix] {
    std::error_code ignored;
    const fs::path base = fs::is_directory("/dev/shm", ignored) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "%s: cannot make a scratch folder under %s\n", prefix, base.c_str());
      std::abort();
    }
    return new fs::path(pattern);
  }();
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      fs::remove_all(*root, ignored);
                                    }) == 0;
  (void)removedAtExit;
  return *root;
}

inline std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vkz::fuzz
