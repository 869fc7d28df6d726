// The literal sets of a program: a table of patterns and the sets that begin, are held by and end
// every match, in both case modes and under other word chars; and, over random patterns, every
// match that the backtracker finds begins with a literal of the prefix set, holds one of the
// inner set and ends with one of the suffix set, and the prefix scan finds its start.
// Covers plugins/RegexEngine/RegexLiterals.cpp and RegexLiteralStarts.cpp.
#include "RegexLiterals.h"
#include "LiteralSetScan.h"
#include "RegexEngine.h"
#include "support/RandomPatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

using regex_literals::TLiteral;
using regex_literals::TLiteralSet;

// A set as the table writes it: "?" for an unknown set, else the literals in the set's order,
// each with "~" before it when it folds and "=" after it when it is a whole match.
std::string Written(const TLiteralSet& set) {
  if (!set.known)
    return "?";
  std::string text;
  for (const TLiteral& literal : set.literals) {
    text += text.empty() ? "" : " ";
    text += literal.folds ? "~" : "";
    text += literal.text;
    text += literal.exact ? "=" : "";
  }
  return text;
}

std::vector<char> SwapTable() {
  std::vector<char> swapped(256);
  for (int c = 0; c < 256; ++c)
    swapped[c] = TRegexEngine::DefaultSwapCase(nullptr, static_cast<char>(c));
  return swapped;
}

regex_literals::TLiteralFacts
FactsOf(const std::string& pattern, bool foldCase,
        const std::string& wordChars = TRegexEngine().WordCharacters()) {
  TRegexEngine engine;
  engine.SetWordCharacters(wordChars);
  engine.SetModifierFlag(miI, foldCase);
  engine.SetExpression(pattern);
  engine.SearchPlan();
  return regex_literals::ExtractLiterals(engine.CompiledProgram(), SwapTable().data());
}

struct TLiteralCase {
  const char* pattern;
  const char* prefix;
  const char* inner;
  const char* suffix;
};

// Case-sensitive; under the i modifier the same, each literal with a letter folding.
const TLiteralCase kLiteralCases[] = {
    {"(error|warning|fatal)", "error= fatal= warning=", "error fatal warning",
     "error= fatal= warning="},
    {"(ab|cd)ef", "abef= cdef=", "abef cdef", "abef= cdef="},
    {"a(bc|de)?f", "abcf= adef= af=", "abcf adef af", "abcf= adef= af="},
    {"x{3,}y", "xxx", "xxxy", "xxxy"},
    {"(ab){2,5}c", "abab", "ababc", "ababc"},
    {"(ab|cd)*e", "ab cd e=", "e", "e"},
    {"(a|b)+c", "a b", "c", "c"},
    {"w.*x", "w", "x", "x"},
    {"foo\\d", "foo0= foo1= foo2= foo3= foo4= foo5= foo6= foo7= foo8= foo9=",
     "foo0 foo1 foo2 foo3 foo4 foo5 foo6 foo7 foo8 foo9",
     "foo0= foo1= foo2= foo3= foo4= foo5= foo6= foo7= foo8= foo9="},
    {"\\b\\w*(Buffer|Handle)\\w*\\b", "?", "Buffer Handle", "?"},
    {"(?m)^#include.", "#include", "#include", "?"},
    {"ab|", "= ab=", "?", "= ab="},
    {"a+?b\\1", "a", "ab", "?"},
    {"[+-]\\w", "+ -", "+ -", "?"},
};

// The table's set as the i modifier gives it: each literal with a letter folds.
std::string Folded(const std::string& written) {
  std::string folded;
  size_t from = 0;
  while (from < written.size()) {
    const size_t to = std::min(written.find(' ', from), written.size());
    const std::string token = written.substr(from, to - from);
    const bool letter = std::any_of(token.begin(), token.end(), [](char ch) {
      return std::isalpha(static_cast<unsigned char>(ch)) != 0;
    });
    folded += folded.empty() ? "" : " ";
    folded += letter ? "~" : "";
    folded += token;
    from = to + 1;
  }
  return folded;
}

TEST(RegexLiteralsTest, EachPatternGetsItsSetsInBothCaseModes) {
  for (const bool foldCase : {false, true}) {
    for (const TLiteralCase& c : kLiteralCases) {
      const std::string where = std::string(c.pattern) + (foldCase ? " (i)" : "");
      const regex_literals::TLiteralFacts facts = FactsOf(c.pattern, foldCase);
      const auto expected = [&](const char* written) {
        return foldCase ? Folded(written) : std::string(written);
      };
      EXPECT_EQ(Written(facts.prefix), expected(c.prefix)) << where;
      EXPECT_EQ(Written(facts.inner), expected(c.inner)) << where;
      EXPECT_EQ(Written(facts.suffix), expected(c.suffix)) << where;
    }
  }
}

// The fewest chars that every match takes before its literal of the inner set: the nodes of the
// top-level chain before the node from which on the match holds it.
TEST(RegexLiteralsTest, TheInnerSetsLeadIsWhatTheNodesBeforeItTake) {
  const struct {
    const char* pattern;
    const char* inner;
    int32_t lead;
  } cases[] = {
      {"w.*x", "x", 1},
      {"\\w+(Buffer|Handle|Count)", "Buffer Count Handle", 1},
      {"[a-z]{20}\\w?Count", "Count", 20},
      {"(error|warning|fatal)", "error fatal warning", 0},
      {"ab|cd", "ab cd", 0}, // no sole top-level chain
  };
  for (const bool foldCase : {false, true})
    for (const auto& c : cases) {
      const regex_literals::TLiteralFacts facts = FactsOf(c.pattern, foldCase);
      EXPECT_EQ(Written(facts.inner), foldCase ? Folded(c.inner) : c.inner) << c.pattern;
      EXPECT_EQ(facts.innerLead, c.lead) << c.pattern << (foldCase ? " (i)" : "");
    }
}

// Under the i modifier a literal with a letter folds, one without does not; a class of a letter
// in both cases is one literal that folds; a (?i) part folds only its own literals.
TEST(RegexLiteralsTest, FoldedLiteralsAreMarked) {
  const struct {
    const char* pattern;
    bool foldCase;
    const char* prefix;
  } cases[] = {
      {"(TODO|FIXME|XXX)", true, "~FIXME= ~TODO= ~XXX="},
      {"(TODO|FIXME|XXX)", false, "FIXME= TODO= XXX="},
      {"//+", true, "//"},
      {"[eE]rr", false, "~Err="},
      {"(?i)ab(?-i)", false, "~ab="},
      {"(?i)ab(?-i)cd", false, "~abcd="},
      {"1[a-c]", true, "~1A= ~1B= ~1C="},
      {"1[a-c]", false, "1a= 1b= 1c="},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Written(FactsOf(c.pattern, c.foldCase).prefix), c.prefix)
        << c.pattern << (c.foldCase ? " (i)" : "");
}

// The word chars change what \w takes: a class of a few chars is a set of one-char literals.
TEST(RegexLiteralsTest, TheWordCharsDecideWhatAWordClassHolds) {
  EXPECT_EQ(Written(FactsOf("x\\w", false, "ab").prefix), "xa= xb=");
  EXPECT_EQ(Written(FactsOf("x\\w", false).prefix), "x");
  EXPECT_EQ(Written(FactsOf("\\w\\w", false, "q").inner), "qq");
}

// Past the bounds a set is unknown, or cut to what is known as a start.
TEST(RegexLiteralsTest, SetsStayWithinTheirBounds) {
  std::string words;
  for (int i = 0; i < 5000; ++i) {
    words += i == 0 ? "w" : "|w";
    words += std::to_string(10000 + i);
  }
  EXPECT_EQ(Written(FactsOf(words, false).prefix), "?");
  // 10^3 literals are more than a join of sets holds: the starts are the part before the last
  // class.
  const TLiteralSet cut = FactsOf("a[0-9][0-9][0-9]", false).prefix;
  EXPECT_EQ(Written(cut).substr(0, 11), "a00 a01 a02");
  EXPECT_EQ(cut.literals.size(), 100u);
  EXPECT_EQ(Written(FactsOf("a[0-9][0-9]", false).prefix).substr(0, 10), "a00= a01= ");
  // A pattern of many parts gives up the walk at its work bound: every set is unknown.
  std::string options;
  for (int i = 0; i < 200000; ++i)
    options += "a?";
  const regex_literals::TLiteralFacts facts = FactsOf(options, false);
  EXPECT_FALSE(facts.prefix.known || facts.inner.known || facts.suffix.known);
}

bool HoldsAt(const std::string& text, size_t at, const TLiteral& literal, const char* swapped) {
  if (at + literal.text.size() > text.size())
    return false;
  for (size_t i = 0; i < literal.text.size(); ++i) {
    const char s = text[at + i];
    const char l = literal.text[i];
    if (s != l && !(literal.folds && s == swapped[static_cast<unsigned char>(l)]))
      return false;
  }
  return true;
}

bool BeginsWithOne(const std::string& text, const TLiteralSet& set, const char* swapped) {
  for (const TLiteral& literal : set.literals)
    if (HoldsAt(text, 0, literal, swapped))
      return true;
  return false;
}

bool EndsWithOne(const std::string& text, const TLiteralSet& set, const char* swapped) {
  for (const TLiteral& literal : set.literals)
    if (literal.text.size() <= text.size() &&
        HoldsAt(text, text.size() - literal.text.size(), literal, swapped))
      return true;
  return false;
}

bool HoldsOne(const std::string& text, const TLiteralSet& set, const char* swapped) {
  for (size_t at = 0; at <= text.size(); ++at)
    for (const TLiteral& literal : set.literals)
      if (HoldsAt(text, at, literal, swapped))
        return true;
  return false;
}

// Every start where the backtracker (prefilters off) finds a match: its match begins with, holds
// and ends with a literal of the sets, and the prefix set's scan finds that start.
TEST(RegexLiteralsTest, EveryMatchOfARandomPatternAgreesWithItsSets) {
  const std::vector<char> swapped = SwapTable();
  std::mt19937 random(2207);
  TPatternGenerator generator(random);
  int checkedMatches = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string pattern = generator.Pattern();
    TRegexEngine engine;
    uint32_t flags = engine.ModifierFlags();
    ASSERT_TRUE(TRegexEngine::ParseModifierLetters(RandomFlags(random), flags));
    engine.SetModifierFlags(flags);
    engine.SetExtraPrefilters(false);
    engine.SetExpression(pattern);
    try {
      engine.SearchPlan();
    } catch (const ERegexEngine&) {
      continue;
    }
    const regex_literals::TLiteralFacts facts =
        regex_literals::ExtractLiterals(engine.CompiledProgram(), swapped.data());
    std::vector<byte_scan::TNeedle> needles;
    for (const TLiteral& literal : facts.prefix.literals)
      needles.push_back({literal.text, literal.folds});
    byte_scan::TLiteralSetFinder prefixFinder;
    const bool scanned = facts.prefix.known && facts.prefix.ShortestLength() > 0 &&
                         prefixFinder.Build(needles, swapped.data());
    const std::string subject = RandomPatternSubject(random, 40);
    engine.SetInputString(subject);
    for (int p = 1; p <= static_cast<int>(subject.size()) + 1; ++p) {
      if (!engine.ExecPos(p) || engine.MatchStart(0) != p)
        continue;
      const std::string match = engine.MatchText(0);
      const std::string where = pattern + " on \"" + subject + "\" at " + std::to_string(p);
      if (facts.prefix.known) {
        ASSERT_TRUE(BeginsWithOne(match, facts.prefix, swapped.data())) << where;
      }
      if (facts.inner.known) {
        ASSERT_TRUE(HoldsOne(match, facts.inner, swapped.data())) << where;
      }
      if (facts.suffix.known) {
        ASSERT_TRUE(EndsWithOne(match, facts.suffix, swapped.data())) << where;
      }
      const char* at = subject.c_str() + (p - 1);
      if (scanned) {
        ASSERT_EQ(prefixFinder.Find(at, at + 1, subject.c_str() + subject.size()), at) << where;
      }
      ++checkedMatches;
    }
  }
  EXPECT_GT(checkedMatches, 2000);
}

} // namespace
