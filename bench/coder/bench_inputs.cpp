/*
 * Builds two benchmark inputs of kInputSize bytes each, one from text-like files and one from
 * binary files, by joining the heads of files found under system folders in sorted order. Each is
 * built on its first use and kept for the rest of the program; building throws when the folders
 * hold too little.
 */
#include "bench_inputs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vkz::bench {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesUnder(const std::vector<std::string>& roots) {
  std::vector<fs::path> files;
  for (const std::string& root : roots) {
    const size_t first = files.size();
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         it != end; it.increment(error)) {
      // A failed step ends the walk of this root only; the files found so far are kept.
      if (error) break;
      if (it->is_regular_file(error) && !it->is_symlink(error)) files.push_back(it->path());
    }
    std::sort(files.begin() + first, files.end());  // the same mix on every run
  }
  return files;
}

std::vector<uint8_t> ReadUpTo(const fs::path& path, size_t limit) {
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  if (error) return {};
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(std::min<uintmax_t>(size, limit));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
  // gcount trims the vector to what was read, so an unopenable file gives an empty vector, which
  // Mix skips.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

bool LooksLikeText(const fs::path& path, const std::vector<uint8_t>& bytes) {
  static const char* const kPacked[] = {".gz", ".bz2", ".xz", ".zst", ".png", ".jpg", ".gif", ".pdf", ".zip"};
  const std::string extension = path.extension().string();
  if (std::find(std::begin(kPacked), std::end(kPacked), extension) != std::end(kPacked)) return false;
  // Text here means a name not in the packed list and no zero byte in the first 4096 bytes.
  const size_t head = std::min<size_t>(bytes.size(), 4096);
  return std::find(bytes.begin(), bytes.begin() + head, 0) == bytes.begin() + head;
}

template <typename Accept>
std::vector<uint8_t> Mix(const std::vector<std::string>& roots, size_t perFile, Accept accept) {
  std::vector<uint8_t> mix;
  mix.reserve(kInputSize);
  for (const fs::path& file : FilesUnder(roots)) {
    std::vector<uint8_t> bytes = ReadUpTo(file, perFile);
    if (bytes.empty() || !accept(file, bytes)) continue;
    // The last file taken is cut short, so the mix ends at exactly kInputSize bytes.
    const size_t take = std::min(bytes.size(), kInputSize - mix.size());
    mix.insert(mix.end(), bytes.begin(), bytes.begin() + take);
    if (mix.size() == kInputSize) return mix;
  }
  // Reached when every file under the roots has been used and the mix is still short.
  throw std::runtime_error("not enough files for a 64 MiB input under " + roots.front());
}

}  // namespace

const std::vector<uint8_t>& TextMix() {
  // Each text file gives at most 16 MiB and each binary file at most 1 MiB.
  static const std::vector<uint8_t> mix = Mix({"/usr/share/doc", "/usr/include"}, size_t{16} << 20, LooksLikeText);
  return mix;
}

const std::vector<uint8_t>& BinaryMix() {
  static const std::vector<uint8_t> mix =
      Mix({"/usr/lib"}, size_t{1} << 20,
          [](const fs::path& path, const std::vector<uint8_t>& bytes) { return !LooksLikeText(path, bytes); });
  return mix;
}

}  // namespace vkz::bench
