// Line starts: the analysis of a pattern that begins with a multi-line "^" (LineStartCharsOf) and
// the scan that visits the line starts only (SearchLineStarts). ChoosePlan (RegexPlan.cpp) picks
// the scan when no literal scan finds fewer places.
// Tests: tests/plugins/RegexEngine/RegexLineStartsTest.cpp.
#include "RegexLineStarts.h"
#include "RegexEngine.h"
#include "RegexProgram.h"

#include <algorithm>
#include <cstring>

using namespace regex_program;

namespace regex_line_starts {

// The chars after which opLineStart can succeed (besides the subject's start): the line breaks
// and the second char of the paired separator. Kept only when there are one or two of them.
TLineStartChars LineStartCharsOf(const TCompiledProgram& program, const char* first) {
  TLineStartChars starts;
  first = first == nullptr ? nullptr : PastComments(first);
  if (first == nullptr || OpcodeOf(first) != opLineStart)
    return starts;
  TRegexCharSet breaks = program.chars.lineBreaks;
  if (program.chars.pairedSeparatorSet)
    breaks.Add(static_cast<unsigned char>(program.chars.pairedSeparatorSecond));
  const int count = breaks.Count();
  if (count < 1 || count > 2)
    return starts;
  breaks.ForEach([&](unsigned char c) { starts.chars[starts.count++] = static_cast<char>(c); });
  return starts;
}

} // namespace regex_line_starts

// The pattern begins with a multi-line "^": only the subject's start and the positions right
// after a line-start char (the plan's lineStarts) can begin a match. The next place of each of
// those chars before `last` is kept until the search passes it (`last` when there is none), so
// each char's scan reads the text once, also where the other char breaks every line.
bool TRegexEngine::SearchLineStarts(const char* from, const char* last) {
  const char* lineStartChars = activePlan->lineStarts.chars;
  const int lineStartCharCount = activePlan->lineStarts.count;
  const TRegexCharSet& firstCharSet = activePlan->firstCharSet;
  const char* next[2] = {nullptr, nullptr};
  for (const char* p = from; p <= last;) {
    const bool atLineStart =
        p == inputBegin ||
        std::memchr(lineStartChars, p[-1], static_cast<size_t>(lineStartCharCount)) != nullptr;
    if (atLineStart && firstCharSet.Has(static_cast<unsigned char>(*p)) && TryMatchAt(p))
      return true;
    const char* nextBreak = last;
    for (int i = 0; i < lineStartCharCount; ++i) {
      if (next[i] == nullptr || next[i] < p) {
        const void* hit = std::memchr(p, lineStartChars[i], static_cast<size_t>(last - p));
        next[i] = hit == nullptr ? last : static_cast<const char*>(hit);
      }
      nextBreak = std::min(nextBreak, next[i]);
    }
    if (nextBreak == last)
      return false;
    p = nextBreak + 1;
  }
  return false;
}
