// TReferenceMatcher: a test-only oracle that runs a TRegexEngine's compiled program with a plainly
// recursive MatchPrim and a search loop that tries every start position, on bounded inputs.
// Entry points: ExecPos, ExecNext, AllMatches; used by MatchTable and RegexOracleTest.
#pragma once

#include "RegexEngine.h"
#include "RegexProgram.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// An error the reference matcher reports, with the engine's code for the same condition.
class EReferenceMatcher : public std::runtime_error {
public:
  EReferenceMatcher(const std::string& message, int code)
      : std::runtime_error(message), Code(code) {}
  int Code;
};

// One match: start (1-based) and length of group 0..14; start -1 and length 0 when not set.
struct TReferenceMatch {
  int start[regex_program::kMaxGroups];
  int length[regex_program::kMaxGroups];

  bool operator==(const TReferenceMatch&) const = default;
};

class TReferenceMatcher {
public:
  // Copies the compiled program of engine (which must hold one) and the settings the matcher
  // reads: WordCharacters, LineBreakChars and LinePairedSeparator. SwapCase is DefaultSwapCase.
  explicit TReferenceMatcher(const TRegexEngine& engine);

  void SetInputString(const std::string& text);
  bool Exec() { return ExecPos(1); }
  bool ExecPos(int offset);
  bool ExecNext();
  int MatchStart(int n) const;
  int MatchLength(int n) const;
  TReferenceMatch CurrentMatch() const;

  // Exec, then ExecNext while it finds a match, at most limit matches.
  std::vector<TReferenceMatch> AllMatches(int limit);

private:
  std::string program;
  std::string wordCharacters;
  TRegexCharSet lineBreakSet;
  bool pairedSeparatorSet = false;
  char pairedSeparatorFirst = 0;
  char pairedSeparatorSecond = 0;

  std::string subject; // the text up to its first NUL, then a NUL
  bool subjectAssigned = false;
  const char* inputBegin = nullptr;
  const char* inputEnd = nullptr;
  const char* scanPos = nullptr;
  const char* groupStart[regex_program::kMaxGroups] = {};
  const char* groupEnd[regex_program::kMaxGroups] = {};
  int32_t loopCounter[regex_program::kMaxLoopDepth + 1] = {}; // index 1..kMaxLoopDepth
  int32_t loopDepth = 0;
  // Where the current iteration of the complex loop at each level began.
  const char* loopIterationStart[regex_program::kMaxLoopDepth + 1] = {};
  // Where the current iteration of each greedy "*" / "+" shape began, indexed by the offset of
  // the node that its opJumpBack leads to; isJumpTarget marks those nodes.
  std::vector<const char*> jumpIterationStart;
  std::vector<bool> isJumpTarget;

  struct TLoopState {
    int32_t counter[regex_program::kMaxLoopDepth + 1];
    int32_t depth;
  };

  void FindJumpTargets();
  const char* FirstNode() const { return program.data() + 1; }
  const char* NextNode(const char* node) const;
  void ClearRegisters();
  [[noreturn]] void Fail(int code, const char* what) const;

  bool MatchPrim(const char* node);
  bool EnterJumpTarget(const char* node);
  bool MatchNode(const char* node);
  bool MatchAlternatives(const char* node);
  bool MatchGroupOpen(const char* node, int n);
  bool MatchGroupClose(const char* node, int n);
  bool MatchJumpBack(const char* node);
  bool MatchSimpleRepeat(const char* node);
  bool TryRepeatContinuation(const char* next);
  bool MatchLoopEntry(const char* node);
  bool MatchLoopEnd(const char* node);
  bool LeaveLoop(const char* next, int32_t depth, const char* saved);

  int32_t RegRepeat(const char* operand, int32_t max);
  bool TestAndAdvance(const char* node, bool& handled);
  bool MatchLiteral(const char* text, bool noCase);
  bool MatchBackRef(int n, bool noCase);
  bool IsLineStart() const;
  bool IsLineEnd() const;
  bool InsidePair() const;
  bool IsLineBreak(char c) const;
  bool PairStartsAt(const char* p) const;
  bool IsWordChar(char c) const;
  bool AtWordBoundary() const;
  static bool SameChar(char subjectChar, char patternChar, bool noCase);
};
