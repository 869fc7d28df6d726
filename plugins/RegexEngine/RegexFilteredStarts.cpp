// Filtered starts: the analysis of the chars that can stand second in a match (SecondCharsOf) and
// the scan of the places that pass the start filter (SearchFilteredStarts). ChoosePlan
// (RegexPlan.cpp) builds the filter from the first-character set, the second chars when they are
// few enough, and the distance of a group's reference («(\w)\1»).
// Tests: tests/plugins/RegexEngine/RegexFilteredStartsTest.cpp.
#include "RegexFilteredStarts.h"
#include "ByteClassScan.h"
#include "RegexEngine.h"
#include "RegexNodeChars.h"
#include "RegexProgram.h"
#include "RegexStartLoop.h"

#include <algorithm>
#include <vector>

using namespace regex_program;
using namespace regex_node_chars;

namespace regex_filtered_starts {

// The chars that can stand second in a match, for every top-level alternative that begins with a
// literal, a one-char node or a repeat of one; false for any other start. The walk of the first
// chars (RegexFirstChars.cpp) gives what can follow a first char: one walk from all the nodes
// that can follow one, so the whole costs time linear in the program however many alternatives
// there are.
std::optional<TRegexCharSet> SecondCharsOf(const TCompiledProgram& program) {
  TRegexCharSet second;
  std::vector<const char*> followers;
  bool anyFollows = false; // a first char may end the match: any char can follow it
  const auto followedBy = [&](const char* node) {
    if (node == nullptr)
      anyFollows = true;
    else
      followers.push_back(node);
  };
  for (const char* alternative = program.FirstNode(); IsAlternative(alternative);
       alternative = NextNodeOf(alternative)) {
    const char* node = FirstConsumingNode(OperandOf(alternative));
    if (node == nullptr)
      return std::nullopt;
    const uint8_t op = OpcodeOf(node);
    if (IsLiteralNode(node) && OperandOf(node)[1] != '\0') {
      const char c = OperandOf(node)[1];
      second.Add(static_cast<unsigned char>(c));
      if (op == opLiteralNoCase)
        second.Add(static_cast<unsigned char>(program.chars.SwapCase(c)));
    } else if (IsOneCharNode(node)) {
      followedBy(NextNodeOf(node));
    } else if (IsSimpleRepeat(op) && IsOneCharNode(RepeatOperandOf(node))) {
      const TSimpleRepeat repeat = SimpleRepeatOf(node);
      if (repeat.min < 1)
        return std::nullopt;
      if (repeat.max >= 2)
        AddConsumedChars(program.chars, repeat.operand, second);
      if (repeat.min == 1)
        followedBy(NextNodeOf(node));
    } else {
      return std::nullopt;
    }
  }
  if (anyFollows) {
    second.AddAll();
  } else if (!followers.empty()) {
    const std::optional<TRegexCharSet> followerChars = FirstCharsFrom(program, followers);
    if (!followerChars)
      return std::nullopt;
    second |= *followerChars;
  }
  return second;
}

} // namespace regex_filtered_starts

// Candidates pass the first-char (and second-char) filter; the end position never does. A
// filter that compares a char with one further on (a group and its reference) reads that far,
// and a match there needs twice as many chars: so the last candidates are not scanned.
bool TRegexEngine::SearchFilteredStarts(const char* from, const char* last) {
  const byte_scan::TStartFilter& startFilter = activePlan->startFilter;
  const auto reserve = static_cast<ptrdiff_t>(2 * startFilter.equalDistance);
  if (reserve > 0 && inputEnd - from < reserve)
    return false;
  const char* end = reserve > 0 ? inputEnd - reserve + 1 : inputEnd;
  return SearchFoundStarts(from, std::min(last + 1, end), [&](const char* p, const char* to) {
    return byte_scan::FindFilteredStart(p, to, startFilter);
  });
}
