// The anchored start: a pattern that begins with "\A" (the compile hint anchoredAtStart,
// SearchHintsOf in RegexPrefilter.h) can match only at the search's first position, so that is the
// one candidate. Entry point: TRegexEngine::SearchAnchored.
// Tests: tests/plugins/RegexEngine/RegexAnchoredStartTest.cpp.
#include "RegexEngine.h"

bool TRegexEngine::SearchAnchored(const char* from, const char* last) {
  return from <= last && TryMatchAt(from);
}
