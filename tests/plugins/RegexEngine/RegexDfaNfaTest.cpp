// The NFA of a program (plugins/RegexEngine/RegexDfaNfa.cpp): the spans it accepts, by a plain
// set simulation written here, for every assertion kind, counted repeats and loops, case folding
// and the NUL escape; its reverse; the programs and settings it refuses; the assertions' truth at
// places between the chars of every kind of line break.
#include "RegexDfaNfa.h"
#include "support/CompiledPrograms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace regex_dfa;

uint8_t Before(const regex_program::TCharSettings& chars, const std::string& text, size_t i,
               bool subjectStart) {
  if (i == 0)
    return kBeforeStart | (subjectStart ? kBeforeSubjectStart : 0);
  return BeforeProfileOf(chars, static_cast<unsigned char>(text[i - 1]));
}

uint8_t At(const regex_program::TCharSettings& chars, const std::string& text, size_t i) {
  return i == text.size() ? kAtEnd : AtProfileOf(chars, static_cast<unsigned char>(text[i]));
}

void Close(const TNfa& nfa, const regex_program::TCharSettings& chars, uint8_t before, uint8_t at,
           std::vector<bool>& set) {
  std::vector<uint32_t> work;
  for (uint32_t id = 0; id < set.size(); ++id)
    if (set[id])
      work.push_back(id);
  while (!work.empty()) {
    const uint32_t id = work.back();
    work.pop_back();
    for (const TNfaEdge& edge : nfa.states[id].epsilons)
      if (!set[edge.target] && AssertionHolds(edge.assertion, chars, before, at)) {
        set[edge.target] = true;
        work.push_back(edge.target);
      }
  }
}

// Whether the NFA accepts text[from, to) with the chars of `text` around it as context.
bool Accepts(const TNfa& nfa, const regex_program::TCharSettings& chars, const std::string& text,
             size_t from, size_t to, bool subjectStart = true) {
  std::vector<bool> set(nfa.states.size());
  set[nfa.start] = true;
  for (size_t i = from;; ++i) {
    Close(nfa, chars, Before(chars, text, i, subjectStart), At(chars, text, i), set);
    if (i == to)
      break;
    std::vector<bool> next(nfa.states.size());
    for (uint32_t id = 0; id < set.size(); ++id)
      if (set[id])
        for (const TNfaCharEdge& edge : nfa.states[id].chars)
          if (nfa.sets[edge.set].Has(static_cast<unsigned char>(text[i])))
            next[edge.target] = true;
    set = next;
  }
  for (uint32_t id = 0; id < set.size(); ++id)
    if (set[id] && nfa.states[id].accepting)
      return true;
  return false;
}

// Whether the reversed NFA accepts text[from, to) read backwards from `to`.
bool AcceptsBackwards(const TNfa& reversed, const regex_program::TCharSettings& chars,
                      const std::string& text, size_t from, size_t to) {
  std::vector<bool> set(reversed.states.size());
  set[reversed.start] = true;
  for (size_t i = to;; --i) {
    Close(reversed, chars, Before(chars, text, i, true), At(chars, text, i), set);
    if (i == from)
      break;
    std::vector<bool> next(reversed.states.size());
    for (uint32_t id = 0; id < set.size(); ++id)
      if (set[id])
        for (const TNfaCharEdge& edge : reversed.states[id].chars)
          if (reversed.sets[edge.set].Has(static_cast<unsigned char>(text[i - 1])))
            next[edge.target] = true;
    set = next;
  }
  for (uint32_t id = 0; id < set.size(); ++id)
    if (set[id] && reversed.states[id].accepting)
      return true;
  return false;
}

struct TSpanCase {
  const char* flags;
  const char* pattern;
  std::string text;
  size_t from;
  size_t to;
  bool accepted;
};

TEST(RegexDfaNfa, AcceptsTheSpansThatTheProgramMatches) {
  const TSpanCase cases[] = {
      {"", "abc", "abc", 0, 3, true},
      {"", "abc", "abd", 0, 3, false},
      {"i", "aBc", "AbC", 0, 3, true},
      {"", "(ab){2,3}", "abab", 0, 4, true},
      {"", "(ab){2,3}", "ababab", 0, 6, true},
      {"", "(ab){2,3}", "ab", 0, 2, false},
      {"", "(ab){2,3}", "abababab", 0, 8, false},
      {"", "a{2}b?", "aab", 0, 3, true},
      {"", "a{2}b?", "a", 0, 1, false},
      {"", "a{2,}", "aaaaaaa", 0, 7, true},
      {"", "(a|bc)+?d", "abcad", 0, 5, true},
      // An empty iteration, which ends the matcher's loop below its min, adds no span.
      {"", "(a{0,2}){2,3}b", "b", 0, 1, true},
      {"", "(a{0,2}){2,3}b", "aaab", 0, 4, true},
      {"", "(a{0,2}){2,3}b", "aaaaaaab", 0, 8, false},
      {"", "((a|b){1,2}){2}c", "abac", 0, 4, true},
      {"", "((a|b){1,2}){2}c", "abbabc", 0, 6, false},
      // Assertions, with the text around the span as context.
      {"", "\\Aa", "aa", 0, 1, true},
      {"", "\\Aa", "aa", 1, 2, false},
      {"", "a$", "aa", 1, 2, true},
      {"", "a$", "aa", 0, 1, false},
      {"", "a\\x00", "ab", 0, 1, false},
      {"", "a\\x00", "ba", 1, 2, true},
      {"m", "^b", "a\r\nb", 3, 4, true},
      {"m", "^\\n", "a\r\nb", 2, 3, false}, // between CR and LF
      {"m", "a$", "a\r\nb", 0, 1, true},
      {"m", "\\r$", "a\r\nb", 1, 2, false}, // between CR and LF
      {"m", "b$", "a\nb\rc", 2, 3, true},
      {"", "\\bab\\b", "x ab.", 2, 4, true},
      {"", "\\bab\\b", "xab.", 1, 3, false},
      {"", "\\Bb", "ab", 1, 2, true},
      {"", "\\Bb", " b", 1, 2, false},
      {"", "a\\nb", "a\nb", 0, 3, true},
      {"", "a\\nb", "a\r\nb", 0, 4, false},
      {"s", "a.b", "a\nb", 0, 3, true},
      {"-s", "a.b", "a\nb", 0, 3, false},
      {"-s", "a.b", "a-b", 0, 3, true},
  };
  for (const TSpanCase& c : cases) {
    const regex_program::TCompiledProgram program = ProgramOf(c.pattern, c.flags);
    const TNfa nfa = BuildNfa(program);
    ASSERT_TRUE(nfa.representable) << c.pattern << ": " << nfa.reason;
    EXPECT_EQ(Accepts(nfa, program.chars, c.text, c.from, c.to), c.accepted)
        << c.flags << " " << c.pattern << " [" << c.from << "," << c.to << ")";
    EXPECT_EQ(AcceptsBackwards(ReversedNfa(nfa), program.chars, c.text, c.from, c.to), c.accepted)
        << "reversed: " << c.flags << " " << c.pattern << " [" << c.from << "," << c.to << ")";
  }
}

TEST(RegexDfaNfa, AViewAfterALineBreakIsNoSubjectStart) {
  const regex_program::TCompiledProgram program = ProgramOf("\\Aa|^b", "m");
  const TNfa nfa = BuildNfa(program);
  EXPECT_TRUE(Accepts(nfa, program.chars, "a", 0, 1, true));
  EXPECT_FALSE(Accepts(nfa, program.chars, "a", 0, 1, false));
  EXPECT_TRUE(Accepts(nfa, program.chars, "b", 0, 1, false));
}

TEST(RegexDfaNfa, RefusesWhatItCannotRepresent) {
  const struct {
    const char* pattern;
    std::string lineBreaks;
    std::string paired;
    const char* reason;
  } cases[] = {
      {"(a)\\1", "\r\n", "\r\n", "it has a back-reference"},
      {"(a)b*\\1*", "\r\n", "\r\n", "it has a back-reference"},
      {"((a{1,50}){1,50}){1,50}", "\r\n", "\r\n", "its counted repeats expand to too many states"},
      {"(?m)a$", "\n", "\r\n", "the paired separator is not two distinct line-break chars"},
  };
  for (const auto& c : cases) {
    const TNfa nfa = BuildNfa(ProgramOf(c.pattern, "", c.lineBreaks, c.paired));
    EXPECT_FALSE(nfa.representable) << c.pattern;
    EXPECT_EQ(nfa.reason, c.reason) << c.pattern;
  }
  // Without a paired separator, or with one of two line breaks, the line tests read no further.
  EXPECT_TRUE(BuildNfa(ProgramOf("(?m)a$", "", "\n", "")).representable);
  EXPECT_TRUE(BuildNfa(ProgramOf("(?m)a$", "", "\n\r", "\n\r")).representable);
}

// An unbounded count stops at its min: "a{3,}" needs no more places than "a{3}" and one loop.
TEST(RegexDfaNfa, UnboundedCountsStopAtTheirMin) {
  const size_t bounded = BuildNfa(ProgramOf("(ab){3}")).states.size();
  const size_t unbounded = BuildNfa(ProgramOf("(ab){3,}")).states.size();
  EXPECT_LE(unbounded, bounded + 2);
  EXPECT_LT(BuildNfa(ProgramOf("a{5,}")).states.size(), 12u);
}

// The places between the two chars of CR LF are neither line starts nor line ends; those after a
// lone CR or a lone LF are both; a word boundary sees the settings' word chars.
TEST(RegexDfaNfa, AssertionsHoldAtThePlacesTheMatcherSaysTheyDo) {
  const regex_program::TCompiledProgram program = ProgramOf("a");
  const auto& chars = program.chars;
  const struct {
    TAssertion assertion;
    std::string text;
    size_t at;
    bool holds;
  } cases[] = {
      {asLineStart, "a\r\nb", 2, false},
      {asLineStart, "a\r\nb", 3, true},
      {asLineStart, "a\rb", 2, true},
      {asLineStart, "a\nb", 2, true},
      {asLineStart, "ab", 1, false},
      {asLineStart, "ab", 0, true},
      {asLineEnd, "a\r\nb", 1, true},
      {asLineEnd, "a\r\nb", 2, false},
      {asLineEnd, "a\nb", 1, true},
      {asLineEnd, "ab", 2, true},
      {asLineEnd, "ab", 1, false},
      {asLineEnd, "\nb", 0, true},
      {asWordBoundary, "a b", 1, true},
      {asWordBoundary, "ab", 1, false},
      {asWordBoundary, "a", 0, true},
      {asWordBoundary, "a", 1, true},
      {asWordBoundary, " ", 1, false},
      {asNotWordBoundary, "ab", 1, true},
      {asSubjectStart, "a", 0, true},
      {asSubjectStart, "a", 1, false},
      {asEnd, "a", 1, true},
      {asEnd, "a", 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AssertionHolds(c.assertion, chars, Before(chars, c.text, c.at, true),
                             At(chars, c.text, c.at)),
              c.holds)
        << static_cast<int>(c.assertion) << " in " << testing::PrintToString(c.text) << " at "
        << c.at;
}

} // namespace
