// TRegexEngine: the plug-in's regular-expression engine, and its exception ERegexEngine.
//
// One object holds a pattern (Expression), a subject (InputString), the modifier flags, the
// character settings the syntax refers to, the compiled program (a value fixed after compiling,
// RegexCompiledProgram.h) and the match registers of the last search. The program format is
// stated in RegexProgram.h. The operations live in one file per stage:
//   RegexObject.cpp      construction, properties, modifiers, errors   (tests: RegexObjectTest)
//   RegexCompiledProgram.cpp the char settings a program is compiled under (RegexObjectTest)
//   RegexEmit.cpp        the two-pass emission layer                    (tests: RegexCompilerTest)
//   RegexCompiler.cpp    CompilePattern, ParseReg, ParseSequence, ParseQuantified
//   RegexAtoms.cpp       ParseAtom, escapes, literal runs, classes      (tests: RegexCompilerTest)
//   RegexProgramWalk.cpp the successor walk that the analyses below share (RegexProgramWalkTest)
//   RegexFirstChars.cpp  FirstCharsOf                                   (tests: RegexSearchTest)
//   RegexMatcher.h/.cpp  TBacktracker: one attempt on an explicit stack  (tests: RegexMatcherTest)
//   RegexMemo.h/.cpp     the backtracker's failure memo                  (tests: RegexMemoTest)
//   RegexSearch.cpp      EnsureProgram, ExecPos, ExecNext, registers    (tests: RegexSearchTest)
//   RegexPrefilter.cpp   prefilters beyond the hints (line literal...)  (tests: RegexPrefilterTest)
//   RegexLiterals.cpp    the literal sets of a program                  (tests: RegexLiteralsTest)
//   RegexLiteralStarts.cpp the scans for the prefix and line literal sets (RegexLiteralsTest)
//   RegexStartScans.cpp  the vectorised start scans (ByteClassScan.h)   (tests: RegexPrefilterTest)
//   RegexLineEndRuns.cpp the scan of a class run up to a line end       (tests: RegexPrefilterTest)
//   RegexWordStarts.cpp  the starts of a pattern that begins a word    (tests: RegexWordStartsTest)
//   RegexPivotStages.cpp the walk back from a pivot char             (tests: RegexPivotStagesTest)
//   RegexRepeatedRun.cpp the check before «(\w+)\s+\1», «(\w+)-\1»   (tests: RegexRepeatedRunTest)
//   RegexMatchLength.cpp MaxMatchLength, the longest an attempt reads  (tests: RegexPrefilterTest)
//   RegexMinLength.cpp   MinCharsBefore, the chars before a node       (tests: RegexMinLengthTest)
//   RegexPlan.cpp        ChoosePlan, SearchPlan: the start strategy     (tests: RegexPlanTest)
//   RegexDump.cpp        DumpRegexProgram, the readable program listing
// Matches are checked against a literal recursive reference matcher in RegexOracleTest, and the
// compiler and matcher together against PCRE2 in RegexPcre2Test.
#pragma once

#include "ByteClassScan.h"
#include "LiteralSetScan.h"
#include "RegexCompiledProgram.h"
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

class ERegexEngine : public std::runtime_error {
public:
  ERegexEngine(const std::string& message, int code, int patternOffset)
      : std::runtime_error(message), Code(code), PatternOffset(patternOffset) {}

  int Code;
  int PatternOffset;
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
  bool FirstCharSetHas(unsigned char c) const { return firstCharSet.Has(c); }
  char FirstCharHint() const { return firstCharHint; }
  bool AnchoredAtStart() const { return anchoredAtStart; }
  std::string MustContain() const;

  // The search prefilters beyond the compile hints (on by default). They never change a result,
  // only how many positions are tried; switching them off serves to show exactly that.
  void SetExtraPrefilters(bool on) { extraPrefilters = on; }
  // The literals one of which every match of the compiled program holds (an unknown set when no
  // such set is known, or there is no program yet): a subject without any of them has no match.
  // It is the held set of the literal extraction (RegexLiterals.h), found through groups and
  // alternations, or the longest literal on the chain of a sole top-level alternative when that
  // set is past the extraction's bounds. A literal that folds is compared through SwapCase.
  const regex_literals::TLiteralSet& RequiredLiterals() const { return requiredLiterals; }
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
  // when there is no program yet, raising its errors as Exec would.
  regex_plan::TSearchPlan SearchPlan();
  // The same for the program compiled last, without compiling: the empty plan (no literal, no
  // bound) when there is none.
  regex_plan::TSearchPlan CompiledSearchPlan() const;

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

  // --- Compile results (RegexCompiler.cpp, RegexFirstChars.cpp) ---
  char firstCharHint = 0;
  bool anchoredAtStart = false;
  const char* mustContain = nullptr;
  int32_t mustContainLength = 0;
  TRegexCharSet firstCharSet;

  // --- Extra prefilters (RegexPrefilter.cpp) ---
  bool extraPrefilters = true;
  // The required literals and their scan (RequiredLiterals); none when requiredLiteralsSet is
  // false.
  bool requiredLiteralsSet = false;
  bool requiredChecked = false; // each start and subject is checked for them
  regex_literals::TLiteralSet requiredLiterals;
  literal_set_scan::TLiteralSetFinder requiredFinder;
  // The last scan for the required literals on the current subject: from where, and the place
  // it found (nullptr: none from there on).
  const char* requiredScanFrom = nullptr;
  const char* requiredFoundAt = nullptr;
  // The fewest chars that every match consumes before its required literal: it stands at least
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
  // A match begins with a group of a run of repeatedRunGroupSet chars, a gap of one char of each
  // of the repeatedRunSteps, then a run of repeatedRunGapSet chars when repeatedRunEndsInRun,
  // and a reference to the group (RegexRepeatedRun.cpp).
  static constexpr int kMaxRepeatedRunSteps = 8;
  bool repeatedRunCheck = false;
  bool repeatedRunFolds = false; // the reference compares through SwapCase
  bool repeatedRunEndsInRun = false;
  int repeatedRunStepCount = 0;
  TRegexCharSet repeatedRunGroupSet;
  TRegexCharSet repeatedRunSteps[kMaxRepeatedRunSteps];
  TRegexCharSet repeatedRunGapSet;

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

  // The program of the expression, none until it is compiled; `compiling` is the one the
  // compiler is writing, handed over to `program` when its bytes are complete.
  std::unique_ptr<const regex_program::TCompiledProgram> program;
  std::unique_ptr<regex_program::TCompiledProgram> compiling;
  std::unique_ptr<char[]> expression; // NUL-terminated copy, none when no pattern is stored
  // The subject: inputText[inputLength] is a NUL. It points into inputCopy after SetInputString,
  // into the caller's chars after SetInputView; none until a subject is assigned.
  const char* inputText = nullptr;
  int32_t inputLength = 0;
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
  void DeriveRequiredLiterals(const char* soleChain);
  bool BuildRequiredFinder();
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
  const char* DeriveRepeatedRunSteps(const char* node);
  void DeriveRepeatedRunCheck(const char* first);
  bool RepeatsItsRun(const char* position) const;

  // RegexWordStarts.cpp
  void DeriveWordStarts(const char* first);
  bool AtWordStart(const char* position) const;
  const char* LastOfWordRun(const char* failedAt) const;
  bool SearchWordStarts(const char* from, const char* last);

  // The matcher of the compiled program; it raises its errors through RaiseError.
  regex_matcher::TBacktracker backtracker{{this, &RaiseMatchError}};
  static void RaiseMatchError(void* engine, int code);

  // RegexSearch.cpp
  bool CompileExpression();
  bool EnsureProgram();
  bool AcceptInputLength(size_t length);
  void UseInput(const char* text, int32_t length, bool startsSubject);
  bool SearchFrom(const char* start);
  bool SearchCandidates(const char* from, const char* last);
  bool SearchRunsWithLiteral(const char* start);
  bool SearchLineStarts(const char* from, const char* last);
  const char* AfterLeadingRun(const char* failedAt);
  bool SearchFirstChars(const char* from, const char* last);
  bool TryMatchAt(const char* position);
  bool RepeatsItsFirstChar(const char* position) const;
  const char* FindMustContain(const char* from) const;
  bool RequiredLiteralAhead(const char* start);
  const char* FindLineLiteral(const char* from) const;
};

// A readable listing of a compiled program, node by node: byte offset, opcode name, next target
// and operand (RegexDump.cpp). Used by rxtool --dump and by the compiler tests.
std::string DumpRegexProgram(std::string_view program);
