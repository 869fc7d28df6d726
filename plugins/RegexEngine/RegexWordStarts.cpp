// Word starts: a pattern that begins with "\b" and whose every first char is a word char, as
// «\b[A-Za-z_]\w*\s*\(» or «\b(int|long|short)\s+\w+», can begin a match only where a word
// begins, so the search tries one place per word instead of one per char. Entry points:
// WordStartsOf (RegexWordStarts.h), AtWordStart, LastOfWordRun, SearchWordStarts.
// Tests: tests/plugins/RegexEngine/RegexWordStartsTest.cpp.
#include "RegexWordStarts.h"
#include "ByteClassScan.h"
#include "RegexEngine.h"
#include "RegexProgram.h"

using namespace regex_program;

namespace {

bool IsAsciiAlphanumeric(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

namespace regex_word_starts {

// A match at p passes "\b" at p before it takes any char, and takes p's char, a word char: so the
// char before p is no word char, or p is the subject's first position (where AtWordBoundary sees
// no char before). The filter finds the pairs of a char before and a first char; its class of
// chars before holds every char that is no word char, and where those take more tests than a
// class has, the word chars other than ASCII letters and digits as well (the underscore of the
// default set), which AtWordStart then turns down.
TWordStarts WordStartsOf(const TCompiledProgram& program, const char* first,
                         const TRegexCharSet& firstChars) {
  const TRegexCharSet& wordChars = program.chars.wordChars;
  TWordStarts starts;
  first = first == nullptr ? nullptr : PastComments(first);
  if (first == nullptr || OpcodeOf(first) != opWordBoundary || firstChars.Has(0))
    return starts;
  for (int c = 1; c < 256; ++c)
    if (firstChars.Has(static_cast<unsigned char>(c)) &&
        !wordChars.Has(static_cast<unsigned char>(c)))
      return starts;
  starts.only = true;
  byte_class_scan::TStartFilter& filter = starts.filter;
  TRegexCharSet before;
  for (int c = 0; c < 256; ++c)
    if (!wordChars.Has(static_cast<unsigned char>(c)))
      before.Add(static_cast<unsigned char>(c));
  if (!byte_class_scan::MakeByteClass(before.bits, filter.classes[0])) {
    for (int c = 0; c < 256; ++c)
      if (!IsAsciiAlphanumeric(c))
        before.Add(static_cast<unsigned char>(c));
    if (!byte_class_scan::MakeByteClass(before.bits, filter.classes[0]))
      return starts;
  }
  if (!byte_class_scan::MakeByteClass(firstChars.bits, filter.classes[1]))
    return starts;
  filter.count = 2;
  filter.offsets[0] = 0;
  filter.offsets[1] = 1;
  starts.filterSet = true;
  return starts;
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

// Candidates are the word starts from `from` through `last` whose first char (and second, when
// the start filter knows it) can begin a match. A place is looked at on its own before the scan
// is asked for the next: the run before a pivot char often begins with a word start. The scan
// looks at the char before each candidate, so it finds the candidates after the place it begins
// at, the subject's first position (which has no char before it) never among them.
bool TRegexEngine::SearchWordStarts(const char* from, const char* last) {
  const regex_plan::TSearchPlan& plan = *activePlan;
  const byte_class_scan::TStartFilter& startFilter = plan.startFilter;
  const bool checksSecond = plan.startFilterSet && startFilter.count == 2;
  for (const char* p = from; p <= last; ++p) {
    if (!AtWordStart(p) || !plan.firstCharSet.Has(static_cast<unsigned char>(*p))) {
      const char* before = byte_class_scan::FindFilteredStart(p, last, plan.wordStarts.filter);
      if (before == nullptr)
        return false;
      p = before + 1;
    }
    if (checksSecond && !startFilter.classes[1].Has(static_cast<unsigned char>(p[1])))
      continue;
    if (TryMatchAt(p))
      return true;
  }
  return false;
}
