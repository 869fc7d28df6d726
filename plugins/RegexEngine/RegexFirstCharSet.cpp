// The first-character set's scan, the start of every search that no other scan serves: each
// position whose char is in the set (RegexFirstChars.h) is tried, the end position too when the
// set holds NUL (a match there takes no char). Entry point: TRegexEngine::SearchFirstCharSet.
// Tests: tests/plugins/RegexEngine/RegexFirstCharSetTest.cpp.
#include "RegexEngine.h"
#include "RegexStartLoop.h"

bool TRegexEngine::SearchFirstCharSet(const char* from, const char* last) {
  const TRegexCharSet& firstCharSet = activePlan->firstCharSet;
  return SearchFoundStarts(from, last + 1, [&](const char* p, const char* to) -> const char* {
    for (; p < to; ++p)
      if (firstCharSet.Has(static_cast<unsigned char>(*p)))
        return p;
    return nullptr;
  });
}
