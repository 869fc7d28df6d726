// TBacktracker: the backtracking matcher of a compiled program, with its failure memo. It runs
// one attempt anchored at a position of a subject (MatchAt) and gives the match's end and groups.
// It owns its state: the backtracking stack, the loop counters, the group registers of an
// attempt and the memo's plan and tables. RegexMatcher.cpp runs the program, RegexMemo.cpp keeps
// the memo. Tests: tests/plugins/RegexEngine/RegexMatcherTest.cpp, RegexMemoTest.cpp,
// RegexOracleTest.cpp, deep/DeepSubjectTest.cpp.
#pragma once

#include "BacktrackStack.h"
#include "RegexCompiledProgram.h"
#include "RegexMemo.h"
#include "RegexProgram.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace regex_matcher {

// Where the matcher's errors go: the engine's RaiseError, which a derived engine may replace
// with one that returns; the matcher then gives up the attempt as failed.
struct TErrorRaiser {
  void* context = nullptr;
  void (*raise)(void* context, int code) = nullptr;
};

// The matcher's steps between two calls of the progress hook.
constexpr int32_t kProgressSteps = 4096;

class TBacktracker {
public:
  explicit TBacktracker(TErrorRaiser raiser) : raiser(raiser) {}
  TBacktracker(const TBacktracker&) = delete;
  TBacktracker& operator=(const TBacktracker&) = delete;

  // The program to run, nullptr for none; a new one drops the memo's plan and tables. The
  // program must stay in place, unchanged, until the next call.
  void SetProgram(const regex_program::TCompiledProgram* compiled);
  // The subject: the `length` chars at `begin`, begin[length] a NUL; startsSubject false for a
  // view that begins after a line break. A new one drops the failures recorded on the last one.
  void SetSubject(const char* begin, int32_t length, bool startsSubject);
  // Before the attempts of one search: the stack is emptied (a search that ended in an error or
  // a match may have left frames) and the group registers cleared.
  void BeginSearch() {
    loopDepth = 0;
    backtrackStack.clear();
    // Only the program's groups can have been set, by the last search's match or error.
    ClearGroupRegisters(program->groupCount);
    // The failure memo is made once this search has failed more often than an ordinary one can
    // over the chars where it fails; a table made by an earlier search on this subject stays in
    // use.
    memoStepsLeft = FailureMemoActive() ? INT64_MAX : memoBudget;
    memoStepsGiven = memoBudget;
    spentLow = nullptr;
    spentHigh = nullptr;
    lastRunStart = nullptr;
  }
  // Whether the program matches from `position`: then MatchEnd and the registers of groups 1 up
  // to the program's groupCount hold the match. A failed attempt leaves every register as
  // BeginSearch left it.
  bool MatchAt(const char* position) {
    scanPos = position;
    return MatchPrim(program->FirstNode());
  }
  const char* MatchEnd() const { return scanPos; }
  const char* GroupStart(int n) const { return groupStart[n]; }
  const char* GroupEnd(int n) const { return groupEnd[n]; }
  // How many times the simple node `operand` matches from `at` on, at most max. A count from
  // within the run counted last is read off it.
  int32_t CountRun(const char* operand, const char* at, int32_t max);

  void SetStackCapBytes(size_t bytes) { backtrackStack.SetCapBytes(bytes); }
  size_t StackCapBytes() const { return backtrackStack.CapBytes(); }
  void SetProgressHook(std::function<void()> hook) { progressHook = std::move(hook); }
  // The hook, for a scan that runs beside the matcher and calls it at its own pace.
  const std::function<void()>* ProgressHook() const { return &progressHook; }
  bool FailureMemoActive() const { return failureTable.Active() || unboundedFailed.Active(); }
  // The steps a search may take before it makes the memo's table (TRegexEngine's
  // SetFailureMemoThreshold says what the values mean).
  void SetFailureMemoThreshold(int64_t failures) {
    memoThreshold = failures;
    SetMemoBudget();
  }

private:
  // One entry of the backtracking stack: a branching node's pending possibility or the undo
  // record of a change it made (RegexMatcher.cpp says what each kind holds). Subject positions
  // are offsets from inputBegin and nodes offsets into the program, so a frame is small.
  struct TBacktrackFrame {
    uint8_t kind;
    uint8_t level; // loop level or group number
    uint8_t flags;
    int32_t node; // the node that pushed the frame
    int32_t pos;  // the subject position to put back (-1: none, for a group register)
    int32_t count;
    int32_t limit;
  };

  TErrorRaiser raiser;
  const regex_program::TCompiledProgram* program = nullptr;
  // The program's bytes and char settings, read by every step: one load each from here.
  const char* programBytes = nullptr;
  const regex_program::TCharSettings* chars = nullptr;

  // --- The subject and the state of an attempt (RegexMatcher.cpp) ---
  const char* inputBegin = nullptr;
  const char* inputEnd = nullptr;
  int32_t inputLength = 0;
  bool inputStartsSubject = true;
  const char* scanPos = nullptr;
  const char* groupStart[regex_program::kMaxGroups] = {};
  const char* groupEnd[regex_program::kMaxGroups] = {};
  int32_t loopCounter[regex_program::kMaxLoopDepth + 1] = {}; // index 1..kMaxLoopDepth
  int32_t loopDepth = 0;
  // Kept between searches so that no attempt allocates.
  backtrack_stack::TBlockStack<TBacktrackFrame> backtrackStack;

  // --- The failure memo (RegexMemo.cpp) ---
  regex_memo::TMemoPlan memoPlan;         // per program, built when first needed
  regex_memo::TFailureTable failureTable; // per subject, made when a search fails too often
  // The unbounded run's outcomes on the subject (RegexMemo.h): the states from which it failed,
  // and those from which it matched; neither is made when it is given up on the subject.
  regex_memo::TFailureTable unboundedFailed;
  regex_memo::TFailureTable unboundedMatched;
  bool unboundedGivenUp = false;
  bool unboundedRun = false;      // the matcher runs with every loop's upper bound dropped
  size_t unboundedFrameLimit = 0; // the stack size that the unbounded run must stay below
  // The steps (failed paths, chars counted by repeats) the current search may still take; below
  // 0 the table is made.
  int64_t memoStepsLeft = 0;
  int64_t memoBudget = 0;     // the steps a search on the current subject starts with
  int64_t memoStepsGiven = 0; // memoBudget and the steps earned since by the chars reached
  int64_t memoThreshold = -1; // SetFailureMemoThreshold
  // The chars the search has earned steps for: from the lowest to the highest place where its
  // steps ran out, with the run of the repeat counted last each time (nullptr before they first
  // did). The last run (nullptr for none yet in this search): its chars were counted as steps.
  const char* spentLow = nullptr;
  const char* spentHigh = nullptr;
  const char* lastRunStart = nullptr;
  const char* lastRunEnd = nullptr;

  // The run that CountRun counted last to where its operand stopped taking chars (or to the
  // subject's end), for an operand that takes a char by the char alone; none after a new program
  // or subject.
  struct TCountedRun {
    const char* operand = nullptr;
    const char* start = nullptr;
    const char* stop = nullptr;
  };
  TCountedRun lastCountedRun;

  // SetProgressHook, and the steps left until it is called next.
  std::function<void()> progressHook;
  int32_t progressStepsLeft = kProgressSteps;

  const regex_program::TCharSettings& Chars() const { return *chars; }
  char SwapCase(char c) const { return Chars().SwapCase(c); }
  void RaiseError(int code) { raiser.raise(raiser.context, code); }

  // RegexMatcher.cpp
  bool MatchPrim(const char* node);
  const char* StepFrom(const char* node, const char* next);
  const char* EnterLoop(const char* next);
  const char* SetGroupRegister(uint8_t op, const char* next);
  const char* AbandonMatch();
  template <bool kMemo>
  bool RunMatcher(const char* node);
  int32_t RegRepeat(const char* operand, int32_t max);
  static bool TakesByCharAlone(const char* operand);
  int32_t AnyButSeparatorRun(const char* s, int32_t lim) const;
  int32_t BackRefRepeat(int group, bool noCase, int32_t max);
  void PushFrame(const TBacktrackFrame& frame);
  const char* ResumeAfterFailure();
  const char* Backtrack();
  bool FailsAtOnce(const char* first, char c) const;
  const char* ViableAlternative(const char* alternative);
  const char* EnterAlternatives(const char* list);
  const char* StartRepeat(const char* node, const char* next);
  const char* ResumeRepeat(TBacktrackFrame& frame);
  const char* EnterLoopEnd(const char* node, const char* next);
  const char* EnterLoopBack(const char* next);
  bool BodyMatchedEmpty(const char* body) const;
  bool MatchLiteral(const char* text);
  bool MatchLiteralNoCase(const char* text);
  bool MatchBackRef(int group, bool noCase);
  bool AtLineStart() const;
  bool AtLineEnd() const;
  bool AtSeparator() const;
  bool SeparatorAt(const char* at) const;
  bool AtWordBoundary() const;
  // What PassMemo tells of a state: go on with it, it fails, or (in an unbounded run) it matches.
  enum TMemoPass : uint8_t { mpGoOn, mpFails, mpMatches };
  TMemoPass PassMemo(const char* node);
  bool FailsUnbounded(const char* node, const regex_memo::TMemoNode& memo, int32_t pos);
  bool MatchesUnbounded(const char* node);
  void ReportProgress();
  void ClearGroupRegisters(int count) {
    std::fill(groupStart, groupStart + count, nullptr);
    std::fill(groupEnd, groupEnd + count, nullptr);
  }

  // RegexMemo.cpp
  void SetMemoBudget();
  bool MemoBudgetSpent();
  void BuildMemoPlan();
  bool ActivateMemo();
  void ForgetFailures(bool programChanged);
  void GiveUpUnboundedRuns();
  const regex_memo::TKeyLayout& LayoutNow(const regex_memo::TMemoNode& memo) const;
  regex_memo::TFailureTable& FailuresNow();
  int32_t MemoRow(const regex_memo::TMemoNode& memo, const regex_memo::TKeyLayout& layout,
                  bool bitsZero) const;
  const regex_memo::TMemoNode* MemoNodeAt(const char* node) const;
  const regex_memo::TMemoNode* RecordedNode(const char* node) const;
  bool OperandTakes(const char* repeat, const char* at);
  bool AnyKeyFailed(const regex_memo::TMemoNode& memo, int32_t bitsZeroRow, int32_t pos);
  int32_t RepeatCountsLeft(const char* node, const char* start);
  void RecordFailure(const regex_memo::TMemoNode& memo, int32_t row, int32_t pos);
  void RecordLowerCounts(const regex_memo::TMemoNode& memo, const regex_memo::TKeyLayout& layout,
                         int32_t row, int32_t pos);
};

} // namespace regex_matcher
