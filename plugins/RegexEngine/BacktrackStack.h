// The matcher's backtracking stack: frames in fixed-size blocks, so that growing it never holds
// an old and a new buffer at once and its memory never passes its cap. Entry points:
// TBlockStack::Push, DefaultBacktrackStackCap (BacktrackStackCap.cpp).
// Tests: tests/plugins/RegexEngine/RegexMatcherTest.cpp (error 1016), DeepSubjectTest.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace backtrack_stack {

// The cap of one engine's stack: kDefaultCapBytes (4 GiB), or half the process's memory limit
// (the cgroup's memory.max, or RLIMIT_AS) when that is lower.
constexpr size_t kDefaultCapBytes = size_t{4} << 30;
size_t DefaultBacktrackStackCap();

template <class TFrame>
class TBlockStack {
public:
  static constexpr size_t kBlockFrames = size_t{1} << 16;

  void SetCapBytes(size_t bytes) { capFrames = bytes / sizeof(TFrame); }
  size_t CapBytes() const { return capFrames * sizeof(TFrame); }

  bool empty() const { return size == 0; }
  void clear() { size = 0; }
  TFrame& back() { return blocks[(size - 1) / kBlockFrames][(size - 1) % kBlockFrames]; }
  void pop_back() { --size; }

  // False, with nothing pushed, when the cap is reached or no block can be had. The blocks are
  // kept for later searches, so that no attempt allocates once the stack has grown.
  bool Push(const TFrame& frame) {
    if (size == blocks.size() * kBlockFrames && !AddBlock())
      return false;
    blocks[size / kBlockFrames][size % kBlockFrames] = frame;
    ++size;
    return true;
  }

private:
  std::vector<std::unique_ptr<TFrame[]>> blocks;
  size_t size = 0;
  size_t capFrames = 0;

  bool AddBlock() {
    if ((blocks.size() + 1) * kBlockFrames > capFrames)
      return false;
    TFrame* block = new (std::nothrow) TFrame[kBlockFrames];
    if (block == nullptr)
      return false;
    try {
      blocks.emplace_back(block);
    } catch (const std::bad_alloc&) {
      delete[] block;
      return false;
    }
    return true;
  }
};

} // namespace backtrack_stack
