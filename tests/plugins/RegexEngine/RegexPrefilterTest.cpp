// The extra search prefilters change no result: every pattern finds the same matches with them on
// and off, on subjects with every kind of line break. Covers plugins/RegexEngine/RegexPrefilter.cpp
// and the candidate loops of RegexSearch.cpp.
#include "RegexEngine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct TMatch {
  int start;
  size_t length;
  bool operator==(const TMatch&) const = default;
};

std::vector<TMatch> FindAll(const std::string& pattern, const std::string& subject,
                            bool prefilters) {
  TRegexEngine engine;
  engine.SetExtraPrefilters(prefilters);
  engine.SetExpression(pattern);
  engine.SetInputString(subject);
  std::vector<TMatch> matches;
  for (bool found = engine.Exec(); found; found = engine.ExecNext())
    matches.push_back({engine.MatchStart(0), engine.MatchText(0).size()});
  return matches;
}

std::string RandomSubject(std::mt19937& random, size_t length) {
  static const std::string alphabet = "abcE@.rro\r\n\r\n  Error.com_AZ9x#_(ab";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text;
  for (size_t i = 0; i < length; ++i)
    text += alphabet[pick(random)];
  return text;
}

TEST(RegexPrefilterTest, ResultsAreTheSameWithAndWithoutPrefilters) {
  const std::vector<std::string> patterns = {"[A-Z][a-z]+Error\\d*",
                                             "\\w+@\\w+\\.com",
                                             "x*Error",
                                             "(?m)^\\s*#",
                                             "(?m)^Error$",
                                             "[a-c]+rro",
                                             "[a-c]+_[a-c]+\\(",
                                             "[abc]{1,}?r",
                                             "o+c",
                                             "\\w+\\.com",
                                             "E(rr)+o",
                                             "o?r+",
                                             "\\bcom\\b",
                                             "(a|E)rror"};
  std::mt19937 random(20261222);
  for (int round = 0; round < 200; ++round) {
    const std::string subject = RandomSubject(random, 1 + round % 97);
    for (const auto& pattern : patterns)
      ASSERT_EQ(FindAll(pattern, subject, true), FindAll(pattern, subject, false))
          << "pattern " << pattern << " subject " << testing::PrintToString(subject);
  }
}

TEST(RegexPrefilterTest, LiteralInAnotherLineDoesNotHideAMatch) {
  // "Error" occurs only after a line break; the match before it must still be found when the
  // program can consume the break.
  EXPECT_EQ(FindAll("a[^x]*Error", "ab\r\nError", true), (std::vector<TMatch>{{1, 9}}));
  EXPECT_EQ(FindAll("a[a-z]*Error", "ab\r\nError", true), std::vector<TMatch>{});
  EXPECT_EQ(FindAll("b[a-z]*Error", "b\nbxError", true), (std::vector<TMatch>{{3, 7}}));
}

TEST(RegexPrefilterTest, RequiredLiteralIsTheLongestOnTheTopLevelChain) {
  const struct {
    const char* pattern;
    const char* literal;
  } cases[] = {
      {"[A-Z][a-z]+Error\\d*", "Error"},
      {"get[A-Z]Count", "Count"},
      {"TODO\\(\\w+\\)", "TODO"},
      {"a(bcd)?ef", "ef"},
      {"(abc)+xy", "xy"},
      {"a|bcd", ""},
      {"x*", ""},
      {"a\\x00", "a"},
  };
  for (const auto& c : cases) {
    TRegexEngine engine;
    EXPECT_EQ(engine.RequiredLiteral(), "");
    engine.SetExpression(c.pattern);
    engine.SetInputString("");
    engine.Exec();
    EXPECT_EQ(engine.RequiredLiteral(), c.literal) << c.pattern;
  }
}

} // namespace
