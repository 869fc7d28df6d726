// The word-start check: a pattern that begins with "\b" and whose every first char is a word
// char, as «\b[A-Za-z_]\w*\s*\(» or «\b(int|long|short)\s+\w+», can begin a match only where a
// word begins, so the search tries no candidate inside a word and, after a failed one, goes on past
// its word. Entry points: WordStartsOnlyOf (RegexWordStarts.h), AtWordStart, LastOfWordRun.
// Tests: tests/plugins/RegexEngine/RegexWordStartsTest.cpp.
#include "RegexWordStarts.h"
#include "RegexEngine.h"
#include "RegexProgram.h"

using namespace regex_program;

namespace regex_word_starts {

// A match at p passes "\b" at p before it takes any char, and takes p's char, a word char: so the
// char before p is no word char, or p is the subject's first position (where AtWordBoundary sees
// no char before).
bool WordStartsOnlyOf(const TCompiledProgram& program, const char* first,
                      const TRegexCharSet& firstChars) {
  first = first == nullptr ? nullptr : PastComments(first);
  if (first == nullptr || OpcodeOf(first) != opWordBoundary || firstChars.Has(0))
    return false;
  return firstChars.IsSubsetOf(program.chars.wordChars);
}

} // namespace regex_word_starts

bool TRegexEngine::AtWordStart(const char* position) const {
  return position == inputBegin || !Chars().wordChars.Has(static_cast<unsigned char>(position[-1]));
}

// After a failed attempt at a word char, the rest of its word is ruled out: each later position
// in it has a word char before it and one under it, so "\b" fails there. (A candidate's char is
// a first char, so a word char; the test only keeps the rule local.)
const char* TRegexEngine::LastOfWordRun(const char* failedAt) const {
  const char* last = failedAt;
  if (!Chars().wordChars.Has(static_cast<unsigned char>(*last)))
    return last;
  while (last + 1 < inputEnd && Chars().wordChars.Has(static_cast<unsigned char>(last[1])))
    ++last;
  return last;
}
