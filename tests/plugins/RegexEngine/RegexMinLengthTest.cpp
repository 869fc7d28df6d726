// Tests of the shortest consumption (RegexMinLength.cpp): the chars that every match takes
// before the required literal and in all, for tables of patterns; and the search that uses it,
// which refuses a subject whose literal stands only too close to the start, without trying a start.
#include "RegexMinLength.h"
#include "RegexEngine.h"
#include "RegexProgram.h"

#include <gtest/gtest.h>

#include <string>

using namespace regex_program;

namespace {

// The lead of the literal that LongestLiteralOnChain picks on the sole top-level chain, as the
// prefilters pick it; -1 when the pattern has no such literal.
int LeadOf(const std::string& pattern, const std::string& flags = "") {
  TRegexEngine engine;
  engine.SetModifierFlag(miI, flags.find('i') != std::string::npos);
  engine.SetExpression(pattern);
  engine.SetInputString("");
  engine.Exec(); // compiles the pattern
  const std::string_view program = engine.CompiledProgram();
  const char* first = SoleAlternativeChain(program.data());
  if (first == nullptr)
    return -1;
  const TChainLiteral literal = LongestLiteralOnChain(first, true);
  if (literal.text == nullptr)
    return -1;
  return regex_min_length::MinCharsBefore(program, first, literal.text - kOperandOffset);
}

TEST(RegexMinLengthTest, TheCharsEveryMatchTakesBeforeItsRequiredLiteral) {
  const struct {
    const char* pattern;
    int lead;
  } cases[] = {
      {"abc", 0},
      {"\\bfoo", 0},
      {"(.*a){12}b", 12},
      {"\\d{3}-x", 3},
      {"x?y{2}.{0,5}\\bend", 2},
      {"(ab|c)d+zz", 2},
      {"(ab|c)*zz", 0},         // a loop that may run zero times
      {"(ab|c){1,}zz", 1},      // at least one iteration, of one char at least
      {"(ab|c)+zz", 0},         // the sweep counts its jump back as nothing
      {"(ab){2,3}q", 4},        // the literal inside the loop is not on the chain
      {"(a|bc)(de|f){2}gh", 3}, // the shortest alternative of each
      {"((a{2}b){3}|c)zz", 1},  // nested loops, the shorter alternative
      {"(\\w)\\1xy", 1},        // a back-reference may take nothing
      {"(\\w)\\1{2}xy", 1},     // nor its repeats
      {"^\\s*#define", 0},      // marks and an optional run
      {"a\\0?b.{7}cde", 9},     // the NUL escape takes nothing
      {"[a-z]{1000}(x{1000}){1000}yz", 1001000},
      {"(a*)(b{0,4})(c{2})?dd", 0}, // optional groups
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeadOf(c.pattern), c.lead) << c.pattern;
    EXPECT_EQ(LeadOf(c.pattern, "i"), c.lead) << c.pattern << " (i)";
  }
  EXPECT_EQ(LeadOf("ab|cd"), -1); // two top-level alternatives: no sole chain
}

TEST(RegexMinLengthTest, TheCharsEveryWholeMatchTakes) {
  const struct {
    const char* pattern;
    int chars;
  } cases[] = {
      {"abc", 3},
      {"ab|c|", 0},             // an empty alternative
      {"ab|cde", 2},            // the shorter alternative
      {".{120,}", 120},         // a counted repeat of one char
      {"(.{2}){60,}", 120},     // a counted loop
      {"(.{2}){0,60}", 0},      // that may run zero times
      {"a.{3,}?b", 5},          // lazy
      {"[^\\r\\n]{160,}", 160}, // a class that takes NUL
      {"\\x00+", 0},            // the NUL escape takes nothing
      {"(\\w)\\1", 1},          // a back-reference may take nothing
      {"^\\b$", 0},
      {"((a|bc){2}d){3}", 9},
  };
  for (const auto& c : cases) {
    TRegexEngine engine;
    engine.SetExpression(c.pattern);
    engine.SetInputString("");
    engine.Exec(); // compiles the pattern
    EXPECT_EQ(regex_min_length::MinMatchLength(engine.CompiledProgram()), c.chars) << c.pattern;
  }
}

TEST(RegexMinLengthTest, ALiteralTooCloseToTheStartRefusesTheSubjectWithoutATry) {
  // Every match of «(.*a){12}b» takes 12 chars before its "b": a subject whose only "b" stands
  // at its start has no match, and no start is tried (no matcher step reaches the progress
  // hook); the plain search agrees.
  const std::string subject = "b" + std::string(20000, 'a');
  for (const bool caseInsensitive : {false, true}) {
    for (const bool prefilters : {false, true}) {
      TRegexEngine engine;
      engine.SetExtraPrefilters(prefilters);
      // The backtracker's steps tell whether an attempt was made.
      engine.SetAutomaton(TRegexEngine::TAutomatonUse::Never);
      engine.SetModifierFlag(miI, caseInsensitive);
      int progressCalls = 0;
      engine.SetProgressHook([&] { ++progressCalls; });
      engine.SetExpression("(.*a){12}b");
      engine.SetInputString(subject);
      EXPECT_FALSE(engine.Exec());
      if (prefilters)
        EXPECT_EQ(progressCalls, 0) << "i " << caseInsensitive;
      else
        EXPECT_GT(progressCalls, 0) << "i " << caseInsensitive;
    }
  }
  // A literal exactly the lead after a start is a match there.
  TRegexEngine engine;
  engine.SetExpression("\\d{3}-x");
  engine.SetInputString("-x12-x123-x");
  ASSERT_TRUE(engine.Exec());
  EXPECT_EQ(engine.MatchStart(0), 7);
  EXPECT_FALSE(engine.ExecNext());
}

} // namespace
