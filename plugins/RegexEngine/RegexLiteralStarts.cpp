// The start scans of the literal sets (RegexLiterals.h): the places where a literal of the prefix
// set stands are the candidates, and when no match crosses a line break, only the stretch of a
// line before a literal that every match holds is searched (the line literals,
// SearchRunsWithLiteral in RegexLineLiteralRuns.cpp). LiteralSetScan.h picks each set's scan;
// ChoosePlan (RegexPlan.cpp) decides whether a set is worth it. Entry points: FinderOf
// (RegexLiteralStarts.h), SearchPrefixLiterals. Tests:
// tests/plugins/RegexEngine/RegexLiteralsTest.cpp (the prefix scan against every match start),
// RegexPlanTest.cpp (which scans a pattern gets), RegexPrefilterTest.cpp (results).
#include "RegexLiteralStarts.h"
#include "RegexEngine.h"

namespace regex_literal_starts {

std::shared_ptr<const byte_scan::TLiteralSetFinder> FinderOf(const regex_literals::TLiteralSet& set,
                                                             const char* swapped) {
  if (!set.known)
    return nullptr;
  auto finder = std::make_shared<byte_scan::TLiteralSetFinder>();
  if (!finder->Build(regex_literals::NeedlesOf(set), swapped))
    return nullptr;
  return finder;
}

} // namespace regex_literal_starts

// Candidates are the places of the prefix set's literals.
bool TRegexEngine::SearchPrefixLiterals(const char* from, const char* last) {
  const byte_scan::TLiteralSetFinder& finder = *activePlan->prefixFinder;
  for (const char* p = from;; ++p) {
    p = finder.Find(p, last + 1, inputEnd);
    if (p == nullptr)
      return false;
    if (TryMatchAt(p))
      return true;
  }
}
