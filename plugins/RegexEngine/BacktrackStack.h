// The matcher's backtracking stack: frames in fixed-size blocks, so that growing it never holds
// an old and a new buffer at once and its memory never passes its cap. Entry points:
// TBlockStack::Push, DefaultBacktrackStackCap (BacktrackStackCapPosix.cpp,
// BacktrackStackCapWin32.cpp). Tests: tests/plugins/RegexEngine/RegexMatcherTest.cpp (error 1016),
// deep/DeepSubjectTest.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace backtrack_stack {

// The cap of one matcher's stack: kDefaultCapBytes, or half the process's memory limit (the
// cgroup's memory.max or RLIMIT_AS on POSIX, the usable address space on Windows) when that is
// lower. 4 GiB in a 64-bit process; 1 GiB in a 32-bit one, whose address space is 2 to 4 GiB.
constexpr size_t kDefaultCapBytes = sizeof(size_t) >= 8 ? size_t{4} << 30 : size_t{1} << 30;
size_t DefaultBacktrackStackCap();

template <class TFrame>
class TBlockStack {
public:
  static constexpr size_t kBlockFrames = size_t{1} << 16;

  void SetCapBytes(size_t bytes) { capFrames = bytes / sizeof(TFrame); }
  size_t CapBytes() const { return capFrames * sizeof(TFrame); }

  // Invariant: top lies in the current block, between its start and its end; the blocks below
  // the current one are full. So a pop costs what a vector's does, and only a top at its block's
  // start steps down to the block below (Top).
  void clear() {
    if (blockIndex == 0) {
      top = begin;
      return;
    }
    blockIndex = 0;
    EnterBlock();
  }
  bool empty() const { return top == floor; }
  size_t size() const {
    return begin == nullptr ? 0 : blockIndex * kBlockFrames + static_cast<size_t>(top - begin);
  }
  // The top frame, nullptr when the stack is empty.
  TFrame* Top() {
    if (top == begin)
      return StepDown();
    return top - 1;
  }
  // Pops the frame that Top gave.
  void pop_back() { --top; }

  // False, with nothing pushed, when the cap is reached or no block can be had. The blocks are
  // kept for later searches, so that no attempt allocates once the stack has grown.
  bool Push(const TFrame& frame) {
    if (top == end && !NextBlock())
      return false;
    *top++ = frame;
    return true;
  }

private:
  std::vector<std::unique_ptr<TFrame[]>> blocks;
  size_t blockIndex = 0;
  TFrame* begin = nullptr;
  TFrame* end = nullptr;
  TFrame* top = nullptr;
  TFrame* floor = nullptr; // the first block's start: the stack is empty when top is there
  size_t capFrames = 0;

  TFrame* StepDown() {
    if (top == floor)
      return nullptr;
    --blockIndex;
    EnterBlock();
    top = end;
    return top - 1;
  }

  void EnterBlock() {
    begin = blockIndex < blocks.size() ? blocks[blockIndex].get() : nullptr;
    end = begin == nullptr ? nullptr : begin + kBlockFrames;
    top = begin;
  }

  bool NextBlock() {
    const size_t next = begin == nullptr ? 0 : blockIndex + 1;
    if (next == blocks.size() && !AddBlock())
      return false;
    blockIndex = next;
    EnterBlock();
    return true;
  }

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
    floor = blocks.front().get();
    return true;
  }
};

} // namespace backtrack_stack
