// The vectorised start scans of the prefilters (ByteClassScan.h), derived once per compile and
// run by the search driver:
//   - for a pattern that begins with a repeat of at least m chars of one class, such as
//     «\b[0-9a-f]{16}», the places where m chars of that class stand;
//   - the class of the first char of a match and, where the program tells it, of the second, both
//     tested 16 or 32 places at a time;
//   - for the line literals (RegexLiteralStarts.cpp), the chars that a match can take before
//     them, so that the positions before a char outside them are skipped;
//   - the pivot: a node on the top-level chain that always takes a char of a class that none of
//     the nodes before it can take, such as "=" in «\w+\s*=\s*\w+» or "[!?]" after a run of
//     "a"; a match then begins in the run of those nodes' chars that ends right before a char of
//     the class, so only such runs are searched, across line breaks too.
// Like every prefilter they only skip positions where no match can begin; SetExtraPrefilters
// (false) turns them off. Entry points: DeriveStartScans, DeriveLinePrefix, DerivePivot, the
// Search* loops.
// Tests: tests/plugins/RegexEngine/RegexPrefilterTest.cpp.
#include "ByteClassScan.h"
#include "LiteralScan.h"
#include "RegexEngine.h"
#include "RegexProgram.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace regex_program;

namespace {

// A second-char class with more members than this filters too little to pay for its test.
constexpr int kMaxUsefulSecondChars = 200;

// The smallest count of a leading repeat for which the run scan beats the first-char filter.
constexpr int32_t kMinClassRun = 3;

// A pivot class with more chars than this stands almost everywhere in a text.
constexpr int kMaxPivotChars = 48;

bool IsZeroWidth(uint8_t op) {
  return FactsOf(op).consumes == cnMark;
}

// The first node of a chain that can consume a char: the nodes before it match the empty string
// and only restrict where a match may be.
const char* FirstConsumingNode(const char* node) {
  while (node != nullptr && IsZeroWidth(OpcodeOf(node)))
    node = NextNodeOf(node);
  return node;
}

// How common (literal_scan::kByteCommonness) the most common char of the set is; NUL, the end,
// is left out.
unsigned char MostCommon(const TRegexCharSet& set) {
  unsigned char most = 0;
  for (int c = 1; c < 256; ++c)
    if (set.Has(static_cast<unsigned char>(c)))
      most = std::max(most, literal_scan::kByteCommonness[c]);
  return most;
}

bool IsLiteralNode(const char* node) {
  const uint8_t op = OpcodeOf(node);
  return (op == opLiteral || op == opLiteralNoCase) && OperandOf(node)[0] != '\0';
}

int MemberCount(const TRegexCharSet& set) {
  int count = 0;
  for (const uint8_t b : set.bits)
    count += __builtin_popcount(b);
  return count;
}

void AddAllOf(TRegexCharSet& into, const TRegexCharSet& from) {
  for (size_t i = 0; i < sizeof into.bits; ++i)
    into.bits[i] |= from.bits[i];
}

// Whether the node is one char: a one-char node or a literal of one char.
bool IsOneCharNode(const char* node) {
  return FactsOf(OpcodeOf(node)).charTest != ctNone ||
         (IsLiteralNode(node) && OperandOf(node)[1] == '\0');
}

} // namespace

// Adds the chars that the node can consume; false when the node is none that this states (an
// alternation, a loop, a back-reference, the separator test).
bool TRegexEngine::AddConsumedChars(const char* node, TRegexCharSet& chars) const {
  const uint8_t op = OpcodeOf(node);
  if (IsZeroWidth(op))
    return true;
  const TOpcodeFacts& facts = FactsOf(op);
  if (facts.charTest != ctNone) {
    for (int c = 1; c < 256; ++c)
      if (CharTestTakes(facts.charTest, OperandOf(node), static_cast<unsigned char>(c)))
        chars.Add(static_cast<unsigned char>(c));
    return true;
  }
  if (op == opLiteral || op == opLiteralNoCase) {
    for (const char* c = OperandOf(node); *c != '\0'; ++c) {
      chars.Add(static_cast<unsigned char>(*c));
      if (op == opLiteralNoCase)
        chars.Add(static_cast<unsigned char>(SwapCase(*c)));
    }
    return true;
  }
  if (IsSimpleRepeat(op) && !IsBackRef(OpcodeOf(RepeatOperandOf(node))))
    return AddConsumedChars(RepeatOperandOf(node), chars);
  return false;
}

// The chars that the nodes before the line literal's first node can take, when each of them is
// a node whose chars are known; a match's chars before its occurrence of the literal are all
// among them.
void TRegexEngine::DeriveLinePrefix(const char* first, const char* literalNode) {
  linePrefixKnown = false;
  linePrefixSet.Clear();
  for (const char* node = first; node != literalNode; node = NextNodeOf(node))
    if (node == nullptr || !AddConsumedChars(node, linePrefixSet))
      return;
  linePrefixKnown = true;
}

// The chars that can stand second in a match, for every top-level alternative that begins with a
// literal, a one-char node or a repeat of one; false for any other start. The walk of the first
// chars (RegexFirstChars.cpp) gives what can follow a first char: one walk from all the nodes
// that can follow one, so the whole costs time linear in the program however many alternatives
// there are.
bool TRegexEngine::DeriveSecondChars(TRegexCharSet& second) {
  std::vector<const char*> followers;
  bool anyFollows = false; // a first char may end the match: any char can follow it
  const auto followedBy = [&](const char* node) {
    if (node == nullptr)
      anyFollows = true;
    else
      followers.push_back(node);
  };
  for (const char* alternative = program->FirstNode(); IsAlternative(alternative);
       alternative = NextNodeOf(alternative)) {
    const char* node = FirstConsumingNode(OperandOf(alternative));
    if (node == nullptr)
      return false;
    const uint8_t op = OpcodeOf(node);
    if (IsLiteralNode(node) && OperandOf(node)[1] != '\0') {
      const char c = OperandOf(node)[1];
      second.Add(static_cast<unsigned char>(c));
      if (op == opLiteralNoCase)
        second.Add(static_cast<unsigned char>(SwapCase(c)));
    } else if (IsOneCharNode(node)) {
      followedBy(NextNodeOf(node));
    } else if (IsSimpleRepeat(op) && IsOneCharNode(RepeatOperandOf(node))) {
      const TSimpleRepeat repeat = SimpleRepeatOf(node);
      if (repeat.min < 1)
        return false;
      if (repeat.max >= 2)
        AddConsumedChars(repeat.operand, second);
      if (repeat.min == 1)
        followedBy(NextNodeOf(node));
    } else {
      return false;
    }
  }
  if (anyFollows)
    second.AddAll();
  else if (!followers.empty())
    AddAllOf(second, FirstCharsFrom(followers));
  return true;
}

void TRegexEngine::DeriveStartScans(const char* soleChain) {
  leadingClassRunMin = 0;
  startFilterSet = false;
  if (const char* node = FirstConsumingNode(soleChain); node != nullptr &&
                                                        IsSimpleRepeat(OpcodeOf(node)) &&
                                                        SimpleRepeatOf(node).min >= kMinClassRun) {
    leadingClassRunSet.Clear();
    if (AddConsumedChars(SimpleRepeatOf(node).operand, leadingClassRunSet) &&
        IsOneCharNode(SimpleRepeatOf(node).operand))
      leadingClassRunMin = SimpleRepeatOf(node).min;
  }
  // The end position is never a candidate of the filter: it reads the char after a start.
  if (firstCharSet.Has(0) ||
      !byte_class_scan::MakeByteClass(firstCharSet.bits, startFilter.classes[0]))
    return;
  startFilter.count = 1;
  startFilter.offsets[0] = 0;
  startFilter.equalDistance = 0;
  startFilter.equalOrMask = 0;
  TRegexCharSet second;
  if (DeriveSecondChars(second) && MemberCount(second) <= kMaxUsefulSecondChars &&
      byte_class_scan::MakeByteClass(second.bits, startFilter.classes[1])) {
    startFilter.count = 2;
    startFilter.offsets[1] = 1;
  }
  // A single first char alone is found by memchr as fast.
  startFilterSet = startFilter.count == 2 || MemberCount(firstCharSet) > 1;
}

// The chars that the nodes from `from` up to `to` (not included), in program order, can take,
// the nodes inside repeats, loops and alternations included; false when one of them takes chars
// that no set states (a back-reference). Every node of the program that a match passes before it
// reaches `to` on the top-level chain lies in that range.
bool TRegexEngine::AddRangeChars(const char* from, const char* to, TRegexCharSet& chars) const {
  for (const char* node = from; node < to; node += OwnSizeOf(node)) {
    const TOpcodeFacts& facts = FactsOf(OpcodeOf(node));
    if (facts.name == nullptr || facts.consumes == cnGroupText)
      return false;
    if (facts.consumes == cnOneChar && facts.charTest == ctNone) {
      for (int c = 1; c < 256; ++c)
        chars.Add(static_cast<unsigned char>(c));
    } else if (facts.consumes == cnOneChar || facts.consumes == cnText) {
      AddConsumedChars(node, chars);
    }
  }
  return true;
}

// The chars that a chain node takes first when it always takes one; false for any other node.
bool TRegexEngine::AddPivotChars(const char* node, TRegexCharSet& chars) const {
  const uint8_t op = OpcodeOf(node);
  if (FactsOf(op).charTest != ctNone)
    return AddConsumedChars(node, chars);
  if (IsLiteralNode(node)) {
    chars.Add(static_cast<unsigned char>(OperandOf(node)[0]));
    if (op == opLiteralNoCase)
      chars.Add(static_cast<unsigned char>(SwapCase(OperandOf(node)[0])));
    return true;
  }
  if (IsSimpleRepeat(op) && SimpleRepeatOf(node).min >= 1 &&
      FactsOf(OpcodeOf(RepeatOperandOf(node))).charTest != ctNone)
    return AddConsumedChars(RepeatOperandOf(node), chars);
  return false;
}

// The first node on the chain of a sole alternative, after at least one that consumes chars,
// whose first chars none of the nodes before it can take (AddRangeChars), and whose most common
// char is rarer than the most common first char of a match: otherwise the start scans find
// fewer places than the pivot scan would. A match that passes it
// takes the chars before it from the prefix set, then a pivot char, which is no prefix char: so
// the pivot char is the first char after the run of prefix chars from the match's start.
void TRegexEngine::DerivePivot(const char* soleChain) {
  pivotKnown = false;
  if (soleChain == nullptr)
    return;
  TRegexCharSet prefix;
  bool consumed = false;
  const char* swept = soleChain;
  for (const char* node = soleChain; node != nullptr; node = NextNodeOf(node)) {
    if (!AddRangeChars(swept, node, prefix))
      return;
    swept = node;
    consumed = consumed || MemberCount(prefix) > 0;
    TRegexCharSet pivot;
    if (consumed && AddPivotChars(node, pivot)) {
      bool disjoint = true;
      for (size_t b = 0; b < sizeof pivot.bits; ++b)
        disjoint = disjoint && (pivot.bits[b] & prefix.bits[b]) == 0;
      if (disjoint && MemberCount(pivot) <= kMaxPivotChars &&
          MostCommon(pivot) < MostCommon(firstCharSet) &&
          byte_class_scan::MakeByteClass(pivot.bits, pivotFilter.classes[0])) {
        pivotFilter.count = 1;
        pivotFilter.offsets[0] = 0;
        pivotPrefixSet = prefix;
        pivotShare = ShareOfChars(pivot);
        pivotKnown = true;
        DerivePivotStages(soleChain, node);
        return;
      }
    }
    if (FactsOf(OpcodeOf(node)).consumes == cnNothing && OpcodeOf(node) != opLineEnd)
      return; // the end of the program, or of the subject: no char follows
  }
}

// Candidates lie in the run of prefix chars right before each pivot char (DerivePivot): from the
// run's start (PivotRunStart, RegexPivotStages.cpp), or from where the last run ended, up to the
// pivot char itself. Each char is read once by the pivot scan and at most once by the walk back
// over a run.
bool TRegexEngine::SearchPivotRuns(const char* s0) {
  for (const char* p = s0; p <= inputEnd;) {
    const char* pivot = byte_class_scan::FindFilteredStart(p, inputEnd, pivotFilter);
    if (pivot == nullptr)
      return false;
    const char* runStart = PivotRunStart(p, pivot);
    if (SearchCandidates(runStart, pivot))
      return true;
    p = pivot + 1;
  }
  return false;
}

// Tries the candidates in [from, to) that findNext(p, to) gives, the first at or after p, or
// nullptr when there is none; after a failed one, the search goes on past the leading run.
template <typename FindNext>
bool TRegexEngine::SearchFoundStarts(const char* from, const char* to, FindNext findNext) {
  for (const char* p = from; p < to; ++p) {
    p = findNext(p, to);
    if (p == nullptr)
      return false;
    if (TryMatchAt(p))
      return true;
    p = AfterLeadingRun(p);
  }
  return false;
}

// Candidates are the places where leadingClassRunMin chars of leadingClassRunSet begin.
bool TRegexEngine::SearchClassRuns(const char* from, const char* last) {
  const auto m = static_cast<size_t>(leadingClassRunMin);
  if (inputEnd - from < static_cast<ptrdiff_t>(m))
    return false;
  return SearchFoundStarts(
      from, std::min(last + 1, inputEnd - m + 1), [&](const char* p, const char* to) {
        return byte_class_scan::FindClassRun(p, to, leadingClassRunSet.bits, m);
      });
}

// Candidates pass the first-char (and second-char) filter; the end position never does. A
// filter that compares a char with one further on (a group and its reference) reads that far,
// and a match there needs twice as many chars: so the last candidates are not scanned.
bool TRegexEngine::SearchFilteredStarts(const char* from, const char* last) {
  const auto reserve = static_cast<ptrdiff_t>(2 * startFilter.equalDistance);
  if (reserve > 0 && inputEnd - from < reserve)
    return false;
  const char* end = reserve > 0 ? inputEnd - reserve + 1 : inputEnd;
  return SearchFoundStarts(from, std::min(last + 1, end), [&](const char* p, const char* to) {
    return byte_class_scan::FindFilteredStart(p, to, startFilter);
  });
}

// Where the candidates before an occurrence of the line literal begin: after the last char
// before it that no match takes ahead of the literal, or after the last line break.
const char* TRegexEngine::LineRunStart(const char* from, const char* occurrence) const {
  if (linePrefixKnown) {
    const char* runStart = occurrence;
    while (runStart > from && linePrefixSet.Has(static_cast<unsigned char>(runStart[-1])))
      --runStart;
    return runStart;
  }
  const char* runStart = from;
  const size_t gap = static_cast<size_t>(occurrence - from);
  for (const char breakChar : {'\r', '\n'}) {
    const auto* lastBreak = static_cast<const char*>(memrchr(from, breakChar, gap));
    if (lastBreak != nullptr && lastBreak + 1 > runStart)
      runStart = lastBreak + 1;
  }
  return runStart;
}
