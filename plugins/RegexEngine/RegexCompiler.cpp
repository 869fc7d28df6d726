// The upper half of the pattern compiler: CompilePattern runs the sizing and the emitting pass and
// plans the search of the program (PlanSearch); ParseReg, ParseSequence and ParseQuantified parse
// alternations, alternatives and quantified pieces. Covered by
// tests/plugins/RegexEngine/RegexCompilerTest.cpp.
#include "RegexEngine.h"
#include "RegexProgram.h"

#include <cstring>

using namespace regex_program;

namespace {

bool IsQuantifierChar(char c) {
  return c == '*' || c == '+' || c == '?' || c == '{';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

} // namespace

bool TRegexEngine::CompilePattern(const char* pattern) {
  // Whatever fails between the passes leaves no program behind. RaiseError has already taken the
  // error's position from parsePos and parseStart when this runs.
  auto abandon = [this] {
    DiscardProgram();
    parseStart = nullptr;
    expressionCompiled = false;
  };
  parsePos = nullptr;
  parseStart = pattern;
  DiscardProgram();
  try {
    if (pattern == nullptr) {
      RaiseError(reCompNullArgument);
      abandon();
      return false;
    }
    compiling = std::make_unique<TCompiledProgram>();
    compiling->chars = TCharSettings::Make(lineBreakChars, wordCharacters, LinePairedSeparator(),
                                           swapCase, swapCaseContext);
    compiling->modifiers = modifierFlags;
    compileModifiers = modifierFlags;
    int flags = 0;

    // Sizing pass: every syntax error is raised here, before anything is allocated.
    parsePos = pattern;
    groupCount = 1;
    programSize = 0;
    emitPos = &sizingSink;
    AppendByte(static_cast<char>(kProgramSignature));
    if (ParseReg(false, flags) == nullptr) {
      abandon();
      return false;
    }

    compiling->bytes = std::make_unique<char[]>(static_cast<size_t>(programSize));
    compiling->size = programSize;

    // Emitting pass: the same parse from the same starting state writes the counted bytes.
    compileModifiers = modifierFlags;
    parsePos = pattern;
    groupCount = 1;
    emitPos = compiling->bytes.get();
    AppendByte(static_cast<char>(kProgramSignature));
    if (ParseReg(false, flags) == nullptr) {
      abandon();
      return false;
    }
    if (emitPos != compiling->bytes.get() + compiling->size) {
      RaiseError(reExecCorruptedProgram);
      abandon();
      return false;
    }
    compiling->groupCount = groupCount;
    program = std::move(compiling);
    backtracker.SetProgram(program.get());

    PlanSearch((flags & pfLeadingRepeat) != 0);
  } catch (...) {
    abandon();
    throw;
  }
  parseStart = nullptr;
  expressionCompiled = true;
  return true;
}

// The analyses of the new program, and its plans with the extra prefilters and without them.
void TRegexEngine::PlanSearch(bool leadingRepeat) {
  regex_plan::TProgramFacts facts = regex_plan::AnalyseProgram(*program, leadingRepeat);
  MakeAutomaton(facts);
  if (!facts.firstCharsKnown)
    RaiseError(reExecMatchPrimMemoryCorruption);
  prefilterPlan = regex_plan::ChoosePlan(facts, true);
  hintPlan = regex_plan::ChoosePlan(facts, false);
  // The place of the last program's required literal says nothing about this one's.
  requiredScanFrom = nullptr;
  requiredFoundAt = nullptr;
}

// An alternation up to the end of the text, or, in a group, up to its ")". The result is the
// first opAlternative, or the group's opOpen+n node.
char* TRegexEngine::ParseReg(bool inGroup, int& flags) {
  flags = pfConsumesInput;
  const uint32_t outerModifiers = compileModifiers;
  char* head = nullptr;
  int group = 0;
  if (inGroup) {
    if (groupCount >= kMaxGroups) {
      RaiseError(reCompParseRegTooManyBrackets);
      return nullptr;
    }
    group = groupCount++;
    head = AppendNode(static_cast<uint8_t>(opOpen + group));
  }

  auto addBranchFlags = [&flags](int branchFlags) {
    if ((branchFlags & pfConsumesInput) == 0)
      flags &= ~pfConsumesInput;
    flags |= branchFlags & pfLeadingRepeat;
  };
  int branchFlags = 0;
  char* branch = ParseSequence(branchFlags);
  if (branch == nullptr)
    return nullptr;
  if (head != nullptr)
    SetChainEnd(head, branch);
  else
    head = branch;
  addBranchFlags(branchFlags);

  // Each new alternative is linked after the last one: the same links as walking the list from
  // head every time, without the quadratic walk.
  char* lastBranch = branch;
  while (*parsePos == '|') {
    ++parsePos;
    branch = ParseSequence(branchFlags);
    if (branch == nullptr)
      return nullptr;
    SetChainEnd(lastBranch, branch);
    lastBranch = branch;
    addBranchFlags(branchFlags);
  }

  char* ender = AppendNode(static_cast<uint8_t>(inGroup ? opClose + group : opEnd));
  SetChainEnd(lastBranch, ender);
  for (char* node = head; node != nullptr; node = NextNode(node))
    SetAlternativeEnd(node, ender);

  if (inGroup) {
    if (*parsePos != ')') {
      RaiseError(reCompParseRegUnmatchedBrackets);
      return nullptr;
    }
    ++parsePos;
  } else if (*parsePos != '\0') {
    RaiseError(*parsePos == ')' ? reCompParseRegUnmatchedBrackets2 : reCompParseRegJunkOnEnd);
    return nullptr;
  }
  // An inline modifier acts up to the end of the group (or of the pattern) it stands in.
  compileModifiers = outerModifiers;
  return head;
}

// One alternative: its opAlternative, then its pieces linked in order (one opEmpty when empty).
char* TRegexEngine::ParseSequence(int& flags) {
  flags = 0;
  char* result = AppendNode(opAlternative);
  char* last = nullptr;
  while (*parsePos != '\0' && *parsePos != '|' && *parsePos != ')') {
    int pieceFlags = 0;
    char* piece = ParseQuantified(pieceFlags);
    if (piece == nullptr)
      return nullptr;
    flags |= pieceFlags & pfConsumesInput;
    if (last == nullptr)
      flags |= pieceFlags & pfLeadingRepeat;
    else
      SetChainEnd(last, piece);
    last = piece;
  }
  if (last == nullptr)
    AppendNode(opEmpty);
  return result;
}

// One piece: an atom and an optional quantifier. The result is the piece's first node, which
// stands where the atom began, also after a node was inserted in front of the atom.
char* TRegexEngine::ParseQuantified(int& flags) {
  int atomFlags = 0;
  char* atom = ParseAtom(atomFlags);
  if (atom == nullptr)
    return nullptr;
  const char quantifier = *parsePos;
  if (!IsQuantifierChar(quantifier)) {
    flags = atomFlags;
    return atom;
  }
  if ((atomFlags & pfConsumesInput) == 0 && quantifier != '?') {
    RaiseError(reCompPlusStarOperandCouldBeEmpty);
    return nullptr;
  }
  if (quantifier == '{')
    return ParseBraces(atom, atomFlags, flags);

  const bool lazyMark = parsePos[1] == '?';
  const bool lazy = lazyMark || (compileModifiers & rmG) == 0;
  const bool simple = (atomFlags & pfSingleChar) != 0;
  switch (quantifier) {
  case '*':
    flags = pfLeadingRepeat;
    if (simple)
      InsertNode(lazy ? opStarLazy : opStar, atom, kNodeHeaderSize);
    else if (!lazy)
      WrapInGreedyStar(atom);
    else
      WrapInLoop(0, kUnboundedMax, true, atom);
    break;
  case '+':
    flags = pfConsumesInput | pfLeadingRepeat;
    if (simple)
      InsertNode(lazy ? opPlusLazy : opPlus, atom, kNodeHeaderSize);
    else if (!lazy)
      WrapInGreedyPlus(atom);
    else
      WrapInLoop(1, kUnboundedMax, true, atom);
    break;
  default: // '?'
    flags = 0;
    if (!lazy)
      WrapInGreedyOption(atom);
    else if (simple)
      WrapInBraces(0, 1, true, atom);
    else
      WrapInLoop(0, 1, true, atom);
    break;
  }
  parsePos += lazyMark ? 2 : 1;
  if (IsQuantifierChar(*parsePos)) {
    RaiseError(reCompNestedSQP);
    return nullptr;
  }
  return atom;
}

// A "{" after an atom: «{n}», «{n,}» or «{n,m}» are quantifiers; anything else leaves the "{" to
// begin a literal run, and the atom stands alone.
char* TRegexEngine::ParseBraces(char* atom, int atomFlags, int& flags) {
  const char* brace = parsePos;
  auto notAQuantifier = [&] {
    parsePos = brace;
    flags = atomFlags;
    return atom;
  };
  ++parsePos;
  const char* minFirst = parsePos;
  while (IsDigit(*parsePos))
    ++parsePos;
  if (parsePos == minFirst || (*parsePos != '}' && *parsePos != ','))
    return notAQuantifier();
  const int32_t min = ParseBraceNumber(minFirst, parsePos - 1);
  if (min < 0)
    return nullptr;
  int32_t max = min;
  if (*parsePos == ',') {
    ++parsePos;
    const char* maxFirst = parsePos;
    while (IsDigit(*parsePos))
      ++parsePos;
    if (*parsePos != '}')
      return notAQuantifier();
    max = parsePos == maxFirst ? kUnboundedMax : ParseBraceNumber(maxFirst, parsePos - 1);
    if (max < 0)
      return nullptr;
  }
  if (max < min) {
    RaiseError(reCompBracesMinGreaterThanMax);
    return nullptr;
  }

  // A piece that may repeat at least once counts as consuming input and as a leading repeat,
  // also with min 0; one whose max is 0 («{0}», «{0,0}») matches only the empty string and
  // reports nothing.
  flags = max > 0 ? pfConsumesInput | pfLeadingRepeat : 0;
  const bool lazyMark = parsePos[1] == '?';
  const bool lazy = lazyMark || (compileModifiers & rmG) == 0;
  if ((atomFlags & pfSingleChar) != 0)
    WrapInBraces(min, max, lazy, atom);
  else
    WrapInLoop(min, max, lazy, atom);
  parsePos += lazyMark ? 2 : 1;
  if (IsQuantifierChar(*parsePos)) {
    RaiseError(reCompNestedSQP);
    return nullptr;
  }
  return atom;
}

// The value of the decimal digits first..last (inclusive); -1 after an error.
int32_t TRegexEngine::ParseBraceNumber(const char* first, const char* last) {
  if (last - first + 1 > kMaxBraceDigits) {
    RaiseError(reCompBracesArgTooBig);
    return -1;
  }
  int32_t value = 0;
  for (const char* p = first; p <= last; ++p)
    value = value * 10 + (*p - '0');
  return value;
}

void TRegexEngine::WrapInBraces(int32_t min, int32_t max, bool lazy, char* operand) {
  InsertNode(lazy ? opBracesLazy : opBraces, operand, kBracesHeaderSize);
  if (InSizingPass())
    return;
  WriteInt32(operand + kBracesMinOffset, min);
  WriteInt32(operand + kBracesMaxOffset, max);
}

// opLoopEntry, the body, then the loop end node whose back offset leads to the body's first node.
void TRegexEngine::WrapInLoop(int32_t min, int32_t max, bool lazy, char* operand) {
  InsertNode(opLoopEntry, operand, kNodeHeaderSize);
  char* loop = AppendNode(lazy ? opLoopLazy : opLoop);
  AppendInt32(min);
  AppendInt32(max);
  if (InSizingPass()) {
    AppendInt32(0);
    return;
  }
  char* body = operand + kNodeHeaderSize;
  AppendInt32(static_cast<int32_t>(body - loop));
  SetChainEnd(operand, loop);
  SetChainEnd(body, loop);
}

// A1, X, opJumpBack, A2, opEmpty: A1 tries X and jumps back to itself; A2 leads on.
void TRegexEngine::WrapInGreedyStar(char* operand) {
  InsertNode(opAlternative, operand, kNodeHeaderSize);
  SetAlternativeEnd(operand, AppendNode(opJumpBack));
  SetAlternativeEnd(operand, operand);
  SetChainEnd(operand, AppendNode(opAlternative));
  SetChainEnd(operand, AppendNode(opEmpty));
}

// X, A1, opJumpBack, A2, opEmpty: after each X, A1 jumps back to X and A2 leads on.
void TRegexEngine::WrapInGreedyPlus(char* operand) {
  char* again = AppendNode(opAlternative);
  SetChainEnd(operand, again);
  char* jumpBack = AppendNode(opJumpBack);
  SetChainEnd(jumpBack, operand);
  SetChainEnd(again, AppendNode(opAlternative));
  SetChainEnd(operand, AppendNode(opEmpty));
}

// A1, X, A2, opEmpty: A1 tries X, A2 skips it; both lead to the opEmpty.
void TRegexEngine::WrapInGreedyOption(char* operand) {
  InsertNode(opAlternative, operand, kNodeHeaderSize);
  SetChainEnd(operand, AppendNode(opAlternative));
  char* empty = AppendNode(opEmpty);
  SetChainEnd(operand, empty);
  SetAlternativeEnd(operand, empty);
}
