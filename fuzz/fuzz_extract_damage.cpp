// Archives of up to a few hundred kilobytes, packed by the compression run
// from files an input describes, then damaged as the input says and unpacked
// by the extraction run into a scratch folder. They are long enough for the
// decoder's several chains, and valid up to the damage, so the run gets past
// the header checks and into the payload.
//
//   - An undamaged archive unpacks to exactly the packed files.
//   - A damaged one either unpacks with every stored file at its stored size
//     and the decoded bytes counted as the stored count table says, or is
//     refused with a VkzError that leaves none of its files and no temporary
//     file in the target folder, where a file of a stored name stays as it was.
//   - Either way nothing is written beside the target folder and the archive
//     is left as it was.
//
// Input (missing bytes read as 0):
//   byte 0       bit 0: the target folder already holds a file of the first
//                stored name; bit 1: the decoder's portable loops, not BMI2;
//                bits 2-3: workers of both runs - 1
//   byte 1       number of files, 1 + (byte mod 12)
//   per file     3 bytes size (capped so that all stay within kMaxInput),
//                1 byte how its bytes are drawn, 1 byte seed
//   then         up to 8 kinds of damage of 4 bytes each: a kind and a 24-bit
//                place (see Damage)
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "archive/format.h"
#include "archive/run_state.h"
#include "archive/total_size.h"
#include "archive/vector_processing_list.h"
#include "core/errors.h"
#include "core/fast_bits.h"
#include "core/huffman.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_input.h"
#include "platform/files/posix_file_system.h"
#include "support/quiet_display.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
using Folder = std::map<std::string, Bytes>;

constexpr size_t kMaxInput = 320 * 1024;
constexpr size_t kMaxFiles = 12;
constexpr int kMaxDamage = 8;
const Bytes kOldContent = {'l', 'a', 'm', 'a'};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_extract_damage: %s\n", what.c_str());
  std::abort();
}

using Reader = vkz::fuzz::InputReader;
using vkz::fuzz::Random;

class StillClock : public vkz::Clock {
 public:
  double TimeOfDay() override { return 0.5; }
};

// A private folder, in memory when the system offers one, removed when the
// fuzzer exits normally: the source files, the archive, the target folder.
struct Scratch {
  fs::path root;
  fs::path sources;
  fs::path archive;
  fs::path target;
};

const Scratch& TheScratch() {
  static const Scratch* const scratch = [] {
    const fs::path root = vkz::fuzz::ScratchFolder("vkz-fuzz-damage");
    const Scratch* made = new Scratch{root, root / "sources", root / "input.vkz", root / "target"};
    fs::create_directory(made->sources);
    fs::create_directory(made->target);
    return made;
  }();
  return *scratch;
}

void WriteWhole(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + path.string());
}

// Every entry of a folder with its bytes; anything but a plain file is a fault.
Folder ContentsOf(const fs::path& folder) {
  Folder contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || entry.is_symlink()) Fail("not a plain file in the target folder: " + name);
    contents[name] = vkz::fuzz::ReadWholeFile(entry.path());
  }
  return contents;
}

void EmptyFolder(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

// 0 all values; 1 a few values; 2 value k with chance 2^-(k+1), for long
// codes; 3 one value; 4 text-like; 5 runs.
Bytes DrawFile(size_t size, uint8_t how, uint8_t seed, size_t index) {
  Random random{uint64_t{seed} << 8 | index};
  const unsigned few = 2 + seed % 16;
  Bytes bytes(size);
  for (size_t i = 0; i < size;) {
    const uint64_t r = random.Next();
    size_t run = 1;
    uint8_t value = static_cast<uint8_t>(r);
    switch (how % 6) {
      case 1: value = static_cast<uint8_t>(seed + r % few); break;
      case 2: value = static_cast<uint8_t>(std::countr_zero(r | (uint64_t{1} << 40))); break;
      case 3: value = seed; break;
      case 4: value = " etaoinshrdlu\n"[std::countr_zero(r | (uint64_t{1} << 13))]; break;
      case 5: run = 1 + (r >> 8) % 300; break;
      default: break;
    }
    for (; run > 0 && i < size; --run) bytes[i++] = value;
  }
  return bytes;
}

// The stored name of file k: unique and safe, as the run packs only such.
std::string NameOf(size_t k) { return "berkas-" + std::to_string(k) + ".dat"; }

// What the run is to restore: name -> bytes, in list order.
std::vector<std::pair<std::string, Bytes>> DescribeFiles(Reader& in) {
  const size_t count = 1 + in.Byte() % kMaxFiles;
  std::vector<std::pair<std::string, Bytes>> files;
  size_t budget = kMaxInput;
  for (size_t k = 0; k < count; ++k) {
    const size_t size = std::min<size_t>(in.Number(3), budget);
    budget -= size;
    const uint8_t how = in.Byte();
    const uint8_t seed = in.Byte();
    files.emplace_back(NameOf(k), DrawFile(size, how, seed, k));
  }
  return files;
}

Bytes Pack(const Scratch& scratch, const std::vector<std::pair<std::string, Bytes>>& files, int workers) {
  std::vector<vkz::ListEntry> entries;
  for (const auto& [name, bytes] : files) {
    const fs::path path = scratch.sources / name;
    WriteWhole(path, bytes);
    entries.push_back({name, vkz::FileSizeText(static_cast<int64_t>(bytes.size())), path.string()});
  }
  vkz::test::QuietDisplay display;
  vkz::VectorProcessingList list(std::move(entries));
  list.UpdateTotalSize();
  vkz::PosixFileSystem fileSystem;
  StillClock clock;
  vkz::RunState run(display, list, fileSystem, clock);
  run.workerCount = workers;
  try {
    run.Encode(scratch.archive.string(), ",");
  } catch (const vkz::VkzError& error) {
    Fail(std::string("the compression run refused files it can pack: ") + error.what());
  }
  EmptyFolder(scratch.sources);
  return vkz::fuzz::ReadWholeFile(scratch.archive);
}

// The header as an archive's bytes hold it, read here without the reader
// under test; nothing when the bytes cannot hold it.
struct StoredHeader {
  std::vector<std::string> names;
  std::vector<int32_t> sizes;
  std::array<int32_t, 256> counts{};
  size_t payloadStart = 0;
};

std::optional<StoredHeader> ParseHeader(const Bytes& archive) {
  if (archive.size() < 4) return std::nullopt;
  const int64_t fileCount = int64_t{vkz::LoadInt32(archive.data())} + 1;
  if (fileCount < 1 || 4 + 260 * fileCount + 1024 > static_cast<int64_t>(archive.size())) return std::nullopt;
  StoredHeader header;
  for (int64_t k = 0; k < fileCount; ++k) {
    const uint8_t* entry = archive.data() + 4 + 260 * k;
    header.names.emplace_back(reinterpret_cast<const char*>(entry + 1), entry[0]);
    header.sizes.push_back(vkz::LoadInt32(entry + 256));
  }
  const uint8_t* table = archive.data() + 4 + 260 * fileCount;
  for (int v = 0; v < 256; ++v) header.counts[v] = vkz::LoadInt32(table + 4 * v);
  header.payloadStart = static_cast<size_t>(4 + 260 * fileCount + 1024);
  return header;
}

// The code bits of an archive's payload under its count table.
int64_t CodeBits(const std::array<int32_t, 256>& counts) {
  vkz::HuffmanState huffman;
  for (int v = 0; v < 256; ++v) huffman.freqTable[v] = counts[v];
  huffman.FillList();
  huffman.BuildTree();
  huffman.AssignCodes();
  int64_t bits = 0;
  for (int v = 0; v < 256; ++v) bits += int64_t{counts[v]} * static_cast<int64_t>(huffman.codeTable[v].size());
  huffman.ReleaseTree();
  return bits;
}

// Kinds (mod 8): 0 a bit anywhere; 1 a bit in the payload; 2 a cut anywhere;
// 3 the final byte dropped; 4 two counts of the table swapped; 5 a bit in the
// names and sizes; 6 bytes appended; 7 a bit in the count table.
void Damage(Reader& in, Bytes& archive, const StoredHeader& header) {
  for (int d = 0; d < kMaxDamage && !in.Ended(); ++d) {
    const uint8_t kind = in.Byte() % 8;
    const uint32_t place = in.Number(3);
    const size_t tableStart = header.payloadStart - 1024;
    auto flip = [&](size_t from, size_t to) {
      if (to <= from || to > archive.size()) return;
      const size_t bit = from * 8 + place % ((to - from) * 8);
      archive[bit / 8] ^= static_cast<uint8_t>(0x80 >> (bit % 8));
    };
    switch (kind) {
      case 0: flip(0, archive.size()); break;
      case 1: flip(header.payloadStart, archive.size()); break;
      case 2: archive.resize(std::min<size_t>(archive.size(), place % (archive.size() + 1))); break;
      case 3:
        if (!archive.empty()) archive.pop_back();
        break;
      case 4: {
        const auto one = archive.begin() + tableStart + 4 * (place & 255);
        const auto other = archive.begin() + tableStart + 4 * ((place >> 8) & 255);
        if (tableStart + 1024 <= archive.size()) std::swap_ranges(one, one + 4, other);
        break;
      }
      case 5: flip(4, tableStart); break;
      case 6: archive.insert(archive.end(), 1 + place % 64, static_cast<uint8_t>(place >> 8)); break;
      default: flip(tableStart, tableStart + 1024); break;
    }
  }
}

// The folder before the run, with the stored files named by `header` laid
// over it in order (a later file of a name replacing an earlier one), each
// only by name and size.
std::map<std::string, uintmax_t> Overlay(const Folder& before, const StoredHeader& header, size_t count) {
  std::map<std::string, uintmax_t> sizes;
  for (const auto& [name, bytes] : before) sizes[name] = bytes.size();
  for (size_t k = 0; k < count; ++k) sizes[header.names[k]] = static_cast<uintmax_t>(header.sizes[k]);
  return sizes;
}

std::map<std::string, uintmax_t> SizesOf(const Folder& folder) {
  std::map<std::string, uintmax_t> sizes;
  for (const auto& [name, bytes] : folder) sizes[name] = bytes.size();
  return sizes;
}

void CheckUnpacked(const Folder& before, const Folder& after, const StoredHeader& header) {
  if (SizesOf(after) != Overlay(before, header, header.names.size()))
    Fail("a damaged archive unpacked, but not into its stored files at their stored sizes");
  if (std::set<std::string>(header.names.begin(), header.names.end()).size() != header.names.size())
    return;  // a later file of a name replaced an earlier one: its bytes cannot be counted
  std::array<int64_t, 256> counted{};
  for (const std::string& name : header.names)
    for (uint8_t byte : after.at(name)) ++counted[byte];
  for (int v = 0; v < 256; ++v)
    if (counted[v] != header.counts[v]) Fail("a damaged archive unpacked into bytes its count table does not hold");
}

void CheckRefused(const Folder& before, const Folder& after) {
  if (after != before) Fail("a refused archive changed the target folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Scratch& scratch = TheScratch();
  Reader in(data, size);
  const uint8_t flags = in.Byte();
  const std::vector<std::pair<std::string, Bytes>> files = DescribeFiles(in);
  const int workers = 1 + ((flags >> 2) & 3);
  const Bytes packed = Pack(scratch, files, workers);
  const std::optional<StoredHeader> packedHeader = ParseHeader(packed);
  if (!packedHeader) Fail("the compression run wrote an archive without a header");

  Bytes archive = packed;
  Damage(in, archive, *packedHeader);
  WriteWhole(scratch.archive, archive);
  if (flags & 1) WriteWhole(scratch.target / files.front().first, kOldContent);
  const Folder before = ContentsOf(scratch.target);

#if VKZ_HAS_BMI2_VARIANT
  ::PortableLoopsWanted() = flags & 2;
#endif
  vkz::test::QuietDisplay display;
  vkz::VectorProcessingList list({{"input.vkz", "1 KB", scratch.archive.string()}});
  vkz::PosixFileSystem fileSystem;
  StillClock clock;
  vkz::RunState run(display, list, fileSystem, clock);
  run.workerCount = workers;
  run.targetDir = scratch.target.string();
  std::optional<std::string> refusal;
  try {
    run.Decode();
  } catch (const vkz::VkzError& error) {
    refusal = error.what();
  }

  std::set<std::string> beside;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch.root))
    beside.insert(entry.path().filename().string());
  if (beside != std::set<std::string>{"sources", "input.vkz", "target"} || !fs::is_empty(scratch.sources))
    Fail("something was written beside the target folder");
  if (vkz::fuzz::ReadWholeFile(scratch.archive) != archive) Fail("the archive was changed");
  if (list.Count() != (refusal ? 1 : 0)) Fail("the list does not show how the run ended");

  const Folder after = ContentsOf(scratch.target);
  const std::optional<StoredHeader> header = ParseHeader(archive);
  // Only the final byte missing, and it held no code bit: nothing is lost.
  const bool onlyPaddingLost = archive.size() + 1 == packed.size() &&
                               std::equal(archive.begin(), archive.end(), packed.begin()) &&
                               CodeBits(packedHeader->counts) % 8 == 0;
  if (archive == packed || onlyPaddingLost) {
    if (refusal) Fail("an undamaged archive was refused: " + *refusal);
    Folder expected;
    for (const auto& [name, bytes] : files) expected[name] = bytes;
    if (after != expected) Fail("an undamaged archive did not unpack to the packed files");
  } else if (!refusal) {
    if (!header) Fail("an archive without a whole header unpacked");
    CheckUnpacked(before, after, *header);
  } else {
    CheckRefused(before, after);
  }
  EmptyFolder(scratch.target);
  return 0;
}
