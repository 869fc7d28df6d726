// TRegexEngine: the plug-in's regular-expression engine (its errors: RegexErrors.h).
//
// One object holds a pattern (Expression), a subject (InputString), the modifier flags, the
// character settings the syntax refers to, the compiled program (a value fixed after compiling,
// RegexCompiledProgram.h), its search plans (RegexPlan.h) and the match registers of the last
// search. A compile makes the program, runs the analyses of it (each a function of the program
// that returns its facts) and lets ChoosePlan turn the facts into the plan, which the search
// driver runs from. The program format is stated in RegexProgram.h. One file per stage:
//   RegexObject.cpp      construction, properties, modifiers, errors   (tests: RegexObjectTest)
//   RegexErrors.h        ERegexEngine and the error codes, for the engine and the matcher
//   RegexCompiledProgram.cpp the char settings a program is compiled under (RegexObjectTest)
//   RegexEmit.cpp        the two-pass emission layer                    (tests: RegexCompilerTest)
//   RegexCompiler.cpp    CompilePattern, ParseReg, ParseSequence, ParseQuantified
//   RegexAtoms.cpp       ParseAtom, escapes, literal runs, classes      (tests: RegexCompilerTest)
//   RegexMatcher.h/.cpp  TBacktracker: one attempt on an explicit stack  (tests: RegexMatcherTest)
//   RegexMemo.h/.cpp     the backtracker's failure memo                  (tests: RegexMemoTest)
//   RegexSearch.cpp      EnsureProgram, ExecPos, ExecNext, registers, the candidate checks
//                        (tests: RegexSearchTest)
//   RegexAutomatonSearch.cpp the search by the lazy DFA (RegexLazyDfa.h, over RegexDfaNfa.h and
//                        RegexDfaByteClasses.h)               (tests: RegexAutomatonSearchTest)
// The analyses, each in its own namespace, and the scans they select:
//   RegexProgramWalk.cpp the successor walk that the analyses share     (RegexProgramWalkTest)
//   RegexNodeChars.h/.cpp the chars of a node, of a set                 (tests: RegexPrefilterTest)
//   RegexFirstChars.h/.cpp FirstCharsOf                                 (tests: RegexSearchTest)
//   RegexPrefilter.h/.cpp the hints, traits, required literal, leading run, repeated char
//                        (tests: RegexPrefilterTest)
//   RegexLiterals.h/.cpp the literal sets of a program                  (tests: RegexLiteralsTest)
//   the start mechanisms, each with its analysis and its scan in a file of its own, and its
//   own test: listed in RegexPlan.h
//   RegexMatchLength.h/.cpp MaxMatchLength, the longest an attempt reads (RegexPrefilterTest)
//   RegexMinLength.h/.cpp MinCharsBefore, the chars before a node       (tests: RegexMinLengthTest)
//   RegexPlan.h/.cpp     AnalyseProgram, ChoosePlan, DescribePlan       (tests: RegexPlanTest)
//   RegexDump.cpp        DumpRegexProgram, the readable program listing
// Matches are checked against a literal recursive reference matcher in RegexOracleTest, and the
// compiler and matcher together against PCRE2 in RegexPcre2Test.
#pragma once

#include "ByteClassScan.h"
#include "LiteralSetScan.h"
#include "RegexCompiledProgram.h"
#include "RegexErrors.h"
#include "RegexFirstChars.h"
#include "RegexLazyDfa.h"
#include "RegexLiterals.h"
#include "RegexMatcher.h"
#include "RegexPlan.h"
#include "RegexProgram.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The engine-wide defaults, copied into every new object by the constructor.
struct TRegexEngineDefaults {
  bool ModifierI = false;
  bool ModifierR = true;
  bool ModifierS = true;
  bool ModifierG = true;
  bool ModifierM = false;
  std::string SpaceCharacters{" \t\n\r\f"};
  std::string WordCharacters{"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"};
  std::string LineBreakChars{"\r\n"};
  std::string LinePairedSeparator{"\r\n"};
  TSwapCaseFunc SwapCase = nullptr; // none: DefaultSwapCase
};

extern TRegexEngineDefaults RegexEngineDefaults;

// Modifier bits of ModifierFlags, by letter.
enum TRegexModifierBit : uint32_t {
  rmI = 1,  // case-insensitive
  rmR = 2,  // Cyrillic ranges in classes
  rmS = 4,  // "." matches line separators
  rmG = 8,  // quantifiers greedy
  rmM = 16, // multi-line "^" and "$"
  rmX = 32, // extended syntax
};

// The indexes by which GetModifierFlag and SetModifierFlag address the modifiers.
enum TRegexModifierIndex : int {
  miI = 1,
  miR = 2,
  miS = 3,
  miG = 4,
  miM = 5,
  miX = 6,
};

// PieceFlags: what a parse routine reports about the piece it parsed.
enum TPieceFlag : int {
  pfConsumesInput = 1,
  pfSingleChar = 2,
  pfLeadingRepeat = 4,
};

class TRegexEngine {
public:
  TRegexEngine();
  virtual ~TRegexEngine();
  TRegexEngine(const TRegexEngine&) = delete;
  TRegexEngine& operator=(const TRegexEngine&) = delete;

  std::string Expression() const;
  void SetExpression(const std::string& text);
  std::string InputString() const;
  // A subject holds at most kMaxInputLength chars (its end position, length + 1, is an int);
  // a longer one raises error 1017 and leaves no subject.
  static constexpr int32_t kMaxInputLength = 2147483646;
  void SetInputString(const std::string& text);
  // Where a subject view starts: at the start of the subject, or inside a longer text right after
  // a line break (its first position is then a line start with no word char before it, but not
  // the subject's start).
  enum class TViewStart { SubjectStart, AfterLineBreak };
  // Where a subject view ends: at the end of the subject, or where more of a longer text follows
  // that the view does not hold yet (a file searched as it is read). A NUL in the view ends the
  // subject there either way.
  enum class TViewEnd { SubjectEnd, MoreFollows };
  // Assigns a subject without copying it: the `length` chars at `text`, up to the first NUL
  // among them. text[length] must be a NUL (it ends the subject as the copy's terminator does),
  // and the chars must stay in place, unchanged, until the next subject is assigned or the
  // engine is destroyed. Otherwise as SetInputString.
  void SetInputView(const char* text, size_t length,
                    TViewStart viewStart = TViewStart::SubjectStart,
                    TViewEnd viewEnd = TViewEnd::SubjectEnd);
  // Whether the compiled program can search a view that more text follows (compiles as Exec
  // would): its matches have a bound on their length, or the automaton can represent it (and is
  // not switched off). In such a view, Exec,
  // ExecPos and ExecNext give only a match that no text after the view can change; when they find
  // none, no match starts before UndecidedFrom() (an ExecPos offset), from where a view of the
  // same text that reaches further must be searched again.
  bool SearchesUnendedViews();
  int UndecidedFrom() const { return undecidedFrom; }
  // The chars of the subject, up to its first NUL.
  int32_t InputLength() const { return inputLength; }

  uint32_t ModifierFlags() const { return modifierFlags; }
  void SetModifierFlags(uint32_t flags) { modifierFlags = flags; }
  bool GetModifierFlag(int index);
  void SetModifierFlag(int index, bool on);
  static bool ParseModifierLetters(const std::string& letters, uint32_t& flags);

  std::string SpaceCharacters() const { return spaceCharacters; }
  void SetSpaceCharacters(const std::string& chars);
  std::string WordCharacters() const { return wordCharacters; }
  void SetWordCharacters(const std::string& chars);
  std::string LineBreakChars() const { return lineBreakChars; }
  void SetLineBreakChars(const std::string& chars);
  std::string LinePairedSeparator() const;
  void SetLinePairedSeparator(const std::string& pair);
  void SetSwapCase(TSwapCaseFunc f, void* context);
  static char DefaultSwapCase(void* context, char c);

  bool Exec();
  bool ExecPos(int offset);
  bool ExecNext();
  int MatchStart(int n) const;
  // The length of group n of the last match, without a copy of its chars: MatchText(n).size(),
  // or -1 where MatchStart(n) is -1.
  int MatchLen(int n) const;
  std::string MatchText(int n) const;
  void ClearMatchRegisters();

  void DiscardProgram();
  int PatternOffset() const;
  virtual void RaiseError(int code);
  virtual std::string ErrorText(int code) const;

  // Read-only views of the compile results.
  std::string_view CompiledProgram() const;
  bool FirstCharSetHas(unsigned char c) const { return prefilterPlan.firstCharSet.Has(c); }
  char FirstCharHint() const { return prefilterPlan.firstCharHint; }
  bool AnchoredAtStart() const {
    return prefilterPlan.start == regex_plan::TStartStrategy::Anchored;
  }
  std::string MustContain() const;

  // The search prefilters beyond the compile hints (on by default). They never change a result,
  // only how many positions are tried; switching them off serves to show exactly that.
  void SetExtraPrefilters(bool on) {
    extraPrefilters = on;
    activePlan = on ? &prefilterPlan : &hintPlan;
  }
  // Where a search runs the lazy DFA (RegexLazyDfa.h) before the backtracker: never, where the
  // plan says (the default), or for every program it can represent. Like the prefilters, it never
  // changes a result; the switch serves to show exactly that.
  enum class TAutomatonUse { Never, ByPlan, Always };
  void SetAutomaton(TAutomatonUse use) { automatonUse = use; }
  // The automaton's memory cap and thrash rule (tests make them tiny); its counts of states made
  // and cache clears; how often the backtracker found no match where the automaton had one (a
  // fault: the search then goes on in the backtracker alone).
  void SetAutomatonLimits(const regex_dfa::TDfaLimits& limits);
  regex_dfa::TDfaStats AutomatonStats() const;
  int64_t AutomatonFaults() const { return automatonFaults; }

  // The literals one of which every match of the compiled program holds (an unknown set when no
  // such set is known, or there is no program yet): a subject without any of them has no match.
  // It is the held set of the literal extraction (RegexLiterals.h), found through groups and
  // alternations, or the longest literal on the chain of a sole top-level alternative when that
  // set is past the extraction's bounds. A literal that folds is compared through SwapCase.
  const regex_literals::TLiteralSet& RequiredLiterals() const;
  // Whether the text holds one of the required literals, compared as the program compares them
  // (true when none is known).
  bool HoldsRequiredLiteral(std::string_view text) const;
  // Whether every match of the pattern is non-empty and lies inside one line, between the line
  // breaks CR, LF and CR LF, and whether a match inside a line depends only on that line's chars,
  // on whether the line starts the subject or ends it, and not on which break chars lie around
  // it. Then the matches in a text are the same whatever kind of break its lines end with.
  // Compiles the pattern when there is no program yet, raising its errors as Exec would.
  bool MatchesLieWithinLines();
  // The most chars past its start that an attempt at a start position can look at: every
  // match is at most this long, and an attempt at position p reads no char beyond index
  // p + bound (the char there included, as a one-char node that fails or an assertion does) and
  // none before p - 1. -1 when no bound is known (an unbounded repeat, a back-reference, a loop).
  // One exception, for the paired separator: a multi-line "^" at p also reads p - 2, and a
  // multi-line "$" at p + bound also reads the char after it; their answer differs on a subject
  // cut there only when a char of LinePairedSeparator is not among LineBreakChars.
  // Compiles the pattern when there is no program yet, raising its errors as Exec would.
  int32_t MaxMatchLength();

  // How a search of the compiled program finds its start positions, with the extra prefilters as
  // they are set now, and what every match is known to hold (RegexPlan.h). Compiles the pattern
  // when there is no program yet, raising its errors as Exec would. The plan is made once per
  // compile; the reference holds until the next compile, or a change that discards the program.
  const regex_plan::TSearchPlan& SearchPlan();
  // The same for the program compiled last, without compiling: the empty plan (no literal, no
  // bound) when there is none.
  const regex_plan::TSearchPlan& CompiledSearchPlan() const;

  // The most memory the matcher's backtracking stack may take (BacktrackStack.h has the default);
  // a search that needs more ends with error 1016.
  void SetBacktrackStackCap(size_t bytes) { backtracker.SetStackCapBytes(bytes); }
  size_t BacktrackStackCap() const { return backtracker.StackCapBytes(); }
  // Called by the matcher once every kProgressSteps of its steps, so that the caller of a long
  // search can do other work meanwhile, or end the search by raising from it: the exception
  // leaves Exec, ExecPos or ExecNext with no match registers set, and the next search on this
  // engine starts afresh. The engine only calls it; none (the default) calls nothing.
  static constexpr int32_t kProgressSteps = regex_matcher::kProgressSteps;
  void SetProgressHook(std::function<void()> hook) { backtracker.SetProgressHook(std::move(hook)); }

  // Whether the failure memo (RegexMemo.cpp) is in use for the current subject.
  bool FailureMemoActive() const { return backtracker.FailureMemoActive(); }
  // How many steps (failed paths, and chars counted by repeats) a search may take before it
  // makes the memo's table: by default (a negative value) regex_memo::kBudgetPerChar per char
  // of the span where it ran out of steps plus kBudgetBase. 0 makes it at the first failure;
  // INT64_MAX never (the plain backtracker).
  void SetFailureMemoThreshold(int64_t failures) { backtracker.SetFailureMemoThreshold(failures); }

private:
  // --- Match registers (RegexSearch.cpp) ---
  const char* groupStart[regex_program::kMaxGroups] = {};
  const char* groupEnd[regex_program::kMaxGroups] = {};

  // --- The search plans of the compiled program (RegexPlan.cpp), with the extra prefilters and
  // without them; the search driver runs from the one that activePlan points to. ---
  bool extraPrefilters = true;
  regex_plan::TSearchPlan prefilterPlan;
  regex_plan::TSearchPlan hintPlan;
  const regex_plan::TSearchPlan* activePlan = &prefilterPlan;
  // The last scan for the required literal on the current subject: from where, and the place it
  // found (nullptr: none from there on).
  const char* requiredScanFrom = nullptr;
  const char* requiredFoundAt = nullptr;

  // The lazy DFA of the program (none when it cannot represent it), and how searches use it.
  std::unique_ptr<regex_dfa::TLazyDfa> automaton;
  // For a program with back-references: the automaton that takes them as runs of their groups'
  // chars, for views that more text follows (none when the program has an automaton).
  std::unique_ptr<regex_dfa::TLazyDfa> supersetAutomaton;
  TAutomatonUse automatonUse = TAutomatonUse::ByPlan;
  regex_dfa::TDfaLimits automatonLimits;
  int64_t automatonFaults = 0;

  const char* inputBegin = nullptr;
  const char* inputEnd = nullptr;
  // Whether the subject ends where the view does (false: more text follows it), and, after a
  // search of a view that more text follows found nothing, the offset it leaves undecided from.
  bool inputEndsSubject = true;
  int undecidedFrom = 0;
  // Of a view that more text follows: the earliest place from which a path of the automaton is
  // alive at its end (SearchUnendedByAutomaton), -1 until found.
  int64_t viewAliveFrom = -1;

  // --- Compiler state (RegexCompiler.cpp, RegexAtoms.cpp, RegexEmit.cpp) ---
  const char* parsePos = nullptr;
  int32_t groupCount = 0;
  char sizingSink = 0;
  char* emitPos = nullptr;
  int32_t programSize = 0;
  const char* parseStart = nullptr;
  bool expressionCompiled = false;

  // The program of the expression, none until it is compiled; `compiling` is the one the
  // compiler is writing, handed over to `program` when its bytes are complete.
  std::unique_ptr<const regex_program::TCompiledProgram> program;
  std::unique_ptr<regex_program::TCompiledProgram> compiling;
  std::unique_ptr<char[]> expression; // NUL-terminated copy, none when no pattern is stored
  // The subject: inputText[inputLength] is a NUL. It points into inputCopy after SetInputString,
  // into the caller's chars after SetInputView; none until a subject is assigned.
  const char* inputText = nullptr;
  int32_t inputLength = 0;
  bool inputStartsSubject = true;
  std::unique_ptr<char[]> inputCopy; // SetInputString's copy, kept for later subjects
  size_t inputCapacity = 0;          // the size of inputCopy's buffer
  int lastError = 0;

  uint32_t modifierFlags = 0;
  uint32_t compileModifiers = 0;

  std::string spaceCharacters;
  std::string wordCharacters;
  TSwapCaseFunc swapCase = nullptr;
  void* swapCaseContext = nullptr;
  std::string lineBreakChars;
  bool pairedSeparatorSet = false;
  char pairedSeparatorFirst = 0;
  char pairedSeparatorSecond = 0;

  // --- The class builder's state, one class at a time (RegexAtoms.cpp) ---
  struct TClassBuilder {
    char* classNode = nullptr;
    char* operandStart = nullptr;
    int32_t sizeMark = 0;
    TRegexCharSet memberSet;
    int memberCount = 0;
    unsigned char rangeChMin = 255;
    unsigned char rangeChMax = 0;
    bool foldCase = false;
    unsigned char rangeStart = 0;
    bool rangeAllowed = false;
  } classBuilder;

  // The settings of the compiled program, for the analyses that run after its bytes are made.
  const regex_program::TCharSettings& Chars() const { return program->chars; }
  char SwapCase(char c) const { return Chars().SwapCase(c); }

  // RegexEmit.cpp: the emission layer of the two passes.
  bool InSizingPass() const { return emitPos == &sizingSink; }
  char* NextNode(char* node) const;
  const char* NextNode(const char* node) const;
  char* AppendNode(uint8_t opcode);
  void AppendByte(char b);
  void AppendInt32(int32_t value);
  void InsertNode(uint8_t opcode, char* position, int size);
  void SetChainEnd(char* node, char* target);
  void SetAlternativeEnd(char* node, char* target);
  void CountProgramBytes(int32_t count);
  bool HasEmitRoom(int32_t count);

  // RegexCompiler.cpp: the upper half of the compiler.
  bool CompilePattern(const char* pattern);
  void PlanSearch(bool leadingRepeat);
  char* ParseReg(bool inGroup, int& flags);
  char* ParseSequence(int& flags);
  char* ParseQuantified(int& flags);
  char* ParseBraces(char* atom, int atomFlags, int& flags);
  int32_t ParseBraceNumber(const char* first, const char* last);
  void WrapInBraces(int32_t min, int32_t max, bool lazy, char* operand);
  void WrapInLoop(int32_t min, int32_t max, bool lazy, char* operand);
  void WrapInGreedyStar(char* operand);
  void WrapInGreedyPlus(char* operand);
  void WrapInGreedyOption(char* operand);

  // RegexAtoms.cpp: the lower half of the compiler.
  char* ParseAtom(int& flags);
  char* ParseGroupOrInlineForm(int& flags);
  char* ParseEscape(int& flags);
  char* ParseLiteralRun(int& flags);
  char* ParseBracketClass(int& flags);
  bool DecodeEscapedChar(char& decoded);
  bool DecodeHexEscape(char& decoded);
  int HexDigitValue(char c);
  char* AppendSingleCharLiteral(char c);
  char* AppendClassOfChars(const std::string& chars, bool negated);
  void BeginClass(bool negated, bool foldCase);
  void AddClassMember(unsigned char c);
  void EmitRangeC(unsigned char c);
  void FinishClass();
  void AddClassChar(unsigned char c);
  void AddClassChars(const std::string& text);
  bool AddClassRange(unsigned char first, unsigned char last);

  // The start scans, each in its own file (RegexPlan.h lists them); the loop they share:
  // RegexStartLoop.h.
  template <typename FindNext>
  bool SearchFoundStarts(const char* from, const char* to, FindNext findNext);
  bool SearchAnchored(const char* from, const char* last);       // RegexAnchoredStart.cpp
  bool SearchFirstCharHint(const char* from, const char* last);  // RegexFirstCharHint.cpp
  bool SearchFirstCharSet(const char* from, const char* last);   // RegexFirstCharSet.cpp
  bool SearchClassRuns(const char* from, const char* last);      // RegexClassRuns.cpp
  bool SearchFilteredStarts(const char* from, const char* last); // RegexFilteredStarts.cpp
  bool SearchPivotRuns(const char* start);                       // RegexPivotRuns.cpp

  // RegexLineLiteralRuns.cpp
  bool SearchRunsWithLiteral(const char* start);
  const char* FindLineLiteral(const char* from) const;
  const char* LineRunStart(const char* from, const char* occurrence) const;

  // RegexLiteralStarts.cpp
  bool SearchPrefixLiterals(const char* from, const char* last);

  // RegexLineStarts.cpp
  bool SearchLineStarts(const char* from, const char* last);

  // RegexLineEndRuns.cpp
  bool SearchLineEndRuns(const char* from, const char* last);

  // RegexWordStarts.cpp
  bool AtWordStart(const char* position) const;
  const char* LastOfWordRun(const char* failedAt) const;

  // The matcher of the compiled program; it raises its errors through RaiseError.
  regex_matcher::TBacktracker backtracker{{this, &RaiseMatchError}};
  static void RaiseMatchError(void* engine, int code);

  // RegexSearch.cpp
  bool CompileExpression();
  bool EnsureProgram();
  bool AcceptInputLength(size_t length);
  void UseInput(const char* text, int32_t length, bool startsSubject, bool endsSubject = true);
  bool SearchSubject(const char* start);
  bool SearchUnendedView(const char* start);
  bool SearchUnendedByBound(const char* start);
  bool SearchDecidedBefore(const char* start, const char* decidedBefore);
  bool SearchFrom(const char* start);
  bool SearchByPlan(const char* start);
  // RegexAutomatonSearch.cpp
  void MakeAutomaton(regex_plan::TProgramFacts& facts);
  bool UsesAutomaton() const;
  bool SearchByAutomaton(const char* start);
  bool SearchUnendedByAutomaton(const char* start);
  regex_dfa::TLazyDfa* UnendedViewAutomaton() const;
  regex_dfa::TStartSkip AutomatonSkip() const;
  bool SearchCandidates(const char* from, const char* last);
  const char* AfterLeadingRun(const char* failedAt);
  bool PassesCandidateChecks(const char* position);
  bool TryMatchAt(const char* position);
  bool RepeatsItsFirstChar(const char* position) const;
  const char* FindMustContain(const char* from) const;
  bool RequiredLiteralAhead(const char* start);
};

// A readable listing of a compiled program, node by node: byte offset, opcode name, next target
// and operand (RegexDump.cpp). Used by rxtool --dump and by the compiler tests.
std::string DumpRegexProgram(std::string_view program);
