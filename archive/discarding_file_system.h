#pragma once
// Reads through another file system and writes nowhere: decoding an archive
// with it runs every check of an extraction without creating any file.
#include "archive/file_system.h"

namespace vkz {

class DiscardingFileSystem : public FileSystem {
 public:
  explicit DiscardingFileSystem(FileSystem& reader) : reader_(reader) {}
  FileInfo Stat(const std::string& path) const override { return reader_.Stat(path); }
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override { return reader_.OpenRead(path); }
  // Nothing is replaced, so nothing there is in the way.
  void CheckReplaceable(const std::string&) const override {}
  std::unique_ptr<OutputFile> Create(const std::string&) override { return std::make_unique<Discarded>(); }
  std::unique_ptr<OutputGroup> CreateGroup(const std::string&) override { return std::make_unique<DiscardedGroup>(); }

 private:
  class Discarded : public OutputFile {
   public:
    void Write(const uint8_t*, size_t size) override { written_ += static_cast<int64_t>(size); }
    int64_t Size() const override { return written_; }
    void Commit() override {}

   private:
    int64_t written_ = 0;
  };

  class DiscardedGroup : public OutputGroup {
   public:
    void CheckReplaceable(const std::string&) override {}
    std::unique_ptr<OutputFile> Create(const std::string&) override { return std::make_unique<Discarded>(); }
    void Commit() override {}
  };

  FileSystem& reader_;
};

}  // namespace vkz
