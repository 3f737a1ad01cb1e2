#pragma once
// Standard input as a file to pack (vkz c ARSIP -). The run reads each input
// twice and needs its size first, so the stream is copied whole into an
// unnamed file before the run, in blocks, and refused as soon as it holds
// more than an archive can.
#include <string>

#include "archive/engine.h"

namespace vkz::cli {

class StdinInput {
 public:
  // Refuses a terminal: nobody types a file to pack.
  StdinInput();
  ~StdinInput();
  StdinInput(const StdinInput&) = delete;
  StdinInput& operator=(const StdinInput&) = delete;

  // The copy, stored as `storedName`, read from its start at each pass.
  PackInputs::Opener Opener() const;

 private:
  int fd_ = -1;
};

}  // namespace vkz::cli
