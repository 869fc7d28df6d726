// TRegexEngine: the plug-in's regular-expression engine, and its exception ERegexEngine.
//
// One object holds a pattern (Expression), a subject (InputString), the modifier flags, the
// character settings the syntax refers to, the compiled program and the match registers of the
// last search. The program format is stated in RegexProgram.h. The operations live in one file
// per stage:
//   RegexObject.cpp      construction, properties, modifiers, errors   (tests: RegexObjectTest)
//   RegexEmit.cpp        the two-pass emission layer                    (tests: RegexCompilerTest)
//   RegexCompiler.cpp    CompilePattern, ParseReg, ParseSequence, ParseQuantified
//   RegexAtoms.cpp       ParseAtom, escapes, literal runs, classes      (tests: RegexCompilerTest)
//   RegexProgramWalk.cpp the successor walk that the analyses below share (RegexProgramWalkTest)
//   RegexFirstChars.cpp  FirstCharsOf                                   (tests: RegexSearchTest)
//   RegexMatcher.cpp     MatchPrim, RegRepeat on an explicit stack      (tests: RegexMatcherTest)
//   RegexSearch.cpp      EnsureProgram, ExecPos, ExecNext, registers    (tests: RegexSearchTest)
//   RegexPrefilter.cpp   prefilters beyond the hints (line literal...)  (tests: RegexPrefilterTest)
//   RegexLiterals.cpp    the literal sets of a program                  (tests: RegexLiteralsTest)
//   RegexLiteralStarts.cpp the scans for the prefix and line literal sets (RegexLiteralsTest)
//   RegexStartScans.cpp  the vectorised start scans (ByteClassScan.h)   (tests: RegexPrefilterTest)
//   RegexLineEndRuns.cpp the scan of a class run up to a line end       (tests: RegexPrefilterTest)
//   RegexWordStarts.cpp  the starts of a pattern that begins a word    (tests: RegexWordStartsTest)
//   RegexPivotStages.cpp the walk back from a pivot char             (tests: RegexPivotStagesTest)
//   RegexRepeatedRun.cpp the check before «(\w+)\s+\1»               (tests: RegexRepeatedRunTest)
//   RegexMatchLength.cpp MaxMatchLength, the longest an attempt reads  (tests: RegexPrefilterTest)
//   RegexMinLength.cpp   MinCharsBefore, the chars before a node       (tests: RegexMinLengthTest)
//   RegexPlan.cpp        ChoosePlan, SearchPlan: the start strategy     (tests: RegexPlanTest)
//   RegexDump.cpp        DumpRegexProgram, the readable program listing
// Matches are checked against a literal recursive reference matcher in RegexOracleTest, and the
// compiler and matcher together against PCRE2 in RegexPcre2Test.
#pragma once

#include "BacktrackStack.h"
#include "ByteClassScan.h"
#include "LiteralSetScan.h"
#include "RegexLiterals.h"
#include "RegexMemo.h"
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

class ERegexEngine : public std::runtime_error {
public:
  ERegexEngine(const std::string& message, int code, int patternOffset)
      : std::runtime_error(message), Code(code), PatternOffset(patternOffset) {}

  int Code;
  int PatternOffset;
};

using TSwapCaseFunc = char (*)(void* context, char c);

// A 256-bit set of chars: char c is bit (c mod 8) of byte (c div 8).
struct TRegexCharSet {
  uint8_t bits[32] = {};

  bool Has(unsigned char c) const { return (bits[c >> 3] >> (c & 7)) & 1; }
  void Add(unsigned char c) { bits[c >> 3] |= static_cast<uint8_t>(1u << (c & 7)); }
  void AddAll() {
    for (auto& b : bits)
      b = 0xFF;
  }
  void Clear() {
    for (auto& b : bits)
      b = 0;
  }
};

// The settings that the chars a match can begin with depend on: an end-of-line test takes the
// line-break chars and the first of the paired separator, a literal compared through SwapCase
// the other case of its first char (swappedCase holds SwapCase of every char).
struct TFirstCharSettings {
  const TRegexCharSet& lineBreaks;
  bool pairedSeparatorSet;
  char pairedSeparatorFirst;
  const char* swappedCase;
};

// The chars with which a match that begins at any of the start nodes of the compiled program can
// begin (NUL among them for the end of the subject), found in one walk over the nodes that the
// starts lead to (RegexFirstChars.cpp); nothing when the program is corrupt.
std::optional<TRegexCharSet> FirstCharsOf(std::string_view program,
                                          std::span<const char* const> starts,
                                          const TFirstCharSettings& settings);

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

// Error codes, in the order of the error table (ErrorText in RegexObject.cpp).
enum TRegexErrorCode : int {
  reNoErrors = 0,
  reCompNullArgument = 100,
  reCompRegexpTooBig = 101,
  reCompParseRegTooManyBrackets = 102,
  reCompParseRegUnmatchedBrackets = 103,
  reCompParseRegUnmatchedBrackets2 = 104,
  reCompParseRegJunkOnEnd = 105,
  reCompPlusStarOperandCouldBeEmpty = 106,
  reCompNestedSQP = 107,
  reCompBadHexDigit = 108,
  reCompInvalidRange = 109,
  reCompParseAtomTrailingBackslash = 110,
  reCompNoHexCodeAfterBSlashX = 111,
  reCompHexCodeAfterBSlashXTooBig = 112,
  reCompUnmatchedSquareBrackets = 113,
  reCompInternalUrp = 114,
  reCompQuantifierFollowsNothing = 115,
  reCompTrailingBackslash = 116,
  reCompRarseAtomInternalDisaster = 119,
  reCompBracesArgTooBig = 122,
  reCompBracesMinGreaterThanMax = 124,
  reCompUnclosedComment = 125,
  reCompComplexBracesSwitchedOff = 126,
  reCompUnrecognizedModifier = 127,
  reCompBadLinePairedSeparator = 128,
  reExecRegRepeatCalledInappropriately = 1000,
  reExecMatchPrimMemoryCorruption = 1001,
  reExecMatchPrimCorruptedPointers = 1002,
  reExecNoExpression = 1003,
  reExecCorruptedProgram = 1004,
  reExecNoInputStringSpecified = 1005,
  reExecOffsetMustBeGreaterThanZero = 1006,
  reExecNextWithoutExec = 1007,
  reExecGetInputStringWithoutInputString = 1008,
  reDumpCorruptedOpcode = 1011,
  reModifierUnsupported = 1013,
  reExecLoopStackExceeded = 1014,
  reExecLoopWithoutEntry = 1015,
  reExecBacktrackStackExhausted = 1016,
  reExecInputStringTooLong = 1017,
  reBadPCodeImported = 2000,
};

// The codes below this one are compile errors: their messages carry the position in the pattern.
constexpr int kFirstNonCompileErrorCode = 1000;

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
  // Assigns a subject without copying it: the `length` chars at `text`, up to the first NUL
  // among them. text[length] must be a NUL (it ends the subject as the copy's terminator does),
  // and the chars must stay in place, unchanged, until the next subject is assigned or the
  // engine is destroyed. Otherwise as SetInputString.
  void SetInputView(const char* text, size_t length,
                    TViewStart viewStart = TViewStart::SubjectStart);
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
  std::string MatchText(int n) const;
  void ClearMatchRegisters();

  void DiscardProgram();
  int PatternOffset() const;
  virtual void RaiseError(int code);
  virtual std::string ErrorText(int code) const;

  // Read-only views of the compile results.
  std::string_view CompiledProgram() const;
  bool FirstCharSetHas(unsigned char c) const { return firstCharSet.Has(c); }
  char FirstCharHint() const { return firstCharHint; }
  bool AnchoredAtStart() const { return anchoredAtStart; }
  std::string MustContain() const;

  // The search prefilters beyond the compile hints (on by default). They never change a result,
  // only how many positions are tried; switching them off serves to show exactly that.
  void SetExtraPrefilters(bool on) { extraPrefilters = on; }
  // A literal that every match of the compiled program contains (empty when there is none, or
  // no program yet): a subject without it has no match. Unlike MustContain, it is found for
  // every pattern with one top-level alternative. With the i modifier it is compared through
  // SwapCase (RequiredLiteralFoldsCase) when SwapCase changes one of its chars, so the text as
  // written is only one of its spellings.
  std::string RequiredLiteral() const;
  bool RequiredLiteralFoldsCase() const {
    return requiredLiteral != nullptr && requiredLiteralFolds;
  }
  // Whether the text holds the required literal, compared as the program compares it (true when
  // there is none).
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
  // when there is no program yet, raising its errors as Exec would.
  regex_plan::TSearchPlan SearchPlan();
  // The same for the program compiled last, without compiling: the empty plan (no literal, no
  // bound) when there is none.
  regex_plan::TSearchPlan CompiledSearchPlan() const;

  // The most memory the matcher's backtracking stack may take (BacktrackStack.h has the default);
  // a search that needs more ends with error 1016.
  void SetBacktrackStackCap(size_t bytes) { backtrackStack.SetCapBytes(bytes); }
  size_t BacktrackStackCap() const { return backtrackStack.CapBytes(); }
  // Called by the matcher once every kProgressSteps of its steps, so that the caller of a long
  // search can do other work meanwhile, or end the search by raising from it: the exception
  // leaves Exec, ExecPos or ExecNext with no match registers set, and the next search on this
  // engine starts afresh. The engine only calls it; none (the default) calls nothing.
  static constexpr int32_t kProgressSteps = 4096;
  void SetProgressHook(std::function<void()> hook) { progressHook = std::move(hook); }

  // Whether the failure memo (RegexMemo.cpp) is in use for the current subject.
  bool FailureMemoActive() const { return failureTable.Active(); }
  // How many steps (failed paths, and chars counted by repeats) a search may take before it
  // makes the memo's table: by default (a negative value) regex_memo::kBudgetPerChar per subject
  // char plus kBudgetBase. 0 makes it at the first failure; INT64_MAX never (the plain
  // backtracker).
  void SetFailureMemoThreshold(int64_t failures) {
    memoThreshold = failures;
    SetMemoBudget();
  }

private:
  // One entry of the matcher's backtracking stack: a branching node's pending possibility or
  // the undo record of a change it made (RegexMatcher.cpp says what each kind holds). Subject
  // positions are offsets from inputBegin and nodes offsets into the program, so a frame is small.
  struct TBacktrackFrame {
    uint8_t kind;
    uint8_t level; // loop level or group number
    uint8_t flags;
    int32_t node; // the node that pushed the frame
    int32_t pos;  // the subject position to put back (-1: none, for a group register)
    int32_t count;
    int32_t limit;
  };

  // --- Match registers and matcher state (RegexMatcher.cpp, RegexSearch.cpp) ---
  const char* groupStart[regex_program::kMaxGroups] = {};
  const char* groupEnd[regex_program::kMaxGroups] = {};
  int32_t loopCounter[regex_program::kMaxLoopDepth + 1] = {}; // index 1..kMaxLoopDepth
  int32_t loopDepth = 0;

  // --- Compile results (RegexCompiler.cpp, RegexFirstChars.cpp) ---
  char firstCharHint = 0;
  bool anchoredAtStart = false;
  const char* mustContain = nullptr;
  int32_t mustContainLength = 0;
  TRegexCharSet firstCharSet;

  // --- Extra prefilters (RegexPrefilter.cpp) ---
  bool extraPrefilters = true;
  const char* requiredLiteral = nullptr; // in every match
  // The last scan for the required literal on the current subject: from where, and the place it
  // found (nullptr: none from there on).
  const char* requiredScanFrom = nullptr;
  const char* requiredFoundAt = nullptr;
  int32_t requiredLiteralLength = 0;
  bool requiredLiteralFolds = false; // compared through SwapCase
  // The fewest chars that every match consumes before the required literal: it stands at least
  // that far after the match's start.
  int32_t requiredLiteralLead = 0;
  size_t mustContainRarest = 0;
  static constexpr int kMaxFirstChars = 3;
  char firstChars[kMaxFirstChars] = {};    // the chars a match can begin with, when that few
  int firstCharCount = 0;                  // 0: more of them, or the end position among them
  char lineStartChars[2] = {};             // a match begins at a line start, after one of these
  int lineStartCharCount = 0;              // 0: the pattern does not begin with a multi-line "^"
  const char* leadingRunOperand = nullptr; // the single-char node of a leading «X+», or none
  // A match at p has the char of p again at p + backRefDistance (DeriveBackRefCheck); 0: none.
  int32_t backRefDistance = 0;
  bool backRefFolds = false;       // or its SwapCase there
  bool matchesWithinLines = false; // MatchesLieWithinLines
  int32_t maxMatchLength = -1;     // MaxMatchLength (RegexMatchLength.cpp)
  // The vectorised start scans (RegexStartScans.cpp).
  // linePrefixSet holds every char a match takes before its line literal, when linePrefixKnown.
  bool linePrefixKnown = false;
  TRegexCharSet linePrefixSet;
  // The literal sets of the program and the scans for them (RegexLiteralStarts.cpp): a match
  // begins with a literal of the prefix set when prefixScanSet; every match holds one of the line
  // literals, and lies within a line, when lineLiteralsSet.
  regex_literals::TLiteralFacts literalFacts;
  bool prefixScanSet = false;
  literal_set_scan::TLiteralSetFinder prefixFinder;
  bool lineLiteralsSet = false;
  regex_literals::TLiteralSet lineLiterals;
  literal_set_scan::TLiteralSetFinder lineLiteralFinder;
  int32_t leadingClassRunMin = 0; // a match begins with so many chars of leadingClassRunSet
  TRegexCharSet leadingClassRunSet;
  // A match begins in a run of pivotPrefixSet chars that ends right before a char that
  // pivotFilter takes (DerivePivot); none when pivotKnown is false.
  bool pivotKnown = false;
  double pivotShare = 0; // the expected share of a text's bytes that are pivot chars
  TRegexCharSet pivotPrefixSet;
  byte_class_scan::TStartFilter pivotFilter;
  // The pattern is a run of lineEndRunSet chars up to a multi-line "$" (DeriveLineEndRun).
  bool lineEndRunKnown = false;
  TRegexCharSet lineEndRunSet;
  // The nodes before the pivot as stages of a class and a most count (RegexPivotStages.cpp);
  // none when pivotStageCount is 0.
  struct TPivotStage {
    TRegexCharSet chars;
    int32_t max = 0;
  };
  static constexpr int kMaxPivotStages = 8;
  TPivotStage pivotStages[kMaxPivotStages];
  int pivotStageCount = 0;
  bool startFilterSet = false; // startFilter takes the first char of every match (and the
  byte_class_scan::TStartFilter startFilter; // second, when it has two classes)
  // A match begins where a word begins (RegexWordStarts.cpp); wordStartFilter finds the char
  // before such a place and the first char, when wordStartFilterSet.
  bool wordStartsOnly = false;
  bool wordStartFilterSet = false;
  byte_class_scan::TStartFilter wordStartFilter;
  // A match begins with a group of a run of repeatedRunGroupSet chars, a run of
  // repeatedRunGapSet chars and a reference to the group (RegexRepeatedRun.cpp).
  bool repeatedRunCheck = false;
  bool repeatedRunFolds = false; // the reference compares through SwapCase
  TRegexCharSet repeatedRunGroupSet;
  TRegexCharSet repeatedRunGapSet;

  const char* scanPos = nullptr;
  const char* inputBegin = nullptr;
  const char* inputEnd = nullptr;

  // --- Compiler state (RegexCompiler.cpp, RegexAtoms.cpp, RegexEmit.cpp) ---
  const char* parsePos = nullptr;
  int32_t groupCount = 0;
  char sizingSink = 0;
  char* emitPos = nullptr;
  int32_t programSize = 0;
  const char* parseStart = nullptr;
  bool expressionCompiled = false;

  std::unique_ptr<char[]> compiledProgram;
  int32_t compiledProgramSize = 0;
  std::unique_ptr<char[]> expression; // NUL-terminated copy, none when no pattern is stored
  // The subject: inputText[inputLength] is a NUL. It points into inputCopy after SetInputString,
  // into the caller's chars after SetInputView; none until a subject is assigned.
  const char* inputText = nullptr;
  int32_t inputLength = 0;
  bool inputStartsSubject = true;    // false for a view that starts after a line break
  std::unique_ptr<char[]> inputCopy; // SetInputString's copy, kept for later subjects
  size_t inputCapacity = 0;          // the size of inputCopy's buffer
  int lastError = 0;

  uint32_t modifierFlags = 0;
  uint32_t compileModifiers = 0;
  uint32_t programModifiers = 0;

  std::string spaceCharacters;
  std::string wordCharacters;
  TSwapCaseFunc swapCase = nullptr;
  void* swapCaseContext = nullptr;
  std::string lineBreakChars;
  bool pairedSeparatorSet = false;
  char pairedSeparatorFirst = 0;
  char pairedSeparatorSecond = 0;
  // The chars of LineBreakChars and WordCharacters, rebuilt for every compilation: a new value of
  // either setting discards the program, so the sets hold for every search with it.
  TRegexCharSet lineBreakSet;
  TRegexCharSet wordCharSet;
  // The chars a line separator can begin with (NUL, the line breaks, the paired separator's
  // first), for the vector scan of a repeat of "any char but a separator"; unset when they take
  // more tests than a byte class holds.
  bool separatorStartsKnown = false;
  byte_class_scan::TStartFilter separatorStarts;
  // SwapCase of every char, made with those sets (the setter of SwapCase discards the program
  // too): every case-insensitive comparison of the compiler, the matcher, the first-character set
  // and the prefilters reads it, so each asks SwapCase through one table look-up.
  char swappedCase[256] = {};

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

  // The matcher's backtracking stack; kept between searches so that no attempt allocates.
  backtrack_stack::TBlockStack<TBacktrackFrame> backtrackStack;

  // --- The failure memo (RegexMemo.cpp) ---
  regex_memo::TMemoPlan memoPlan;         // per program, built when first needed
  regex_memo::TFailureTable failureTable; // per subject, made when a search fails too often
  // The steps (failed paths, chars counted by repeats) the current search may still take; below
  // 0 the table is made.
  int64_t memoStepsLeft = 0;
  int64_t memoBudget = 0;     // the steps a search on the current subject starts with
  int64_t memoThreshold = -1; // SetFailureMemoThreshold

  // SetProgressHook, and the matcher's steps left until it is called next.
  std::function<void()> progressHook;
  int32_t progressStepsLeft = kProgressSteps;

  char SwapCase(char c) const { return swappedCase[static_cast<unsigned char>(c)]; }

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
  void DeriveSearchHints(int flags);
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

  // RegexFirstChars.cpp
  TRegexCharSet FirstCharsFrom(std::span<const char* const> starts);

  // RegexPrefilter.cpp
  void DerivePrefilters();
  void DeriveLineStartChars(const char* first);
  bool NodeConsumesLineBreak(const char* node) const;
  bool HasOtherCase(const char* text, int32_t length) const;
  struct TProgramTraits {
    bool consumesLineBreak = false;
    bool hasBackRef = false;
  };
  TProgramTraits ProgramTraits() const;
  void DeriveLeadingRun(const char* first, const TProgramTraits& traits);
  void DeriveBackRefCheck(const char* first);
  bool DeriveMatchesWithinLines(const TProgramTraits& traits) const;

  // RegexPlan.cpp: the start strategy, chosen once per compile for either prefilter setting.
  regex_plan::TStartStrategy startWithPrefilters = regex_plan::TStartStrategy::FirstCharSet;
  regex_plan::TStartStrategy startWithoutPrefilters = regex_plan::TStartStrategy::FirstCharSet;
  void ChoosePlan();
  regex_plan::TStartStrategy PlannedStart() const;
  bool PlansLineLiteralRuns() const;
  bool PlansPivotRuns() const;

  // RegexMatchLength.cpp
  int32_t DeriveMaxMatchLength() const;

  // RegexStartScans.cpp
  bool AddConsumedChars(const char* node, TRegexCharSet& chars) const;
  void DeriveLinePrefix(const char* first, const char* literalNode);
  void DeriveStartScans(const char* soleChain);
  bool AddRangeChars(const char* from, const char* to, TRegexCharSet& chars) const;
  bool AddPivotChars(const char* node, TRegexCharSet& chars) const;
  void DerivePivot(const char* soleChain);
  bool SearchPivotRuns(const char* start);
  bool DeriveSecondChars(TRegexCharSet& second);
  template <typename FindNext>
  bool SearchFoundStarts(const char* from, const char* to, FindNext findNext);
  bool SearchClassRuns(const char* from, const char* last);
  bool SearchFilteredStarts(const char* from, const char* last);
  const char* LineRunStart(const char* from, const char* occurrence) const;

  // RegexLiteralStarts.cpp
  void DeriveLiteralStarts(const char* soleChain, const TProgramTraits& traits);
  // The expected share of a text's bytes that are one of the chars (ByteRarity.h).
  static double ShareOfChars(const TRegexCharSet& chars);
  double StartCandidateShare() const;
  bool SearchPrefixLiterals(const char* from, const char* last);

  // RegexLineEndRuns.cpp
  void DeriveLineEndRun(const char* soleChain);
  bool SearchLineEndRuns(const char* from, const char* last);
  // RegexPivotStages.cpp
  void DerivePivotStages(const char* soleChain, const char* pivotNode);
  const char* PivotRunStart(const char* from, const char* pivot) const;

  // RegexRepeatedRun.cpp
  const char* RunRepeatAt(const char* node, TRegexCharSet& chars) const;
  void DeriveRepeatedRunCheck(const char* first);
  bool RepeatsItsRun(const char* position) const;

  // RegexWordStarts.cpp
  void DeriveWordStarts(const char* first);
  bool AtWordStart(const char* position) const;
  const char* LastOfWordRun(const char* failedAt) const;
  bool SearchWordStarts(const char* from, const char* last);

  // RegexMatcher.cpp
  bool MatchPrim(const char* node);
  const char* StepFrom(const char* node, const char* next);
  const char* EnterLoop(const char* next);
  const char* SetGroupRegister(uint8_t op, const char* next);
  const char* AbandonMatch();
  template <bool kMemo>
  bool RunMatcher(const char* node);
  int32_t RegRepeat(const char* operand, int32_t max);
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
  bool PassMemo(const char* node);
  void ReportProgress();

  // RegexMemo.cpp
  void BuildMemoPlan();
  bool ActivateMemo();
  void ForgetFailures(bool programChanged);
  int32_t MemoRow(const regex_memo::TMemoNode& memo, bool bitsZero) const;
  const regex_memo::TMemoNode* RecordedNode(const char* node) const;
  int32_t MemoRowAt(const char* node) const;
  bool OperandTakes(const char* repeat, const char* at);
  bool AnyKeyFailed(const regex_memo::TMemoNode& memo, int32_t bitsZeroRow, int32_t pos) const;
  bool KnownToFail(const char* node, int32_t row, int32_t pos);
  int32_t RepeatCountsLeft(const char* node, const char* start);
  void RecordFailure(int32_t row, int32_t pos);

  // RegexSearch.cpp
  void SetMemoBudget();
  bool CompileExpression();
  void BuildCharSettingSets();
  bool EnsureProgram();
  bool AcceptInputLength(size_t length);
  void UseInput(const char* text, int32_t length);
  bool SearchFrom(const char* start);
  bool SearchCandidates(const char* from, const char* last);
  bool SearchRunsWithLiteral(const char* start);
  bool SearchLineStarts(const char* from, const char* last);
  const char* AfterLeadingRun(const char* failedAt);
  bool SearchFirstChars(const char* from, const char* last);
  bool TryMatchAt(const char* position);
  bool RepeatsItsFirstChar(const char* position) const;
  const char* FindMustContain(const char* from) const;
  bool RequiredLiteralAhead(const char* from);
  const char* FindLineLiteral(const char* from) const;
};

// A readable listing of a compiled program, node by node: byte offset, opcode name, next target
// and operand (RegexDump.cpp). Used by rxtool --dump and by the compiler tests.
std::string DumpRegexProgram(std::string_view program);
