// The matcher's failure memo: which nodes of a program record "the rest of the program fails from
// here", how the key of such a state is formed, and the bit table that holds the records.
// Built by TBacktracker::BuildMemoPlan and used through PassMemo (RegexMatcher.h, RegexMemo.cpp).
// Tests: tests/plugins/RegexEngine/RegexMemoTest.cpp, RegexOracleTest.cpp,
// deep/DeepSubjectTest.cpp.
#pragma once

#include "RegexProgram.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace regex_memo {

// A state's key holds the iteration-start bits of at most this many enclosing loops.
constexpr int kMaxKeyBits = 4;
// A node whose keys would number more than this is not recorded.
constexpr int64_t kMaxKeysPerNode = 1 << 24;
// The failure table never takes more than this (the search goes on without it otherwise).
constexpr size_t kMaxTableBytes = size_t{128} << 20;
// The table is made when a search has taken more than this many steps (failed paths, and chars
// counted by simple repeats) per char of the span where it ran out of them (and of its repeat
// runs) plus kBudgetBase: an ordinary search takes a few per char, one that explodes takes more
// than any multiple of the chars it goes over.
constexpr int64_t kBudgetPerChar = 16;
constexpr int64_t kBudgetBase = 4096;

// Where the keys of a recorded node lie in one failure table: the class of each enclosing
// counted loop's count is min(count, cap), the key count is the product of the classes, times
// 2 ^ bitCount, and the keys take the rows from firstRow on (-1 while the node has none).
struct TKeyLayout {
  int32_t keyCount = 1;
  int32_t firstRow = -1;
  int32_t countCaps[regex_program::kMaxLoopDepth] = {};
  // Bit l set: level l's loop cannot reach its upper bound on the subject (or has none here),
  // so a failure at one of its counts holds at every lower count too (RecordFailure).
  uint8_t minOnlyLevels = 0;
};

// One recorded node of the plan. Its key is a mixed-radix number: the class of the count of each
// enclosing counted loop (outermost first; loop level l + 1 for entry l), then one bit per
// enclosing loop whose empty-iteration test can still compare that loop's iteration start with
// the position before anything is consumed. It has two layouts: one for the program as it is,
// and one for the program with every loop's upper bound dropped (the unbounded run, below).
struct TMemoNode {
  int32_t offset = 0; // the node's offset in the program
  uint8_t countLevels = 0;
  uint8_t bitCount = 0;
  bool openRepeat = false; // a simple repeat without upper bound: the neighbour rules apply
  // An enclosing loop's upper bound splits its counts into more classes than the unbounded run
  // has: a failure of that run tells more here than the exact table can hold.
  bool bounded = false;
  int32_t loopMins[regex_program::kMaxLoopDepth] = {}; // min and max of each level's loop
  int32_t loopMaxes[regex_program::kMaxLoopDepth] = {};
  uint8_t bitGroups[kMaxKeyBits] = {}; // the body groups whose start the bits compare
  // The node is the end node of the counted loop of this level (-1: of none), whose
  // iteration-start bit is the key's bit checkBit (-1: its body is no group, so no bit).
  int8_t checkLevel = -1;
  int8_t checkBit = -1;
  TKeyLayout exact;
  TKeyLayout unbounded;
};

// The plan of one program: the recorded nodes, and for every program offset its entry (or -1).
struct TMemoPlan {
  bool built = false;
  bool usable = false; // false for programs with back-references
  std::vector<TMemoNode> nodes;
  std::vector<int32_t> nodeAt; // program offset -> index in nodes, -1 when not recorded
};

// The unbounded run: an attempt to show, at a state of a node under bounded loops, that the
// rest of the program fails from there even with no loop stopped by its upper bound (which
// only adds paths), and so fails for every count that the bounds tell apart. It runs at most
// kUnboundedRunFramesPerChar frames per subject char, and never fewer than
// kMinUnboundedRunFrames, above the stack it starts on (and within the stack's cap); a deeper
// one is given up for the subject. A run goes as deep as the chars its loops take, a few frames
// for each char at each loop level: a lazy loop in a nest of five takes about 25.
constexpr size_t kMinUnboundedRunFrames = size_t{1} << 23;
constexpr size_t kUnboundedRunFramesPerChar = 32;

// One bit per (row, subject position): set when the rest of the program failed from that state.
class TFailureTable {
public:
  bool Active() const { return words != nullptr; }
  size_t Bytes() const { return wordCount * sizeof(uint64_t); }
  // A zeroed table of rows x positions bits; false when it would exceed kMaxTableBytes or the
  // memory cannot be had.
  bool Make(int64_t rows, int64_t positions);
  void Free() {
    words.reset();
    wordCount = 0;
  }
  bool Has(int32_t row, int32_t pos) const {
    const uint64_t bit = Index(row, pos);
    return (words[bit >> 6] >> (bit & 63)) & 1;
  }
  void Set(int32_t row, int32_t pos) {
    const uint64_t bit = Index(row, pos);
    words[bit >> 6] |= uint64_t{1} << (bit & 63);
  }

private:
  struct TFreeWords {
    void operator()(uint64_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint64_t[], TFreeWords> words;
  size_t wordCount = 0;
  int64_t positions = 0;

  uint64_t Index(int32_t row, int32_t pos) const {
    return static_cast<uint64_t>(row) * static_cast<uint64_t>(positions) +
           static_cast<uint64_t>(pos);
  }
};

} // namespace regex_memo
