#pragma once
// The decoder's input and output buffers. Both talk to their streams in
// blocks of 65,536 bytes, as the reference decoder does, but keep more than
// a block at hand: the decoder splits what it holds among several chains.
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/huffman.h"
#include "core/streams.h"

namespace vkz {

class PayloadWindow {
 public:
  PayloadWindow(ByteSource& source, size_t keep)
      : source_(source), keep_(keep), capacity_(keep + 4 * kBlockSize), buffer_(new uint8_t[capacity_]),
        end_(buffer_.get()) {}

  const uint8_t* Base() const { return buffer_.get(); }
  const uint8_t* End() const { return end_; }
  bool Ended() const { return ended_; }

  // Reads blocks until `keep` bytes wait past `next` or the payload ends.
  // Moves the waiting bytes to the front when the room after them falls
  // below a block, and moves `next` with them.
  void TopUp(const uint8_t*& next) {
    while (!ended_ && static_cast<size_t>(end_ - next) < keep_) {
      if (static_cast<size_t>(buffer_.get() + capacity_ - end_) < kBlockSize) {
        const size_t waiting = end_ - next;
        std::memmove(buffer_.get(), next, waiting);
        next = buffer_.get();
        end_ = buffer_.get() + waiting;
      }
      const size_t n = source_.Read(end_, kBlockSize);
      ended_ = n == 0;
      end_ += n;
    }
  }

  // Reads the rest of the payload without using it.
  void Drain() {
    while (!ended_) ended_ = source_.Read(buffer_.get(), kBlockSize) == 0;
  }

 private:
  ByteSource& source_;
  size_t keep_;
  size_t capacity_;
  std::unique_ptr<uint8_t[]> buffer_;
  uint8_t* end_;
  bool ended_ = false;
};

class OutputBlocks {
 public:
  // `room` is the most the decoder asks to reserve at a time.
  OutputBlocks(ByteSink& sink, size_t room)
      : sink_(sink), capacity_(kBlockSize + room), buffer_(new uint8_t[capacity_]) {}

  uint8_t* End() { return buffer_.get() + fill_; }
  void SetEnd(const uint8_t* end) { fill_ = end - buffer_.get(); }
  // Everything produced so far, passed on or not.
  uint64_t Total() const { return passed_ + (fill_ - begin_); }

  // Passes on whole blocks and makes `n` bytes of room after End().
  void Reserve(size_t n) {
    while (fill_ - begin_ >= kBlockSize) {
      sink_.Write(buffer_.get() + begin_, kBlockSize);
      begin_ += kBlockSize;
      passed_ += kBlockSize;
    }
    if (capacity_ - fill_ < n) {
      std::memmove(buffer_.get(), buffer_.get() + begin_, fill_ - begin_);
      fill_ -= begin_;
      begin_ = 0;
    }
  }

  void Append(const uint8_t* data, size_t n) {
    Reserve(n);
    std::memcpy(End(), data, n);
    fill_ += n;
  }

  // Passes on the whole blocks and the rest.
  void Finish() {
    Reserve(0);
    if (fill_ > begin_) sink_.Write(buffer_.get() + begin_, fill_ - begin_);
    begin_ = fill_ = 0;
  }

 private:
  ByteSink& sink_;
  size_t capacity_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t begin_ = 0;  // the first byte not passed on
  size_t fill_ = 0;
  uint64_t passed_ = 0;
};

}  // namespace vkz
