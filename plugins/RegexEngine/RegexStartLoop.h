// The loop that the start scans share (included by their files): try each candidate that a scan
// finds, and after a failed one go on past what it rules out (TRegexEngine::AfterLeadingRun).
// Entry point: TRegexEngine::SearchFoundStarts. Tests: those of each scan, e.g.
// tests/plugins/RegexEngine/RegexFilteredStartsTest.cpp, RegexClassRunsTest.cpp.
#pragma once

#include "RegexEngine.h"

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
