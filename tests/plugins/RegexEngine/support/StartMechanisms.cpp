// The checks that each start mechanism's tests share (StartMechanisms.h).
#include "support/StartMechanisms.h"
#include "RegexEngine.h"
#include "support/MatchTable.h"
#include "support/ReferenceMatcher.h"

#include <gtest/gtest.h>

#include <random>

// Compiles patterns on short-lived engines and checks them from two sides. The plan checks read
// the search plan and compare its start strategy or one flag with a table. The match check runs
// random subjects with the extra prefilters on and off, then against the reference matcher. An
// engine is built for each query, so no modifier or pattern carries over from one case to the
// next.
regex_plan::TSearchPlan PlanOf(const std::string& pattern, bool foldCase, bool prefilters) {
  TRegexEngine engine;
  engine.SetModifierFlag(miI, foldCase);
  engine.SetExtraPrefilters(prefilters);
  engine.SetExpression(pattern);
  return engine.SearchPlan();
}

std::string PlannedStart(const std::string& pattern, bool foldCase, bool prefilters) {
  return regex_plan::StartStrategyName(PlanOf(pattern, foldCase, prefilters).start);
}

void ExpectStartTakenFor(const char* start, std::span<const TPlannedCase> cases) {
  for (const bool foldCase : {false, true})
    for (const TPlannedCase& c : cases)
      EXPECT_EQ(PlannedStart(c.pattern, foldCase) == start, c.taken)
          << c.pattern << (foldCase ? " (i)" : "") << " starts with "
          << PlannedStart(c.pattern, foldCase);
}

void ExpectPlanFlagFor(bool regex_plan::TSearchPlan::*flag, std::span<const TPlannedCase> cases) {
  for (const bool foldCase : {false, true})
    for (const TPlannedCase& c : cases) {
      EXPECT_EQ(PlanOf(c.pattern, foldCase).*flag, c.taken)
          << c.pattern << (foldCase ? " (i)" : "");
      // Holds for the taken patterns too: the flag has to come from the extra prefilters alone.
      EXPECT_FALSE(PlanOf(c.pattern, foldCase, false).*flag) << c.pattern << " without prefilters";
    }
}

namespace {

// Needs at least one piece, since size() - 1 would wrap around for an empty list.
std::string SubjectOf(std::mt19937& random, const std::vector<std::string>& pieces, size_t count) {
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::string subject;
  for (size_t i = 0; i < count; ++i)
    subject += pieces[pick(random)];
  return subject;
}

std::vector<TMatchSpans> ReferenceMatchesOf(const std::string& pattern, bool foldCase,
                                            const std::string& subject) {
  TRegexEngine engine;
  engine.SetModifierFlag(miI, foldCase);
  engine.SetExpression(pattern);
  engine.SetInputString(subject);
  engine.Exec(); // compiles the program that the reference matcher copies
  // The matcher copies the compiled program, so Exec has to come first; whether it found a match
  // doesn't matter here.
  TReferenceMatcher reference(engine);
  reference.SetInputString(subject);
  return ReferenceMatches(reference);
}

} // namespace

void ExpectNoMatchSkipped(const std::vector<std::string>& patterns,
                          const std::vector<std::string>& pieces, int rounds, uint32_t seed) {
  std::mt19937 random(seed);
  for (int round = 0; round < rounds; ++round) {
    // Piece counts cycle through 1 to 40: round 39 joins 40 pieces, round 40 is back to one.
    const std::string subject = SubjectOf(random, pieces, 1 + static_cast<size_t>(round % 40));
    // A 1-based start that may lie just past the end: a 3-byte subject gives 1 to 4.
    const int later = 1 + static_cast<int>(random() % (subject.size() + 1));
    for (const bool foldCase : {false, true}) {
      const TCharSettings settings{.caseInsensitive = foldCase};
      for (const std::string& pattern : patterns) {
        SCOPED_TRACE("pattern " + pattern + " subject " + ShowText(subject) +
                     (foldCase ? " (i)" : ""));
        const std::vector<TMatchSpans> found = MatchesUnder(pattern, subject, true, settings);
        ASSERT_EQ(found, MatchesUnder(pattern, subject, false, settings));
        // Catches a mistake that both engine runs share, which comparing them with each other
        // can't show.
        ASSERT_EQ(found, ReferenceMatchesOf(pattern, foldCase, subject));
        ASSERT_EQ(MatchesUnder(pattern, subject, true, settings, later),
                  MatchesUnder(pattern, subject, false, settings, later))
            << "from " << later;
      }
    }
  }
}
