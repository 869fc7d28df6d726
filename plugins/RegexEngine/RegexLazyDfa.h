// The lazy DFA of a program without back-references: states made on demand from the program's
// NFA (RegexDfaNfa.h) and kept in a cache under a memory cap. A forward scan finds where a match
// of the leftmost start ends, a reverse scan from that end finds the start; the backtracker then
// runs once from there for the groups and the exact length. Entry points: TLazyDfa::Make,
// BeginForward, ScanForward, LeftmostStart. Tests: tests/plugins/RegexEngine/RegexLazyDfaTest.cpp.
#pragma once

#include "RegexDfaByteClasses.h"
#include "RegexDfaNfa.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace regex_dfa {

// The memory that the states of one direction may take, and the thrash rule: a cache that has to
// be cleared after fewer chars scanned since the last clear than minCharsPerState for each state
// it held makes the scan give up to the backtracker.
struct TDfaLimits {
  size_t cacheBytes = size_t{8} << 20;
  int32_t minCharsPerState = 8;
};

// The chars between two calls of the progress hook.
constexpr size_t kProgressChars = size_t{1} << 20;

// Where a quiet forward scan (no start alive but the one at the place itself) may go on: the
// next place from `from` on, before `to`, where a match can start, or nullptr when none can.
struct TStartSkip {
  const char* (*next)(const void* context, const char* from, const char* to) = nullptr;
  const void* context = nullptr;
};

enum class TForwardStop : uint8_t {
  Found,    // matchEnd is where a match of the leftmost start ends
  NoMatch,  // no match starts at or after the scan's first place
  PieceEnd, // the chars given are scanned; the scan goes on with the next ones
  GaveUp,   // the cache thrashed: no match starts before quietAt, the rest is the backtracker's
};

// A forward scan between calls: the state before the char at `offset` (the count of chars
// scanned from the scan's first place on, the caller's first offset added).
struct TForwardScan {
  uint32_t state = 0;
  uint64_t generation = 0;
  std::vector<uint32_t> saved; // the state's contents, for a cache cleared since
  int64_t offset = 0;
  int64_t matchEnd = -1;   // an end of a match from a start still ahead of every alive one
  bool startKnown = false; // that match starts at quietAt
  int64_t quietAt = 0;     // no match starts before this place
};

struct TDfaStats {
  uint64_t clears = 0;
  uint64_t statesMade = 0;
};

class TLazyDfa {
public:
  // The automaton of the program, or nullptr when its NFA is not representable (reason says why).
  static std::unique_ptr<TLazyDfa> Make(const regex_program::TCompiledProgram& program,
                                        std::string& reason,
                                        TBackRefs backRefs = TBackRefs::Refused);
  // Whether it accepts more spans than the program matches (back-references as their groups'
  // chars): a start it finds is then only a place where a match may start.
  bool Superset() const { return forward.superset; }
  ~TLazyDfa();
  TLazyDfa(const TLazyDfa&) = delete;
  TLazyDfa& operator=(const TLazyDfa&) = delete;

  void SetLimits(const TDfaLimits& limits);
  // The most complex loops that one place of the program lies in.
  int32_t LoopNesting() const { return forward.loopNesting; }
  void SetProgressHook(const std::function<void()>* hook) { progress = hook; }
  TDfaStats Stats() const;

  // A forward scan whose first place is `offset`, after the char `before` (-1: none, the first
  // place of a view; -2: none, the subject's start).
  void BeginForward(TForwardScan& scan, int64_t offset, int before);
  // Scans the `count` chars at `chars`, those at scan.offset on; when endsSubject, the place after
  // them is the subject's end and the scan ends there.
  TForwardStop ScanForward(TForwardScan& scan, const char* chars, size_t count, bool endsSubject,
                           const TStartSkip& skip = {});
  // Whether the scan's state is quiet: no start alive but the one at its place.
  bool Quiet(const TForwardScan& scan);

  // The smallest start s in [from, end] of a match that ends at `end`, in the subject `text` of
  // `length` chars; -1 when there is none, -2 when the cache thrashed.
  int64_t LeftmostStart(const char* text, int64_t length, bool startsSubject, int64_t from,
                        int64_t end);
  // In a view of `length` chars at `text` that more text follows: the smallest place at or
  // after `from` from which a path can still be alive at the view's end, having taken every
  // char from there (the view's end itself, when no earlier one can); -2 when the cache
  // thrashed. An attempt at an earlier place reads only the view's chars, as it would in the
  // whole text.
  int64_t EarliestStartAliveAtEnd(const char* text, int64_t length, bool startsSubject,
                                  int64_t from);

private:
  struct TCache;
  TLazyDfa() = default;

  TNfa forward;
  TNfa reverse;
  const regex_program::TCharSettings* chars = nullptr;
  TByteClasses classes;
  uint8_t beforeMask = 0;
  uint8_t atMask = 0;
  std::vector<uint8_t> beforeKeyOfClass; // by class
  std::vector<uint8_t> atKeyOfClass;     // by class, the end last
  TDfaLimits limits;
  std::unique_ptr<TCache> forwardCache;
  std::unique_ptr<TCache> reverseCache;
  const std::function<void()>* progress = nullptr;
  // The closure's and the step's marks, one generation per use.
  std::vector<uint32_t> closureMark;
  std::vector<uint32_t> stepMark;
  uint32_t markGeneration = 0;
  std::vector<uint32_t> work;
  // The bytes on which a reverse state leaves itself (or marks a start), by state, when at most
  // kMaxSkipBytes: the walk back passes over the others with memrchr. count is -1 while unknown,
  // kMaxSkipBytes + 1 when there are more; the cache generation they belong to.
  static constexpr int kMaxSkipBytes = 3;
  struct TReverseSkip {
    int count = -1;
    unsigned char bytes[kMaxSkipBytes] = {};
  };
  std::vector<TReverseSkip> reverseSkips;
  uint64_t reverseSkipsGeneration = 0;

  uint32_t ForwardStep(uint32_t state, int symbol);
  uint32_t ReverseStep(uint32_t state, int symbol);
  int64_t ReverseScan(const char* text, const std::vector<uint32_t>& first, bool startsSubject,
                      int64_t from, int64_t end);
  const TReverseSkip& ReverseSkipOf(uint32_t state);
  uint32_t ForwardEntry(uint32_t state, int symbol, bool& gaveUp);
  uint32_t RowEntry(uint32_t entry) const;
  uint32_t QuietState(uint8_t beforeKey);
  void Restore(TForwardScan& scan);
  bool Closure(const TNfa& nfa, const uint32_t* ids, size_t count, uint8_t before, uint8_t at,
               std::vector<uint32_t>& closure);
  void StepOver(const TNfa& nfa, const std::vector<uint32_t>& closure, int symbol,
                std::vector<uint32_t>& targets);
  uint8_t StartKey(bool subjectStart) const;
};

} // namespace regex_dfa
