// The first-char hint's scan: the search without the extra prefilters, for a pattern that begins
// with a literal compared exactly, tries the places of its first char, found with memchr. The hint
// is a compile hint (SearchHintsOf, RegexPrefilter.h); with the extra prefilters the start filter
// (RegexFilteredStarts.cpp) takes its char. Entry point: TRegexEngine::SearchFirstCharHint.
// Tests: tests/plugins/RegexEngine/RegexFirstCharHintTest.cpp.
#include "RegexEngine.h"
#include "RegexStartLoop.h"

#include <cstring>

// The hint is no NUL, so the end position is never a candidate here.
bool TRegexEngine::SearchFirstCharHint(const char* from, const char* last) {
  const char hint = activePlan->firstCharHint;
  return SearchFoundStarts(from, last + 1, [&](const char* p, const char* to) {
    return static_cast<const char*>(std::memchr(p, hint, static_cast<size_t>(to - p)));
  });
}
