// Search prefilters beyond the compile hints, derived once per compile from the program:
//   - a literal that every match contains (the longest literal node on the top-level chain,
//     found in either case through the fold table when it folds): a subject without it has no
//     match;
//   - whether the program can ever consume a CR or LF: when it cannot, a match lies inside one
//     run of chars between line breaks, so the literal starts (RegexLiteralStarts.cpp) skip every
//     run that lacks a literal of the inner set;
//   - the chars a match can begin with, when the first-character set has at most three, so the
//     search finds candidates with memchr instead of a bit test per char;
//   - for a pattern that begins with a multi-line "^", the chars after which a line starts, so
//     the search visits line starts only;
//   - for a pattern that begins with a group of a class run, a run of another class and a
//     reference to the group, the check of those runs before an attempt (RegexRepeatedRun.cpp);
//   - for a pattern that begins with "\b" and a word char, that a match begins at a word start
//     (RegexWordStarts.cpp);
//   - for a pattern that begins with a repeat such as «\w+» (also inside groups, «(\w+)@»), the
//     run of chars after a failed attempt that no attempt can begin in (DeriveLeadingRun says
//     why).
// The vectorised start scans (RegexStartScans.cpp) are derived from here too.
// They only skip positions where no match can begin; SetExtraPrefilters(false) turns them off.
// The bound on what an attempt reads (RegexMatchLength.cpp) is derived here as well.
// Entry point: DerivePrefilters. Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#include "LiteralScan.h"
#include "RegexEngine.h"
#include "RegexMinLength.h"
#include "RegexProgram.h"
#include "RegexProgramWalk.h"

#include <cstring>

using namespace regex_program;

namespace {

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

// Whether a group opens on the way from `first` to `node` that PastGroupMarks takes.
bool OpensGroupBefore(const char* first, const char* node) {
  for (const char* at = first; at != nullptr && at != node;) {
    if (IsGroupOpen(OpcodeOf(at)))
      return true;
    const char* next = NextNodeOf(at);
    at = OpcodeOf(at) == opAlternative && !IsAlternative(next) ? OperandOf(at) : next;
  }
  return false;
}

} // namespace

// Whether the node can consume a CR or an LF, as its line-break fact says.
bool TRegexEngine::NodeConsumesLineBreak(const char* node) const {
  const TOpcodeFacts& facts = FactsOf(OpcodeOf(node));
  const char* operand = OperandOf(node);
  switch (facts.lineBreak) {
  case lbNever:
    return false;
  case lbSettings:
    return !Chars().lineBreaks.Has('\r') || !Chars().lineBreaks.Has('\n');
  case lbByChars:
    break;
  }
  if (facts.charTest != ctNone)
    return CharTestTakes(facts.charTest, operand, '\r') ||
           CharTestTakes(facts.charTest, operand, '\n');
  for (const char* c = operand; *c != '\0'; ++c)
    if (IsLineBreak(*c) || (FoldsCase(OpcodeOf(node)) && IsLineBreak(SwapCase(*c))))
      return true;
  return false;
}

// One walk over every node of the program, in array order (a simple repeat's operand is
// looked at in its place): whether any can consume a line break, and whether any is a
// back-reference.
TRegexEngine::TProgramTraits TRegexEngine::ProgramTraits() const {
  TProgramTraits traits;
  ForEachNode(program->Bytes(), program->size, [&](const char* node) {
    const char* operand = IsSimpleRepeat(OpcodeOf(node)) ? RepeatOperandOf(node) : node;
    traits.consumesLineBreak = traits.consumesLineBreak || NodeConsumesLineBreak(operand);
    traits.hasBackRef = traits.hasBackRef || IsBackRef(OpcodeOf(operand));
  });
  return traits;
}

// A pattern that begins with a repeat X{min,} without an upper bound of a single-char node, in a
// program without back-references: when an attempt at P fails after the repeat took the run of
// chars from P to Q (Q's char is the first that X does not take), an attempt at any P' in
// (P, Q] takes the rest of the same run, so it tries the rest of the pattern at the positions
// from P' + min to Q, all of which P already tried (with a count min or more, since
// P' + min > P + min), with the same loop counts and no register the rest reads being different
// (below); so all of them fail, Q's attempt included (its run is empty: it tries the rest at Q
// when min is 0, and nothing otherwise). The search then goes on after Q. That holds for a min
// of 0 as well, and for a lazy repeat, which tries the same counts in another order.
// Group opens (and the other marks of PastGroupMarks) before the repeat change nothing in this
// when min is 1 or more: they set their registers to P' where the attempt at P set them to P,
// and without back-references a register is read only by a loop's empty-iteration test, which
// asks whether an iteration began at the current position; after the repeat that position lies
// past P' and moves only forwards, so the test gives the same answer for P and P' (false) until
// the register is set again, to the same value in both attempts. With min 0 the count 0 leaves
// the position at P', where a group opened there (the body of a "+" loop, say) would tell an
// empty iteration from the consuming one of the attempt at P: so a repeat with min 0 counts only
// when no group opens before it. Nothing else that the rest of the pattern reads depends on
// where the attempt began.
void TRegexEngine::DeriveLeadingRun(const char* first, const TProgramTraits& traits) {
  leadingRunOperand = nullptr;
  if (traits.hasBackRef)
    return;
  const char* repeatNode = PastGroupMarks(first);
  if (repeatNode == nullptr || !IsSimpleRepeat(OpcodeOf(repeatNode)))
    return;
  const TSimpleRepeat repeat = SimpleRepeatOf(repeatNode);
  if (repeat.max >= kUnboundedMax && (repeat.min >= 1 || !OpensGroupBefore(first, repeatNode)))
    leadingRunOperand = repeat.operand;
}

// A pattern that begins with a group of a fixed number k of chars (one-char nodes and literals
// only) that the next node refers back to, as «(\w)\1» or «(\w\w)\1»: a match at p holds the
// group's chars at p and again at p + k, so the char at p + k equals the one at p (or is its
// SwapCase, for a back-reference that folds case), and at least 2k chars are left.
void TRegexEngine::DeriveBackRefCheck(const char* first) {
  backRefDistance = 0;
  backRefFolds = false;
  first = PastComments(first);
  if (first == nullptr || !IsGroupOpen(OpcodeOf(first)))
    return;
  const int group = OpcodeOf(first) - opOpen;
  int32_t width = 0;
  const char* node = NextNodeOf(first);
  for (; node != nullptr && OpcodeOf(node) != opClose + group; node = NextNodeOf(node)) {
    if (OpcodeOf(node) == opAlternative && !IsAlternative(NextNodeOf(node)))
      node = OperandOf(node); // the group's only alternative: its chain, which ends at the close
    if (OpcodeOf(node) == opClose + group)
      break;
    const TOpcodeFacts& inner = FactsOf(OpcodeOf(node));
    if (inner.consumes == cnOneChar)
      ++width;
    else if (inner.consumes == cnText && OperandOf(node)[0] != '\0')
      width += static_cast<int32_t>(std::strlen(OperandOf(node)));
    else
      return;
  }
  const char* reference = node == nullptr ? nullptr : NextNodeOf(node);
  if (width == 0 || reference == nullptr || !IsBackRef(OpcodeOf(reference)) ||
      static_cast<unsigned char>(OperandOf(reference)[0]) != group)
    return;
  backRefDistance = width;
  backRefFolds = FoldsCase(OpcodeOf(reference));
  // The start filter compares the two chars too: exactly, or, when SwapCase gives every char
  // itself or its other ASCII case, with bit 0x20 set in both (which takes more pairs as equal,
  // never fewer; RepeatsItsFirstChar then decides).
  bool asciiSwap = true;
  for (int c = 0; c < 256; ++c)
    asciiSwap = asciiSwap && (Chars().swappedCase[c] == static_cast<char>(c) ||
                              Chars().swappedCase[c] == static_cast<char>(c ^ 0x20));
  if (startFilterSet && (!backRefFolds || asciiSwap)) {
    startFilter.equalDistance = static_cast<size_t>(width);
    startFilter.equalOrMask = backRefFolds ? 0x20 : 0;
  }
}

// The chars after which opLineStart can succeed (besides the subject's start): the line breaks
// and the second char of the paired separator. Kept only when there are one or two of them.
void TRegexEngine::DeriveLineStartChars(const char* first) {
  lineStartCharCount = 0;
  first = PastComments(first);
  if (first == nullptr || OpcodeOf(first) != opLineStart)
    return;
  TRegexCharSet breaks = Chars().lineBreaks;
  if (pairedSeparatorSet)
    breaks.Add(static_cast<unsigned char>(pairedSeparatorSecond));
  int count = 0;
  for (int c = 0; c < 256; ++c)
    if (breaks.Has(static_cast<unsigned char>(c)) && count++ < 2)
      lineStartChars[count - 1] = static_cast<char>(c);
  if (count >= 1 && count <= 2)
    lineStartCharCount = count;
}

// Whether SwapCase changes one of the chars.
bool TRegexEngine::HasOtherCase(const char* text, int32_t length) const {
  for (int32_t i = 0; i < length; ++i)
    if (SwapCase(text[i]) != text[i])
      return true;
  return false;
}

// A match lies inside one line when no node can consume a CR or an LF, and is never empty when
// every match consumes a char at least (MinMatchLength) or the first-character set lacks the end
// position (a path to the program's end that takes no char would have put every char in it). The
// first covers counted repeats and classes that take NUL, whose first-character sets hold the
// end position's NUL although none of their matches is empty. Such a match begins and ends on chars
// of its line, so its assertions look at most at the break chars just around the line: "^" and "$"
// in multi-line mode then hold there for any of CR, LF and CR LF, and "\b" sees a non-word char for
// each, as long as both chars are line breaks, neither is a word char and the paired separator is
// none or CR LF (under other settings a break char may count differently).
bool TRegexEngine::DeriveMatchesWithinLines(const TProgramTraits& traits) const {
  const bool breaksAsUsual =
      Chars().lineBreaks.Has('\r') && Chars().lineBreaks.Has('\n') &&
      !Chars().wordChars.Has('\r') && !Chars().wordChars.Has('\n') &&
      (!pairedSeparatorSet || (pairedSeparatorFirst == '\r' && pairedSeparatorSecond == '\n'));
  const bool neverEmpty =
      regex_min_length::MinMatchLength(CompiledProgram()) > 0 || !firstCharSet.Has(0);
  return breaksAsUsual && !traits.consumesLineBreak && neverEmpty;
}

void TRegexEngine::DerivePrefilters() {
  requiredLiteralsSet = false;
  requiredChecked = false;
  requiredLiterals = {};
  requiredLiteralLead = 0;
  requiredScanFrom = nullptr;
  requiredFoundAt = nullptr;
  firstCharCount = 0;
  lineStartCharCount = 0;
  leadingRunOperand = nullptr;
  backRefDistance = 0;
  const TProgramTraits traits = ProgramTraits();
  matchesWithinLines = DeriveMatchesWithinLines(traits);
  maxMatchLength = DeriveMaxMatchLength();
  if (mustContain != nullptr)
    mustContainRarest =
        literal_scan::RarestByteIndex(mustContain, static_cast<size_t>(mustContainLength));

  // Up to three first chars, none of them NUL (the end position), are found with memchr.
  int members = 0;
  for (int c = 0; c < 256; ++c)
    if (firstCharSet.Has(static_cast<unsigned char>(c)) && members++ < kMaxFirstChars)
      firstChars[members - 1] = static_cast<char>(c);
  if (members <= kMaxFirstChars && !firstCharSet.Has(0))
    firstCharCount = members;

  const char* first = SoleAlternativeChain(program->Bytes());
  DeriveStartScans(first);
  DerivePivot(first);
  DeriveLineEndRun(first);
  DeriveWordStarts(first);
  DeriveRepeatedRunCheck(first);
  DeriveLiteralStarts(first, traits);
  DeriveRequiredLiterals(first);
  if (first == nullptr)
    return;
  DeriveLineStartChars(first);
  DeriveLeadingRun(first, traits);
  DeriveBackRefCheck(first);
}
