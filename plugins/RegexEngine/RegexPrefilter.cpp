// The analyses behind the compile hints and the prefilters that are not start scans of their own
// (RegexPrefilter.h), each a function of the compiled program that returns its facts:
//   - the compile hints (SearchHintsOf);
//   - a literal that every match contains (the longest literal node on the top-level chain,
//     found in either case through the fold table when it folds): a subject without it has no
//     match;
//   - whether the program can ever consume a CR or LF: when it cannot, a match lies inside one
//     run of chars between line breaks, so the literal starts (RegexLiteralStarts.cpp) skip every
//     run that lacks a literal of the inner set;
//   - for a pattern that begins with a repeat such as «\w+» (also inside groups, «(\w+)@»), the
//     run of chars after a failed attempt that no attempt can begin in (LeadingRunOperandOf says
//     why);
//   - for «(\w)\1», the distance at which a match's first char stands again.
// They only let the search skip positions where no match can begin; SetExtraPrefilters(false)
// turns them off. Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#include "RegexPrefilter.h"
#include "RegexMinLength.h"
#include "RegexNodeChars.h"
#include "RegexProgram.h"
#include "RegexProgramWalk.h"

#include <cstring>

using namespace regex_program;

namespace {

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

// Whether SwapCase changes one of the chars.
bool HasOtherCase(const TCharSettings& chars, const std::string& text) {
  for (const char c : text)
    if (chars.SwapCase(c) != c)
      return true;
  return false;
}

} // namespace

namespace regex_prefilter {

// One walk over every node of the program, in array order (a simple repeat's operand is
// looked at in its place): whether any can consume a line break, and whether any is a
// back-reference.
TProgramTraits ProgramTraitsOf(const TCompiledProgram& program) {
  TProgramTraits traits;
  ForEachNode(program.Bytes(), program.size, [&](const char* node) {
    const char* operand = IsSimpleRepeat(OpcodeOf(node)) ? RepeatOperandOf(node) : node;
    traits.consumesLineBreak =
        traits.consumesLineBreak || regex_node_chars::NodeConsumesLineBreak(program.chars, operand);
    traits.hasBackRef = traits.hasBackRef || IsBackRef(OpcodeOf(operand));
  });
  return traits;
}

// A pattern that begins with a repeat X{min,} without an upper bound of a single-char node, in a
// program without back-references: after an attempt at P fails with the repeat's run from P to
// Q, no attempt in (P, Q] can match, so the search goes on after Q. Why, and why a min of 0
// counts only when no group opens before the repeat: Proofs.md, "The skip past a leading run".
const char* LeadingRunOperandOf(const char* first, const TProgramTraits& traits) {
  if (first == nullptr || traits.hasBackRef)
    return nullptr;
  const char* repeatNode = PastGroupMarks(first);
  if (repeatNode == nullptr || !IsSimpleRepeat(OpcodeOf(repeatNode)))
    return nullptr;
  const TSimpleRepeat repeat = SimpleRepeatOf(repeatNode);
  if (repeat.max >= kUnboundedMax && (repeat.min >= 1 || !OpensGroupBefore(first, repeatNode)))
    return repeat.operand;
  return nullptr;
}

// A pattern that begins with a group of a fixed number k of chars (one-char nodes and literals
// only) that the next node refers back to, as «(\w)\1» or «(\w\w)\1»: a match at p holds the
// group's chars at p and again at p + k, so the char at p + k equals the one at p (or is its
// SwapCase, for a back-reference that folds case), and at least 2k chars are left.
TBackRefCheck BackRefCheckOf(const TCompiledProgram& program, const char* first) {
  first = first == nullptr ? nullptr : PastComments(first);
  if (first == nullptr || !IsGroupOpen(OpcodeOf(first)))
    return {};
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
      return {};
  }
  const char* reference = node == nullptr ? nullptr : NextNodeOf(node);
  if (width == 0 || reference == nullptr || !IsBackRef(OpcodeOf(reference)) ||
      static_cast<unsigned char>(OperandOf(reference)[0]) != group)
    return {};
  TBackRefCheck check;
  check.distance = width;
  check.folds = FoldsCase(OpcodeOf(reference));
  check.asciiSwap = true;
  for (int c = 0; c < 256; ++c)
    check.asciiSwap =
        check.asciiSwap && (program.chars.swappedCase[c] == static_cast<char>(c) ||
                            program.chars.swappedCase[c] == static_cast<char>(c ^ 0x20));
  return check;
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
bool MatchesWithinLines(const TCompiledProgram& program, const TProgramTraits& traits,
                        const TRegexCharSet& firstChars) {
  const TCharSettings& chars = program.chars;
  const bool breaksAsUsual = chars.lineBreaks.Has('\r') && chars.lineBreaks.Has('\n') &&
                             !chars.wordChars.Has('\r') && !chars.wordChars.Has('\n') &&
                             (!chars.pairedSeparatorSet || (chars.pairedSeparatorFirst == '\r' &&
                                                            chars.pairedSeparatorSecond == '\n'));
  const bool neverEmpty =
      regex_min_length::MinMatchLength(program.Text()) > 0 || !firstChars.Has(0);
  return breaksAsUsual && !traits.consumesLineBreak && neverEmpty;
}

TRequiredLiteral RequiredLiteralOf(const TCompiledProgram& program, const char* first) {
  // A literal on the chain of a sole top-level alternative is in every match. It is the literal
  // that the compiler picks for mustContain, but found whether or not the pattern begins with a
  // repeat; which of two equally long ones is taken changes nothing for the scans, whose tries
  // depend on where the literal occurs in the subject, not on its place in the pattern.
  TRequiredLiteral required;
  if (first == nullptr)
    return required;
  const TChainLiteral literal = LongestLiteralOnChain(first, true);
  if (literal.text == nullptr)
    return required;
  required.text.assign(literal.text, static_cast<size_t>(literal.length));
  // A folded literal none of whose chars has another case, such as "//" or "=", is compared
  // exactly: the scans for it then run at the speed of an exact one.
  required.folds = literal.foldsCase && HasOtherCase(program.chars, required.text);
  required.lead =
      regex_min_length::MinCharsBefore(program.Text(), first, literal.text - kOperandOffset);
  return required;
}

// The hints only apply to a pattern with a sole top-level alternative; mustContain only to one
// whose first piece is a repeat.
TSearchHints SearchHintsOf(const TCompiledProgram& program, bool leadingRepeat) {
  TSearchHints hints;
  const char* first = SoleAlternativeChain(program.Bytes());
  if (first == nullptr)
    return hints;
  if (OpcodeOf(first) == opLiteral)
    hints.firstCharHint = *OperandOf(first);
  else if (OpcodeOf(first) == opInputStart)
    hints.anchoredAtStart = true;
  if (leadingRepeat) {
    const TChainLiteral literal = LongestLiteralOnChain(first, false);
    if (literal.text != nullptr)
      hints.mustContain.assign(literal.text, static_cast<size_t>(literal.length));
  }
  return hints;
}

} // namespace regex_prefilter
