// Table-driven match checks for the engine's tests: both matchers over one case, compared with
// the expected group spans. Entry point: ExpectMatchCase.
// Used by RegexMatcherTest, RegexSearchTest and RegexOracleTest.
#include "support/MatchTable.h"

#include <gtest/gtest.h>

#include <cstdio>

// Runs a pattern over a subject and turns each match into a list of group spans that gtest can
// compare and print. One collecting loop serves both ways of starting an engine search, while the
// reference matcher's results go through the same trimming rule, so equal matches give equal
// lists. On top of these stand two checks: one case against its expected spans, and random
// subjects with the extra prefilters on against off.
void PrintTo(const TSpan& span, std::ostream* os) {
  *os << "(" << span.start << "," << span.length << ")";
}

void PrintTo(const TMatchCase& matchCase, std::ostream* os) {
  *os << "flags \"" << matchCase.flags << "\" pattern \"" << ShowText(matchCase.pattern)
      << "\" subject \"" << ShowText(matchCase.subject) << "\"";
}

std::string ShowText(const std::string& text) {
  std::string shown;
  // Read as unsigned so that bytes from 128 up reach the hex branch as positive numbers: byte 253
  // becomes \xFD rather than a sign-extended value.
  for (unsigned char c : text) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c < 32 || c >= 127) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      shown += buffer;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

void ApplyFlags(TRegexEngine& engine, const std::string& flags) {
  // Starting from the engine's present flags leaves the modifiers that the letters don't name as
  // they were.
  uint32_t modifiers = engine.ModifierFlags();
  if (!TRegexEngine::ParseModifierLetters(flags, modifiers))
    ADD_FAILURE() << "bad modifier letters in test table: " << flags;
  engine.SetModifierFlags(modifiers);
}

namespace {

// The engine's registers of the current match, trimmed after the highest group that is set.
TMatchSpans CurrentSpans(const TRegexEngine& engine) {
  TMatchSpans spans;
  // Starts at 0, so group 0 is in the list even when no other group is set. Unset groups below the
  // highest keep their place: (a)|(b) on "b" gives {1,1}, {-1,0}, {1,1}.
  int highest = 0;
  for (int n = 0; n < regex_program::kMaxGroups; ++n)
    if (engine.MatchStart(n) >= 0)
      highest = n;
  for (int n = 0; n <= highest; ++n)
    spans.push_back({engine.MatchStart(n), static_cast<int>(engine.MatchText(n).size())});
  return spans;
}

} // namespace

namespace {

// The match that a first search found (when `found`) and those of ExecNext after it.
std::vector<TMatchSpans> MatchesOnFrom(TRegexEngine& engine, bool found, int limit) {
  std::vector<TMatchSpans> matches;
  // The limit is tested before ExecNext, so no further search runs once the list is full.
  for (; found && static_cast<int>(matches.size()) < limit;
       found = static_cast<int>(matches.size()) < limit && engine.ExecNext())
    matches.push_back(CurrentSpans(engine));
  return matches;
}

} // namespace

std::vector<TMatchSpans> EngineMatches(TRegexEngine& engine, int limit) {
  return MatchesOnFrom(engine, engine.Exec(), limit);
}

std::vector<TMatchSpans> EngineMatchesFrom(TRegexEngine& engine, int offset, int limit) {
  return MatchesOnFrom(engine, engine.ExecPos(offset), limit);
}

std::vector<TMatchSpans> MatchesUnder(const std::string& pattern, const std::string& subject,
                                      bool prefilters, const TCharSettings& settings, int offset) {
  TRegexEngine engine;
  engine.SetExtraPrefilters(prefilters);
  engine.SetWordCharacters(settings.wordCharacters);
  engine.SetSpaceCharacters(settings.spaceCharacters);
  engine.SetModifierFlag(miI, settings.caseInsensitive);
  engine.SetExpression(pattern);
  engine.SetInputString(subject);
  return EngineMatchesFrom(engine, offset);
}

void ExpectPrefiltersKeepTheMatches(
    const std::vector<std::string>& patterns, const std::vector<TCharSettings>& settings,
    int rounds, uint32_t seed,
    const std::function<std::string(std::mt19937& random, int round)>& subjectOf) {
  std::mt19937 random(seed);
  for (int round = 0; round < rounds; ++round) {
    const std::string subject = subjectOf(random, round);
    // Runs from 1 to size + 1, the position just after the last char; an empty subject gives 1.
    // With 4 chars, round 7 gives 1 + 7 % 5 = 3.
    const int offset = 1 + static_cast<int>(round % (subject.size() + 1));
    for (const TCharSettings& setting : settings)
      for (const std::string& pattern : patterns)
        ASSERT_EQ(MatchesUnder(pattern, subject, true, setting, offset),
                  MatchesUnder(pattern, subject, false, setting, offset))
            << "pattern " << pattern << " subject " << testing::PrintToString(subject) << " offset "
            << offset << " word chars " << setting.wordCharacters << " space chars "
            << setting.spaceCharacters << " i " << setting.caseInsensitive;
  }
}

TMatchSpans SpansOf(const TReferenceMatch& match) {
  TMatchSpans spans;
  int highest = 0;
  for (int n = 0; n < regex_program::kMaxGroups; ++n)
    if (match.start[n] >= 0)
      highest = n;
  for (int n = 0; n <= highest; ++n)
    spans.push_back({match.start[n], match.length[n]});
  return spans;
}

std::vector<TMatchSpans> ReferenceMatches(TReferenceMatcher& reference, int limit) {
  std::vector<TMatchSpans> matches;
  for (const TReferenceMatch& match : reference.AllMatches(limit))
    matches.push_back(SpansOf(match));
  return matches;
}

void ExpectMatchCase(const TMatchCase& matchCase) {
  SCOPED_TRACE(::testing::PrintToString(matchCase));
  TRegexEngine engine;
  ApplyFlags(engine, matchCase.flags);
  engine.SetExpression(matchCase.pattern);
  engine.SetInputString(matchCase.subject);
  // EXPECT rather than ASSERT, so the reference still runs after an engine mismatch and the output
  // shows which matcher differs.
  EXPECT_EQ(EngineMatches(engine), matchCase.matches) << "engine";
  // The constructor reads the engine's compiled program and throws when there is none, so it has
  // to follow the engine's own run.
  TReferenceMatcher reference(engine);
  reference.SetInputString(matchCase.subject);
  EXPECT_EQ(ReferenceMatches(reference), matchCase.matches) << "reference matcher";
}
