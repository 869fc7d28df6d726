// Word starts: a pattern that begins with "\b" and whose every first char is a word char, as
// «\b[A-Za-z_]\w*\s*\(» or «\b(int|long|short)\s+\w+», can begin a match only where a word
// begins, so the search tries one place per word instead of one per char. Entry points:
// DeriveWordStarts, AtWordStart, LastOfWordRun, SearchWordStarts.
// Tests: tests/plugins/RegexEngine/RegexWordStartsTest.cpp.
#include "ByteClassScan.h"
#include "RegexEngine.h"
#include "RegexProgram.h"

using namespace regex_program;

namespace {

bool IsAsciiAlphanumeric(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

// A match at p passes "\b" at p before it takes any char, and takes p's char, a word char: so the
// char before p is no word char, or p is the subject's first position (where AtWordBoundary sees
// no char before). The filter finds the pairs of a char before and a first char; its class of
// chars before holds every char that is no word char, and where those take more tests than a
// class has, the word chars other than ASCII letters and digits as well (the underscore of the
// default set), which AtWordStart then turns down.
void TRegexEngine::DeriveWordStarts(const char* first) {
  wordStartsOnly = false;
  wordStartFilterSet = false;
  first = PastComments(first);
  if (first == nullptr || OpcodeOf(first) != opWordBoundary || firstCharSet.Has(0))
    return;
  for (int c = 1; c < 256; ++c)
    if (firstCharSet.Has(static_cast<unsigned char>(c)) &&
        !Chars().wordChars.Has(static_cast<unsigned char>(c)))
      return;
  wordStartsOnly = true;
  TRegexCharSet before;
  for (int c = 0; c < 256; ++c)
    if (!Chars().wordChars.Has(static_cast<unsigned char>(c)))
      before.Add(static_cast<unsigned char>(c));
  if (!byte_class_scan::MakeByteClass(before.bits, wordStartFilter.classes[0])) {
    for (int c = 0; c < 256; ++c)
      if (!IsAsciiAlphanumeric(c))
        before.Add(static_cast<unsigned char>(c));
    if (!byte_class_scan::MakeByteClass(before.bits, wordStartFilter.classes[0]))
      return;
  }
  if (!byte_class_scan::MakeByteClass(firstCharSet.bits, wordStartFilter.classes[1]))
    return;
  wordStartFilter.count = 2;
  wordStartFilter.offsets[0] = 0;
  wordStartFilter.offsets[1] = 1;
  wordStartFilterSet = true;
}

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
  const bool checksSecond = startFilterSet && startFilter.count == 2;
  for (const char* p = from; p <= last; ++p) {
    if (!AtWordStart(p) || !firstCharSet.Has(static_cast<unsigned char>(*p))) {
      const char* before = byte_class_scan::FindFilteredStart(p, last, wordStartFilter);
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
