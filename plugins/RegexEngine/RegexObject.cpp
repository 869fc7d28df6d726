// The engine object itself: construction, the properties and their setters, the modifier flags,
// discarding the compiled program, and error reporting with the table of error texts.
// Entry points: the TRegexEngine constructor, the Set* properties, RaiseError.
// Tests: tests/plugins/RegexEngine/RegexObjectTest.cpp.
#include "RegexEngine.h"

#include <cctype>
#include <cstring>
#include <iterator>

// The constructor reads these values when an engine is made, so a change here reaches engines
// constructed afterwards and leaves existing ones as they are.
TRegexEngineDefaults RegexEngineDefaults;

namespace {

// The first and last index bound the range checks of GetModifierFlag and SetModifierFlag, and the
// first is also the base subtracted before the bit table is indexed.
constexpr int kFirstModifierIndex = miI;
constexpr int kLastModifierIndex = miX;

// The modifiers in index order: their letters and their bits.
constexpr char kModifierLetters[] = "irsgmx";
// The order must match kModifierLetters and the mi indexes, because both lookups work by position
// alone: the letter 'g' stands at 3, and so does rmG.
constexpr uint32_t kModifierBits[] = {rmI, rmR, rmS, rmG, rmM, rmX};
// This compares sizes, not order: six bits for six indexes, and seven chars in the letter array
// because its terminating NUL counts too.
static_assert(std::size(kModifierBits) == kLastModifierIndex - kFirstModifierIndex + 1 &&
              std::size(kModifierLetters) == std::size(kModifierBits) + 1);

// Does no range check of its own, so a caller must first make sure that the index lies between miI
// and miX.
uint32_t ModifierBitOfIndex(int index) {
  return kModifierBits[index - kFirstModifierIndex];
}

// 0 for a char that is no modifier letter; upper-case letters count as lower-case ones.
uint32_t ModifierBitOfLetter(char letter) {
  // The cast matters where char is signed: std::tolower is undefined for negative values other
  // than EOF.
  const int lower = std::tolower(static_cast<unsigned char>(letter));
  // std::strchr also finds the terminating NUL, so searching for 0 would give position 6, one past
  // the end of kModifierBits. A NUL char is therefore turned away before the search.
  const char* found = lower == 0 ? nullptr : std::strchr(kModifierLetters, lower);
  return found == nullptr ? 0 : kModifierBits[found - kModifierLetters];
}

// A NUL-terminated copy of the text up to its first NUL.
std::unique_ptr<char[]> CopyUpToNul(const std::string& text) {
  // The length is taken from the C string, not from text.size(): a text of 'a', NUL, 'b' has
  // length 1 and is copied into a buffer of 2 bytes.
  const size_t length = std::strlen(text.c_str());
  auto copy = std::make_unique<char[]>(length + 1);
  std::memcpy(copy.get(), text.c_str(), length);
  copy[length] = '\0';
  return copy;
}

struct TErrorTextEntry {
  int code;
  const char* text;
};

// The error texts, in code order.
constexpr TErrorTextEntry kErrorTexts[] = {
    {reNoErrors, "No errors"},
    {reCompNullArgument, "TRegexEngine(comp): Null Argument"},
    {reCompRegexpTooBig, "TRegexEngine(comp): Regexp Too Big"},
    {reCompParseRegTooManyBrackets, "TRegexEngine(comp): ParseReg Too Many ()"},
    {reCompParseRegUnmatchedBrackets, "TRegexEngine(comp): ParseReg Unmatched ()"},
    {reCompParseRegUnmatchedBrackets2, "TRegexEngine(comp): ParseReg Unmatched ()"},
    {reCompParseRegJunkOnEnd, "TRegexEngine(comp): ParseReg Junk On End"},
    {reCompPlusStarOperandCouldBeEmpty, "TRegexEngine(comp): *+ Operand Could Be Empty"},
    {reCompNestedSQP, "TRegexEngine(comp): Nested *?+"},
    {reCompBadHexDigit, "TRegexEngine(comp): Bad Hex Digit"},
    {reCompInvalidRange, "TRegexEngine(comp): Invalid [] Range"},
    {reCompParseAtomTrailingBackslash, "TRegexEngine(comp): Parse Atom Trailing \\"},
    {reCompNoHexCodeAfterBSlashX, "TRegexEngine(comp): No Hex Code After \\x"},
    {reCompHexCodeAfterBSlashXTooBig, "TRegexEngine(comp): Hex Code After \\x Is Too Big"},
    {reCompUnmatchedSquareBrackets, "TRegexEngine(comp): Unmatched []"},
    {reCompInternalUrp, "TRegexEngine(comp): Internal Urp"},
    {reCompQuantifierFollowsNothing, "TRegexEngine(comp): ?+*{ Follows Nothing"},
    {reCompTrailingBackslash, "TRegexEngine(comp): Trailing \\"},
    {reCompRarseAtomInternalDisaster, "TRegexEngine(comp): RarseAtom Internal Disaster"},
    {reCompBracesArgTooBig, "TRegexEngine(comp): BRACES Argument Too Big"},
    {reCompBracesMinGreaterThanMax, "TRegexEngine(comp): BRACE Min Param Greater then Max"},
    {reCompUnclosedComment, "TRegexEngine(comp): Unclosed (?#Comment)"},
    {reCompComplexBracesSwitchedOff,
     "TRegexEngine(comp): Braces '{min,max}' and non-greedy ops '*?', '+?', '?"
     "?' for complex "
     "cases are switched off in this build"},
    {reCompUnrecognizedModifier, "TRegexEngine(comp): Urecognized Modifier"},
    {reCompBadLinePairedSeparator, "TRegexEngine(comp): LinePairedSeparator must countain two "
                                   "different chars or no chars at all"},
    {reExecRegRepeatCalledInappropriately, "TRegexEngine(exec): RegRepeat Called Inappropriately"},
    {reExecMatchPrimMemoryCorruption, "TRegexEngine(exec): MatchPrim Memory Corruption"},
    {reExecMatchPrimCorruptedPointers, "TRegexEngine(exec): MatchPrim Corrupted Pointers"},
    {reExecNoExpression, "TRegexEngine(exec): Not Assigned Expression Property"},
    {reExecCorruptedProgram, "TRegexEngine(exec): Corrupted Program"},
    {reExecNoInputStringSpecified, "TRegexEngine(exec): No Input String Specified"},
    {reExecOffsetMustBeGreaterThanZero, "TRegexEngine(exec): Offset Must Be Greater Then 0"},
    {reExecNextWithoutExec, "TRegexEngine(exec): ExecNext Without Exec[Pos]"},
    {reExecGetInputStringWithoutInputString,
     "TRegexEngine(exec): GetInputString Without InputString"},
    {reDumpCorruptedOpcode, "TRegexEngine(dump): Corrupted Opcode"},
    {reExecLoopStackExceeded, "TRegexEngine(exec): Loop Stack Exceeded"},
    {reExecLoopWithoutEntry, "TRegexEngine(exec): Loop Without LoopEntry !"},
    {reExecBacktrackStackExhausted, "TRegexEngine(exec): Backtrack Stack Exhausted"},
    {reExecInputStringTooLong, "TRegexEngine(exec): Input String Too Long"},
    {reBadPCodeImported, "TRegexEngine(misc): Bad p-code imported"},
};

} // namespace

TRegexEngine::TRegexEngine() {
  SetModifierFlag(miI, RegexEngineDefaults.ModifierI);
  SetModifierFlag(miR, RegexEngineDefaults.ModifierR);
  SetModifierFlag(miS, RegexEngineDefaults.ModifierS);
  SetModifierFlag(miG, RegexEngineDefaults.ModifierG);
  SetModifierFlag(miM, RegexEngineDefaults.ModifierM);
  spaceCharacters = RegexEngineDefaults.SpaceCharacters;
  wordCharacters = RegexEngineDefaults.WordCharacters;
  swapCase = RegexEngineDefaults.SwapCase ? RegexEngineDefaults.SwapCase : &DefaultSwapCase;
  lineBreakChars = RegexEngineDefaults.LineBreakChars;
  SetLinePairedSeparator(RegexEngineDefaults.LinePairedSeparator);
  backtracker.SetStackCapBytes(backtrack_stack::DefaultBacktrackStackCap());
}

TRegexEngine::~TRegexEngine() = default;

std::string TRegexEngine::Expression() const {
  return expression ? std::string(expression.get()) : std::string();
}

void TRegexEngine::SetExpression(const std::string& text) {
  // Setting the same text again keeps the compiled program and the failure memo. The comparison
  // stops at the first NUL, just as the stored copy does, so texts that differ only after a NUL
  // count as equal. A null expression compares as the empty text.
  if (expressionCompiled && std::strcmp(text.c_str(), expression ? expression.get() : "") == 0)
    return;
  expressionCompiled = false;
  expression.reset();
  DiscardProgram();
  // An empty text leaves expression null instead of pointing to an empty string.
  if (!text.empty())
    expression = CopyUpToNul(text);
}

std::string TRegexEngine::InputString() const {
  // The explicit length keeps NUL chars inside the subject, unlike the expression, which ends at
  // its first NUL.
  return inputText != nullptr ? std::string(inputText, inputLength) : std::string();
}

bool TRegexEngine::GetModifierFlag(int index) {
  // The check must come before ModifierBitOfIndex, which would read outside its table. RaiseError
  // throws, so the return after it is not reached.
  if (index < kFirstModifierIndex || index > kLastModifierIndex) {
    RaiseError(reModifierUnsupported);
    return false;
  }
  return (modifierFlags & ModifierBitOfIndex(index)) != 0;
}

void TRegexEngine::SetModifierFlag(int index, bool on) {
  if (index < kFirstModifierIndex || index > kLastModifierIndex) {
    RaiseError(reModifierUnsupported);
    return;
  }
  if (on)
    modifierFlags |= ModifierBitOfIndex(index);
  else
    modifierFlags &= ~ModifierBitOfIndex(index);
}

// Applies the letters to flags from left to right. A '-' switches to clearing for the rest of the
// text, and nothing switches back: "im-s" sets rmI and rmM and clears rmS, and "i-i" ends with rmI
// cleared. An unknown letter gives false at once, but the letters before it have already changed
// flags, so a caller that needs the old value must keep a copy. Empty text gives true and changes
// nothing.
bool TRegexEngine::ParseModifierLetters(const std::string& letters, uint32_t& flags) {
  bool setting = true;
  for (const char letter : letters) {
    if (letter == '-') {
      setting = false;
      continue;
    }
    const uint32_t bit = ModifierBitOfLetter(letter);
    if (bit == 0)
      return false;
    if (setting)
      flags |= bit;
    else
      flags &= ~bit;
  }
  return true;
}

// The character settings are compiled into classes and into the first-character set, so a new
// value discards the program: compiled classes, the set and the matcher never disagree.
void TRegexEngine::SetSpaceCharacters(const std::string& chars) {
  spaceCharacters = chars;
  DiscardProgram();
}

void TRegexEngine::SetWordCharacters(const std::string& chars) {
  wordCharacters = chars;
  DiscardProgram();
}

void TRegexEngine::SetLineBreakChars(const std::string& chars) {
  lineBreakChars = chars;
  DiscardProgram();
}

// A null f selects DefaultSwapCase. The context is stored as a bare pointer and the engine takes
// no ownership of it.
void TRegexEngine::SetSwapCase(TSwapCaseFunc f, void* context) {
  swapCase = f ? f : &DefaultSwapCase;
  swapCaseContext = context;
  DiscardProgram();
}

std::string TRegexEngine::LinePairedSeparator() const {
  if (!pairedSeparatorSet)
    return std::string();
  // The braces make a string of the two chars; with parentheses the first char would be taken as a
  // repeat count.
  return std::string{pairedSeparatorFirst, pairedSeparatorSecond};
}

// Accepts an empty text, which switches the pair off, or two different chars. Anything else, such
// as one char or the same char twice, raises an error before any member of the pair has changed.
// Setting the value already in force returns early, so the compiled program is kept.
void TRegexEngine::SetLinePairedSeparator(const std::string& pair) {
  if (pair.size() == 2) {
    if (pair[0] == pair[1]) {
      RaiseError(reCompBadLinePairedSeparator);
      return;
    }
    if (pairedSeparatorSet && pairedSeparatorFirst == pair[0] && pairedSeparatorSecond == pair[1])
      return;
    pairedSeparatorSet = true;
    pairedSeparatorFirst = pair[0];
    pairedSeparatorSecond = pair[1];
    DiscardProgram();
  } else if (pair.empty()) {
    if (!pairedSeparatorSet)
      return;
    pairedSeparatorSet = false;
    DiscardProgram();
  } else {
    RaiseError(reCompBadLinePairedSeparator);
  }
}

void TRegexEngine::DiscardProgram() {
  backtracker.SetProgram(nullptr);
  program.reset();
  compiling.reset();
  prefilterPlan = {};
  hintPlan = {};
  automaton.reset();
  supersetAutomaton.reset();
}

// Gives 0 while either parse pointer is null, so RaiseError can call it for errors raised outside
// a parse.
int TRegexEngine::PatternOffset() const {
  if (parsePos == nullptr || parseStart == nullptr)
    return 0;
  return static_cast<int>(parsePos - parseStart);
}

void TRegexEngine::RaiseMatchError(void* engine, int code) {
  static_cast<TRegexEngine*>(engine)->RaiseError(code);
}

void TRegexEngine::RaiseError(int code) {
  // The code is stored before the throw, so lastError still tells it after the exception has been
  // caught. This function does not return normally on any path.
  lastError = code;
  std::string message = ErrorText(code);
  // Only codes below kFirstNonCompileErrorCode get the position in their text, for example " (pos
  // 5)"; the exception carries the offset for every code.
  if (code < kFirstNonCompileErrorCode)
    message += " (pos " + std::to_string(PatternOffset()) + ")";
  throw ERegexEngine(message, code, PatternOffset());
}

std::string TRegexEngine::ErrorText(int code) const {
  // A linear search that takes the first match, so the lookup does not depend on the table's
  // order.
  for (const auto& entry : kErrorTexts)
    if (entry.code == code)
      return entry.text;
  return "Unknown error";
}

std::string_view TRegexEngine::CompiledProgram() const {
  if (!program)
    return {};
  return program->Text();
}

const regex_literals::TLiteralSet& TRegexEngine::RequiredLiterals() const {
  static const regex_literals::TLiteralSet kUnknown;
  return program ? prefilterPlan.requiredLiterals : kUnknown;
}

bool TRegexEngine::HoldsRequiredLiteral(std::string_view text) const {
  if (!program || !prefilterPlan.requiredFinder)
    return true;
  const char* end = text.data() + text.size();
  return prefilterPlan.requiredFinder->Find(text.data(), end, end) != nullptr;
}

std::string TRegexEngine::MustContain() const {
  return program ? prefilterPlan.mustContain : std::string();
}
