// Table-driven match checks: runs a pattern over a subject with Exec/ExecNext through the engine
// and through the reference matcher, and gives every match as its group spans.
// Entry points: EngineMatches, ReferenceMatches, ExpectMatchCase. Used by the engine's tests.
#pragma once

#include "RegexEngine.h"
#include "support/ReferenceMatcher.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// A group's 1-based start and its length; {-1, 0} for a group that is not set.
struct TSpan {
  int start;
  int length;

  bool operator==(const TSpan&) const = default;
};

// The spans of group 0, 1, ... of one match, up to the highest-numbered group that is set.
using TMatchSpans = std::vector<TSpan>;

struct TMatchCase {
  std::string flags; // modifier letters applied to the defaults, such as "i" or "m-s"
  std::string pattern;
  std::string subject;
  std::vector<TMatchSpans> matches;
};

void PrintTo(const TSpan& span, std::ostream* os);
void PrintTo(const TMatchCase& matchCase, std::ostream* os);

// A text with its control chars escaped, for failure messages.
std::string ShowText(const std::string& text);

// A new engine with the flags applied (ADD_FAILURE for letters that are no modifiers).
void ApplyFlags(TRegexEngine& engine, const std::string& flags);

// Exec, then ExecNext while it returns true, at most limit matches.
std::vector<TMatchSpans> EngineMatches(TRegexEngine& engine, int limit = 1000);
// ExecPos(offset), then ExecNext while it returns true, at most limit matches.
std::vector<TMatchSpans> EngineMatchesFrom(TRegexEngine& engine, int offset, int limit = 1000);

// The chars that \w and \s take and the case mode, for the tests that search one subject under
// several settings.
struct TCharSettings {
  std::string wordCharacters = TRegexEngine().WordCharacters();
  std::string spaceCharacters = TRegexEngine().SpaceCharacters();
  bool caseInsensitive = false;
};

// The matches from `offset` on of a pattern under the settings, by a new engine with its extra
// prefilters on or off.
std::vector<TMatchSpans> MatchesUnder(const std::string& pattern, const std::string& subject,
                                      bool prefilters, const TCharSettings& settings = {},
                                      int offset = 1);
// Each pattern under each of the settings, over `rounds` subjects of subjectOf(random, round),
// from a position that moves with the round: the matches and groups with the extra prefilters
// are those without them.
void ExpectPrefiltersKeepTheMatches(
    const std::vector<std::string>& patterns, const std::vector<TCharSettings>& settings,
    int rounds, uint32_t seed,
    const std::function<std::string(std::mt19937& random, int round)>& subjectOf);
std::vector<TMatchSpans> ReferenceMatches(TReferenceMatcher& reference, int limit = 1000);

// The spans of a reference match, trimmed like EngineMatches.
TMatchSpans SpansOf(const TReferenceMatch& match);

// Checks the case against the engine and, on the engine's compiled program, the reference.
void ExpectMatchCase(const TMatchCase& matchCase);
