// The extra search prefilters change no result: every pattern finds the same matches with them on
// and off, on subjects with every kind of line break. Covers
// plugins/RegexEngine/RegexPrefilter.cpp, the start scans (RegexPlan.h lists them) and the
// candidate loops of RegexSearch.cpp (the scans under them against plain loops:
// tests/plugins/ByteScan/).
#include "RegexEngine.h"
#include "support/CaseSwaps.h"
#include "support/MatchTable.h"
#include "support/RandomPatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

struct TMatch {
  int start;
  size_t length;
  bool operator==(const TMatch&) const = default;
};

// The texts of a set's literals joined by "|", in the set's order; "" for an unknown set.
std::string Texts(const regex_literals::TLiteralSet& set) {
  std::string texts;
  for (const regex_literals::TLiteral& literal : set.literals)
    texts += (texts.empty() ? "" : "|") + literal.text;
  return texts;
}

bool HasLetter(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; });
}

// The character settings that the syntax refers to; the defaults unless a test says otherwise.
struct TCharSettings {
  std::string wordCharacters = TRegexEngine().WordCharacters();
  std::string spaceCharacters = TRegexEngine().SpaceCharacters();
  std::string lineBreakChars = TRegexEngine().LineBreakChars();
  std::string linePairedSeparator = TRegexEngine().LinePairedSeparator();
  TSwapCaseFunc swapCase = nullptr; // none: DefaultSwapCase
  bool caseInsensitive = false;     // the i modifier
};

std::vector<TMatch> FindAll(const std::string& pattern, const std::string& subject, bool prefilters,
                            const TCharSettings& settings = {}) {
  TRegexEngine engine;
  engine.SetExtraPrefilters(prefilters);
  engine.SetWordCharacters(settings.wordCharacters);
  engine.SetSpaceCharacters(settings.spaceCharacters);
  engine.SetLineBreakChars(settings.lineBreakChars);
  engine.SetLinePairedSeparator(settings.linePairedSeparator);
  engine.SetSwapCase(settings.swapCase, nullptr);
  engine.SetModifierFlag(miI, settings.caseInsensitive);
  engine.SetExpression(pattern);
  engine.SetInputString(subject);
  std::vector<TMatch> matches;
  for (bool found = engine.Exec(); found; found = engine.ExecNext())
    matches.push_back({engine.MatchStart(0), engine.MatchText(0).size()});
  return matches;
}

std::string RandomSubject(std::mt19937& random, size_t length) {
  static const std::string alphabet = "abcE@.rro\r\n\r\n  Error.com_AZ9x#_(ab;;|\t";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text;
  for (size_t i = 0; i < length; ++i)
    text += alphabet[pick(random)];
  return text;
}

TEST(RegexPrefilterTest, ResultsAreTheSameWithAndWithoutPrefilters) {
  const std::vector<std::string> patterns = {
      "[A-Z][a-z]+Error\\d*", "\\w+@\\w+\\.com", "x*Error", "(?m)^\\s*#", "(?m)^Error$",
      "[a-c]+rro", "[a-c]+_[a-c]+\\(", "[abc]{1,}?r", "o+c", "\\w+\\.com", "E(rr)+o", "o?r+",
      "\\bcom\\b", "(a|E)rror",
      // A pivot after chars none of which it takes
      "\\w+\\s*;\\s*\\w+", "[a-c]+\\s*@\\w", "\\w+\\s+\\(", "(a|b)+[;|]", "[^;]*;",
      "\\w+(\\s|#)*\\.", "a*b+;", "(?m)\\w+$\\s*#",
      // A group of fixed width and a reference to it
      "(\\w)\\1", "(\\w\\w)\\1", "(r.)\\1", "(?#c)(\\s)\\1\\w",
      // Chars that every match takes before its required literal
      "(.*a){3}r", "\\w{2}\\.com", "(a|bc){2}r+o", "(\\w)\\1?;", "[a-c](E|rr){1,2}o", ".{4}E"};
  std::mt19937 random(20261222);
  for (int round = 0; round < 200; ++round) {
    const std::string subject = RandomSubject(random, 1 + round % 97);
    for (const auto& pattern : patterns)
      ASSERT_EQ(FindAll(pattern, subject, true), FindAll(pattern, subject, false))
          << "pattern " << pattern << " subject " << testing::PrintToString(subject);
  }
}

// A subject of whole words and separators, so that the patterns' literals occur in it, on one line
// or across the separators of the settings below.
std::string RandomTokenSubject(std::mt19937& random, size_t tokens) {
  static const char* const words[] = {"a",   "b",  "E", "Error", "com", ".",  "@",  "\r\n",
                                      "\n",  "\r", ";", "|",     " ",   "\t", "#",  "x",
                                      "rro", "_",  "(", "9",     "AZ",  "ab", ";|", "aError"};
  std::uniform_int_distribution<size_t> pick(0, std::size(words) - 1);
  std::string text;
  for (size_t i = 0; i < tokens; ++i)
    text += words[pick(random)];
  return text;
}

void ExpectSameWithAndWithoutPrefilters(const std::vector<std::string>& patterns,
                                        const std::string& subject,
                                        const std::vector<TCharSettings>& settings) {
  for (const auto& setting : settings)
    for (const auto& pattern : patterns)
      ASSERT_EQ(FindAll(pattern, subject, true, setting), FindAll(pattern, subject, false, setting))
          << "pattern " << pattern << " subject " << testing::PrintToString(subject)
          << " word chars \"" << setting.wordCharacters << "\" line breaks "
          << testing::PrintToString(setting.lineBreakChars) << " i " << setting.caseInsensitive;
}

// The prefilters read the character settings as well: the line-break chars and the paired
// separator (which chars a multi-line "^" follows, whether "." can cross a line), the word and
// space chars through the classes of the first chars. Other settings change no result either.
TEST(RegexPrefilterTest, ResultsAreTheSameWithOtherCharacterSettings) {
  const std::vector<TCharSettings> settings = {
      {"abcro", " ;", "\n", ""}, {"Error_", "\t", "\r", "\r\n"}, {"0123456789x", "#@", ";|", ";|"},
      {"E", " \r\n", "", ""},    {"", "", ";", "\r\n"},
  };
  const std::vector<std::string> patterns = {
      "\\w+@\\w+\\.com", "\\w+",       "\\W+o",      "\\s+E",         "\\S+\\.com",
      "(?m)^\\s*#",      "(?m)^\\w+$", "(?m)^E|r$",  "(?-s)a.*Error", "(?-s).+com",
      "\\bcom\\b",       "\\Bro",      "[^\\s]+rro", "(a|E)rror",
  };
  std::mt19937 random(20261223);
  for (int round = 0; round < 120; ++round) {
    const std::string subject = RandomTokenSubject(random, 1 + round % 29);
    ASSERT_NO_FATAL_FAILURE(ExpectSameWithAndWithoutPrefilters(patterns, subject, settings));
  }
}

// The same settings, with the matches stated.
TEST(RegexPrefilterTest, OtherCharacterSettingsFindTheirMatches) {
  const TCharSettings semicolonLines{"abc", " ", ";", ""};
  const TCharSettings wordE{"E", " ", "\n", ""};
  EXPECT_EQ(FindAll("(?m)^x", "x;x\nx", true, semicolonLines),
            (std::vector<TMatch>{{1, 1}, {3, 1}}));
  EXPECT_EQ(FindAll("(?m)b$", "ab;b\nb", true, semicolonLines),
            (std::vector<TMatch>{{2, 1}, {6, 1}}));
  // "." with s off crosses LF and CR when only ";" ends a line.
  EXPECT_EQ(FindAll("(?-s)a.+Error", "a\r\nError;aError", true, semicolonLines),
            (std::vector<TMatch>{{1, 8}}));
  EXPECT_EQ(FindAll("(?-s)a.+Error", "a;Error", true, semicolonLines), std::vector<TMatch>{});
  EXPECT_EQ(FindAll("\\w+", "abxcab", true, semicolonLines), (std::vector<TMatch>{{1, 2}, {4, 3}}));
  EXPECT_EQ(FindAll("\\bE", "EE xE E", true, wordE), (std::vector<TMatch>{{1, 1}, {5, 1}, {7, 1}}));
  EXPECT_EQ(FindAll("\\s+x", "a \tx  x", true, semicolonLines), (std::vector<TMatch>{{5, 3}}));
}

// --- Case-insensitive patterns ---
// Case swaps other than the default: one that swaps nothing, one that is not its own inverse
// (a letter goes to the next letter's upper case, an upper-case letter to its own lower case, so
// "e" matches "F" but "F" matches "f"), and one that folds "r" into a line break and "o" into NUL.
char SwapNothing(void*, char c) {
  return c;
}

char SwapIntoBreaks(void*, char c) {
  switch (c) {
  case 'r':
    return '\n';
  case '\n':
    return 'R';
  case 'o':
    return '\0';
  default:
    return TRegexEngine::DefaultSwapCase(nullptr, c);
  }
}

TEST(RegexPrefilterTest, CaseInsensitiveResultsAreTheSameWithAndWithoutPrefilters) {
  std::vector<TCharSettings> settings;
  for (const TSwapCaseFunc swap :
       {TSwapCaseFunc{nullptr}, &SwapNothing, &SwapToNextLetter, &SwapIntoBreaks}) {
    settings.push_back({.swapCase = swap, .caseInsensitive = true});
    settings.push_back({"Error_", "\t", "\r", "\r\n", swap, true});
  }
  const std::vector<std::string> patterns = {"[A-Z][a-z]+Error\\d*",
                                             "\\w+@\\w+\\.COM",
                                             "x*eRRor",
                                             "(?m)^\\s*#",
                                             "(?m)^Error$",
                                             "[a-c]+rro",
                                             "[a-c]+_[a-c]+\\(",
                                             "[abc]{1,}?R",
                                             "o+C",
                                             "\\w+\\.com",
                                             "E(rr)+o",
                                             "o?r+",
                                             "\\bcom\\b",
                                             "(a|E)rror",
                                             "\\w+\\s*;\\s*\\w+",
                                             "[A-C]+\\s*@",
                                             "(E|r)+[;|]",
                                             "x+\\s*COM",
                                             "(.*a){3}R",
                                             "\\w{2}\\.COM",
                                             "(a|bc){2}R+o",
                                             "(\\w)\\1",
                                             "(\\w[a-c])\\1",
                                             "(E.)\\1",
                                             "ERROR|rro|COM",
                                             "(?-i)Er(?i)ror",
                                             "(a|e)\\1",
                                             "([a-c])\\1+r",
                                             "z+A",
                                             "e+F",
                                             "(?m)^[ \\t]*#Error",
                                             "E\\x00",
                                             "a.*B",
                                             "\\d+\\.\\d+"};
  std::mt19937 random(20261224);
  for (int round = 0; round < 120; ++round) {
    const std::string subject = round % 2 == 0 ? RandomSubject(random, 1 + round % 97)
                                               : RandomTokenSubject(random, 1 + round % 29);
    ASSERT_NO_FATAL_FAILURE(ExpectSameWithAndWithoutPrefilters(patterns, subject, settings));
  }
}

// The same patterns, with the matches stated: the literal is found in every spelling that the
// case swap allows, and only in those.
TEST(RegexPrefilterTest, CaseInsensitiveLiteralsAreFoundAsTheCaseSwapSpellsThem) {
  const TCharSettings folded{.caseInsensitive = true};
  const TCharSettings nextLetter{.swapCase = &SwapToNextLetter, .caseInsensitive = true};
  const TCharSettings intoBreaks{.swapCase = &SwapIntoBreaks, .caseInsensitive = true};
  EXPECT_EQ(FindAll("[a-z]+ERROR\\d*", "xerror1 BadError2 bad_eRRoR", true, folded),
            (std::vector<TMatch>{{1, 7}, {9, 9}}));
  EXPECT_EQ(FindAll("\\w+@\\w+\\.com", "a@B.COM a@b.cOm a@b.con", true, folded),
            (std::vector<TMatch>{{1, 7}, {9, 7}}));
  // "e" takes "e" and "F"; "E" takes "E" and "e"; "f" takes "f" and "G".
  EXPECT_EQ(FindAll("x+ef", "xeG xFf xEf xef", true, nextLetter),
            (std::vector<TMatch>{{1, 3}, {5, 3}, {13, 3}}));
  EXPECT_EQ(FindAll("x+EF", "xeG xFf xEf xef xef", true, nextLetter),
            (std::vector<TMatch>{{9, 3}, {13, 3}, {17, 3}}));
  // "r" also takes a line feed, so the pattern can cross a line, but not "R".
  EXPECT_EQ(FindAll("a+err", "aer\nx aerR aerr", true, intoBreaks),
            (std::vector<TMatch>{{1, 4}, {12, 4}}));
  EXPECT_EQ(FindAll("a+er", "ae\nx", true, intoBreaks), (std::vector<TMatch>{{1, 3}}));
}

TEST(RegexPrefilterTest, ACaseInsensitiveLiteralIsRequiredInEitherCase) {
  const struct {
    const char* pattern;
    const char* literals; // "a|b", each folding when one of its chars has another case
    const char* holding;
    const char* lacking;
  } cases[] = {
      {"[A-Z][a-z]+Error\\d*", "Error", "xERRORx", "Erro r"},
      {"\\w+@\\w+\\.com", ".com", "a@b.COM", "a@b.co"},
      {"(?-i)get(?i)[A-Z]Count", "Count", "cOUNT", "get"},
      {"ab|cd", "ab|cd", "xCDx", "a b c d"},
      {"\\w+//\\s*=", "//", "a//=", "a/ /="},
      {"x\\d#1", "x0#1|x1#1|x2#1|x3#1|x4#1|x5#1|x6#1|x7#1|x8#1|x9#1", "X9#1", "x9#"},
  };
  for (const auto& c : cases) {
    TRegexEngine engine;
    engine.SetModifierFlag(miI, true);
    engine.SetExpression(c.pattern);
    engine.SetInputString("");
    engine.Exec();
    for (const regex_literals::TLiteral& literal : engine.RequiredLiterals().literals)
      EXPECT_EQ(literal.folds, HasLetter(literal.text)) << c.pattern << " " << literal.text;
    EXPECT_EQ(Texts(engine.RequiredLiterals()), c.literals) << c.pattern;
    EXPECT_TRUE(engine.HoldsRequiredLiteral(c.holding)) << c.pattern;
    EXPECT_FALSE(engine.HoldsRequiredLiteral(c.lacking)) << c.pattern;
  }
  // Only the spellings that the case swap gives: "e" takes "e" and "F", not "E".
  TRegexEngine engine;
  engine.SetSwapCase(&SwapToNextLetter, nullptr);
  engine.SetModifierFlag(miI, true);
  engine.SetExpression("x*ee");
  engine.SetInputString("");
  engine.Exec();
  EXPECT_TRUE(engine.HoldsRequiredLiteral("aFe"));
  EXPECT_FALSE(engine.HoldsRequiredLiteral("aEe"));
}

// A search from a place after the last occurrence of the required literal ends at once; the place
// found by one search is kept for the next, so searches from every offset, in rising and in
// falling order, must each find what they find without the prefilters.
TEST(RegexPrefilterTest, SearchesFromAnyOffsetAgreeAboutTheRequiredLiteral) {
  const struct {
    const char* pattern;
    bool caseInsensitive;
    const char* subject;
  } cases[] = {
      {"\\w+=\\d", false, "a=1 b=2 cc=x d=4 ee"},
      {"(x+x+)+y", true, "xxY xxxx xy XXy xxxxxxx"},
      {"\\d+\\s*ab", true, "1 AB 22aB\r\n3 a 4Ab 55"},
      {"(\\w)\\1=", false, "aa= bb cc= dd"},
  };
  const auto atEveryOffset = [](TRegexEngine& engine, bool falling) {
    std::vector<int> found(static_cast<size_t>(engine.InputLength()) + 2, -1);
    for (int i = 0; i <= engine.InputLength(); ++i) {
      const int offset = falling ? engine.InputLength() + 1 - i : i + 1;
      if (engine.ExecPos(offset))
        found[static_cast<size_t>(offset)] = engine.MatchStart(0);
    }
    return found;
  };
  for (const auto& c : cases) {
    for (const bool falling : {false, true}) {
      std::vector<int> results[2];
      for (const bool prefilters : {false, true}) {
        TRegexEngine engine;
        engine.SetExtraPrefilters(prefilters);
        engine.SetModifierFlag(miI, c.caseInsensitive);
        engine.SetExpression(c.pattern);
        engine.SetInputString(c.subject);
        results[prefilters] = atEveryOffset(engine, falling);
      }
      EXPECT_EQ(results[true], results[false]) << c.pattern << (falling ? " falling" : "");
      EXPECT_NE(std::count(results[true].begin(), results[true].end(), -1),
                static_cast<ptrdiff_t>(results[true].size()))
          << c.pattern;
    }
  }
}

// A leading repeat inside groups still lets a failed attempt rule out the rest of its run; not
// with a back-reference (a later start changes the text that it compares), nor past a loop, an
// alternation or a bounded repeat.
// Every group of every match.
std::vector<TMatchSpans> FindAllGroups(const std::string& pattern, const std::string& subject,
                                       bool prefilters) {
  TRegexEngine engine;
  engine.SetExtraPrefilters(prefilters);
  engine.SetExpression(pattern);
  engine.SetInputString(subject);
  return EngineMatches(engine);
}

// The starts inside the run of a failed attempt's leading repeat are skipped, for a repeat that
// may take nothing too; the matches and every group register stay as they are without the skip.
TEST(RegexPrefilterTest, LeadingRunSkipsChangeNoMatchNorGroup) {
  const std::vector<std::string> patterns = {
      "\\w*=",     "[a-c]*;",   "\\w*?\\s*;", "(\\w+)(\\s*)@", "((\\w*)x)+",
      "(\\w*)=",   "\\w*(b|c)", "\\S*\\.com", "[a-c]{2,}(r)o", "((r*)o)+\\.",
      "(?m)\\w*$", "\\w*\\b;",  "a*(\\w*)x",  "(\\w{1,})\\(",
  };
  std::mt19937 random(20261226);
  for (int round = 0; round < 200; ++round) {
    const std::string subject = round % 2 == 0 ? RandomSubject(random, 1 + round % 97)
                                               : RandomTokenSubject(random, 1 + round % 29);
    for (const auto& pattern : patterns)
      ASSERT_EQ(FindAllGroups(pattern, subject, true), FindAllGroups(pattern, subject, false))
          << "pattern " << pattern << " subject " << testing::PrintToString(subject);
  }
  // The skip engages: a failed attempt at the run's start rules out the rest of the run.
  TRegexEngine engine;
  engine.SetExpression("\\w*=");
  EXPECT_TRUE(engine.SearchPlan().skipsLeadingRun);
  engine.SetExpression("((\\w*)x)+");
  EXPECT_FALSE(engine.SearchPlan().skipsLeadingRun) << "a group opens before the repeat";
}

// A run of a class up to a multi-line "$" is found from the line ends: the matches and groups
// are those of the plain search, with the usual line breaks and with settings where the paired
// separator's first char is no line break, where a space is one (the scan is then not taken),
// or where a class takes the break chars of its settings.
TEST(RegexPrefilterTest, LineEndRunsChangeNoMatchNorGroup) {
  const std::vector<std::string> patterns = {
      "(?m)[ \\t]+$",    "(?m)[ \\t]+?$", "(?m)[ab ]{2,}$",   "(?m)[ \\t]{3,}$", "(?m)(?#c) +$",
      "(?m)[^\\r\\n]+$", "(?m)\\w+$",     "(?m)[ \\t]+$(x)?", "(?m)[ \\t]{1,2}$"};
  std::vector<TCharSettings> settings;
  for (const bool i : {false, true}) {
    settings.push_back({.caseInsensitive = i});
    settings.push_back({"abcro", " ;", "\n", "", nullptr, i});
    settings.push_back({"Error_", "\t", "\r", "\r\n", nullptr, i});
    settings.push_back({"ab", "", "\n", ";|", nullptr, i});
    settings.push_back({"ab", "", " \n", "", nullptr, i});
    settings.push_back({"ab", "", ";", "b\n", &SwapIntoBreaks, i});
  }
  std::mt19937 random(20261228);
  for (int round = 0; round < 80; ++round) {
    std::string subject = round % 2 == 0 ? RandomSubject(random, 1 + round * 3)
                                         : RandomTokenSubject(random, 1 + round * 2);
    if (round % 3 == 0)
      subject += "  \t";
    ASSERT_NO_FATAL_FAILURE(ExpectSameWithAndWithoutPrefilters(patterns, subject, settings));
    for (const auto& pattern : patterns)
      ASSERT_EQ(FindAllGroups(pattern, subject, true), FindAllGroups(pattern, subject, false))
          << "pattern " << pattern << " subject " << testing::PrintToString(subject);
  }
  const std::string text = "a b  \r\nx\t \n \n\r\n\tb \t";
  EXPECT_EQ(FindAll("(?m)[ \\t]+$", text, true),
            (std::vector<TMatch>{{4, 2}, {9, 2}, {12, 1}, {18, 2}}));
  EXPECT_EQ(FindAll("(?m)[ \\t]{2,}$", text, true), (std::vector<TMatch>{{4, 2}, {9, 2}, {18, 2}}));
  // From an offset inside a run the match begins at the offset.
  TRegexEngine engine;
  engine.SetExpression("(?m)[ \\t]+$");
  engine.SetInputString(text);
  ASSERT_TRUE(engine.ExecPos(5));
  EXPECT_EQ(engine.MatchStart(0), 5);
  EXPECT_EQ(engine.MatchText(0), " ");
}

TEST(RegexPrefilterTest, GroupsAroundALeadingRepeatChangeNoResult) {
  const std::vector<std::string> patterns = {
      "(\\w+)@",        "((\\w+))@\\w+\\.com", "(?#c)(\\w+)\\.com",
      "(\\w+)(?#c)rro", "([a-c]+)rro",         "(r+)o",
      "(\\w+?)b",       "(\\w{2,})@",          "(\\w{2,5})@",
      "(\\S+)\\s",      "(\\w+|E)rror",        "(\\w+)+\\.",
      "((\\w)+)@",      "([a-c]+)\\1r",        "(r+)o\\1",
      "((a+)b)\\2",     "(\\w+)(\\s*)E",       "(([a-c]+)_)+\\(",
      "(?m)(\\w+)$",    "(\\w+)\\b",
  };
  std::mt19937 random(20261225);
  for (int round = 0; round < 160; ++round) {
    const std::string subject = round % 2 == 0 ? RandomSubject(random, 1 + round % 97)
                                               : RandomTokenSubject(random, 1 + round % 29);
    ASSERT_NO_FATAL_FAILURE(ExpectSameWithAndWithoutPrefilters(patterns, subject, {{}}));
  }
  // With the back-reference an attempt inside the first attempt's run finds what it missed.
  EXPECT_EQ(FindAll("(a+)\\1b", "aaab", true), (std::vector<TMatch>{{2, 3}}));
  EXPECT_EQ(FindAll("((\\w+))@", "ab!cd@", true), (std::vector<TMatch>{{4, 3}}));
  EXPECT_EQ(FindAll("(\\d+)x", std::string(3000, '1') + "!1x", true),
            (std::vector<TMatch>{{3002, 2}}));
}

TEST(RegexPrefilterTest, LiteralInAnotherLineDoesNotHideAMatch) {
  // "Error" occurs only after a line break; the match before it must still be found when the
  // program can consume the break.
  EXPECT_EQ(FindAll("a[^x]*Error", "ab\r\nError", true), (std::vector<TMatch>{{1, 9}}));
  EXPECT_EQ(FindAll("a[a-z]*Error", "ab\r\nError", true), std::vector<TMatch>{});
  EXPECT_EQ(FindAll("b[a-z]*Error", "b\nbxError", true), (std::vector<TMatch>{{3, 7}}));
}

// The required literals are the held set: seen through groups, alternations and loops, joined
// across the nodes of a chain where that makes them rarer.
TEST(RegexPrefilterTest, RequiredLiteralsAreTheSetEveryMatchHolds) {
  const struct {
    const char* pattern;
    const char* literals; // "a|b"; "" when none are known
  } cases[] = {
      {"[A-Z][a-z]+Error\\d*", "Error"},
      {"get[A-Z]Count", "Count"},
      {"TODO\\(\\w+\\)", "TODO("},
      {"a(bcd)?ef", "abcdef|aef"},
      {"(abc)+xy", "abc"}, // a loop's last iteration is not known to end with "abc"
      {"a|bcd", "a|bcd"},
      {"x*", ""},
      {"a\\x00", "a"},
      {"\\w+(Buffer|Handle|Count)", "Buffer|Count|Handle"},
      {"\\b\\w*(Buffer|Handle|Count)\\w*\\b", "Buffer|Count|Handle"},
      // Twenty literals would take the automaton: the chain's literal is found faster.
      {"(foo|bar)\\d+x", "x"},
      {"(foo|bar)\\w+x", "bar|foo"},
      {"(error|warning|fatal)", "error|fatal|warning"},
  };
  for (const auto& c : cases) {
    TRegexEngine engine;
    EXPECT_FALSE(engine.RequiredLiterals().known);
    engine.SetExpression(c.pattern);
    engine.SetInputString("");
    engine.Exec();
    EXPECT_EQ(Texts(engine.RequiredLiterals()), c.literals) << c.pattern;
  }
}

// A subject that holds none of the held set's literals is refused whole, and a start with none of
// them ahead is refused without a try (no matcher step reaches the progress hook), where each try
// would run a repeat to the end of a long run of word chars; the plain search agrees.
TEST(RegexPrefilterTest, StartsWithoutAHeldLiteralAheadAreNotTried) {
  const std::string run(20000, 'a');
  const struct {
    const char* pattern;
    std::string subject;
    std::vector<TMatch> matches;
  } cases[] = {
      {"\\w+(Buffer|Handle|Count)", run, {}},
      {"\\w+(Buffer|Handle|Count)", "xHandle " + run, {{1, 7}}},
      {"\\b\\w*(Buffer|Handle|Count)\\w*\\b", "Count_t " + run, {{1, 7}}},
      // The plain search looks for the compiler's literal "x" in the subject, and finds it at the
      // end.
      {"\\w*(foo|bar)\\d+x", "bar1x foo" + run + "x", {{1, 5}}},
      {"(\\w|-)+(error|warning|fatal)", "-fatal " + run + " Buffer", {{1, 6}}},
  };
  for (const bool caseInsensitive : {false, true}) {
    for (const auto& c : cases) {
      for (const bool prefilters : {false, true}) {
        TRegexEngine engine;
        engine.SetExtraPrefilters(prefilters);
        // The backtracker's steps tell whether an attempt was made.
        engine.SetAutomaton(TRegexEngine::TAutomatonUse::Never);
        engine.SetModifierFlag(miI, caseInsensitive);
        int progressCalls = 0;
        engine.SetProgressHook([&] { ++progressCalls; });
        engine.SetExpression(c.pattern);
        engine.SetInputString(c.subject);
        std::vector<TMatch> found;
        for (bool match = engine.Exec(); match; match = engine.ExecNext())
          found.push_back({engine.MatchStart(0), engine.MatchText(0).size()});
        EXPECT_EQ(found, c.matches) << c.pattern << " i " << caseInsensitive;
        if (prefilters)
          EXPECT_EQ(progressCalls, 0) << c.pattern << " i " << caseInsensitive;
        else
          EXPECT_GT(progressCalls, 0) << c.pattern << " i " << caseInsensitive;
      }
    }
  }
}

TEST(RegexPrefilterTest, MatchesLieWithinLinesOnlyWhenNoneTakesABreakOrNothing) {
  const struct {
    const char* flags;
    const char* pattern;
    bool withinLines;
  } cases[] = {
      {"", "[A-Z][a-z]+Error\\d*", true},
      {"", "ERROR|WARNING|FATAL", true},
      {"", "\\b[0-9a-f]{16}\\b", true},
      {"m", "^[ \\t]*#include$", true},
      {"i", "(ab)\\1x", true},
      {"", "^a|b$", true},
      // Counted repeats and classes with NUL, whose first-char sets hold the end position
      {"", "(?-s).{120,}", true},
      {"", "(?-s)a.{3,}b", true},
      {"", "(?-s)(.{2}){60,}", true},
      {"", "(?-s)(a|.){2,}?", true},
      {"", "[^\\r\\n]{160,}", true},
      {"", "[^\\r\\n]+", true},
      {"-s", "(.{0,3}x){2}", true},
      {"", "(?-s).{0,120}", false},     // may match nothing
      {"", "(?-s)(.{2}){0,60}", false}, // so may this loop
      {"", "[^\\r\\n]*", false},
      {"", "\\x00+", false},      // the NUL escape takes no char
      {"", "(?s).{120,}", false}, // "." with the s modifier takes a break
      {"", "[^\\r]{2,}", false},  // LF is in the class
      {"", "[\\s\\S]{3,}", false},
      {"", "(?-s).{3,}\\n", false},
      {"m-s", "a$\\s+.{2,}", false}, // a multi-line "$" followed by a break
      {"", "\\w+\\s", false},        // \s takes a break
      {"", "a[^x]", false},          // so does a negated class
      {"", "a.", false},             // and "." with the s modifier
      {"", "a\\r", false},
      {"", "x*", false}, // matches nothing
      {"", "a|\\b", false},
      {"m", "$", false},
  };
  for (const auto& c : cases) {
    TRegexEngine engine;
    ApplyFlags(engine, c.flags);
    engine.SetExpression(c.pattern);
    EXPECT_EQ(engine.MatchesLieWithinLines(), c.withinLines) << c.flags << " " << c.pattern;
  }
  // Settings under which a break char counts differently.
  TRegexEngine engine;
  engine.SetExpression("a\\b");
  EXPECT_TRUE(engine.MatchesLieWithinLines());
  engine.SetWordCharacters("a\n");
  EXPECT_FALSE(engine.MatchesLieWithinLines());
  engine.SetWordCharacters("a");
  engine.SetLineBreakChars("\n");
  EXPECT_FALSE(engine.MatchesLieWithinLines());
  engine.SetLineBreakChars("\r\n");
  engine.SetLinePairedSeparator("\n\r");
  EXPECT_FALSE(engine.MatchesLieWithinLines());
  engine.SetLinePairedSeparator("");
  EXPECT_TRUE(engine.MatchesLieWithinLines());
}

// --- The bound on what an attempt reads ---

TEST(RegexPrefilterTest, MaxMatchLengthOfBoundedShapesAndNoneOfTheOthers) {
  const struct {
    const char* flags;
    const char* pattern;
    int32_t bound;
  } cases[] = {
      // Literals, one-char nodes and the nodes that take no char
      {"", "length\\d", 7},
      {"", "GLIBC_2\\.3[0-9]", 10},
      {"", "\\bfoo\\b", 3},
      {"i", "Error", 5},
      {"", "(?i)Err(?-i)or", 5},
      {"m", "^abc$", 3},
      {"", "(?m)^$", 0},
      {"", "\\A\\B\\Z", 0},
      {"", "a\\x00", 1},
      {"-s", ".[^a]\\W", 3},
      // Alternatives and groups
      {"", "a|bcd", 3},
      {"", "(a|bc)(d|)", 3},
      {"", "x?y", 2},
      {"", "(ab)?c", 3},
      // Counted repeats, simple and complex, greedy and lazy, nested
      {"", "a{2,5}?b{3}", 8},
      {"", "a{0}", 0},
      {"", "(ab){2,3}c", 7},
      {"", "(ab){2,3}?c", 7},
      {"", "(ab)??x", 3},
      {"", "((ab|c){2}d){3}", 15},
      {"", "(a{2}(b|cd){0,2}){4}", 24},
      {"", "a{1048576}", 1048576},
      // No bound: unbounded repeats, back-references, bounds too large to be of use
      {"", "\\w+", -1},
      {"", "a*b", -1},
      {"", "a+?", -1},
      {"", "a{2,}", -1},
      {"", "(ab)*", -1},
      {"", "(ab)+c", -1},
      {"", "(ab)*?", -1},
      {"", "(ab){3,}", -1},
      {"", "(a)\\1", -1},
      {"i", "(a)|b\\1{2}", -1},
      {"", "a{1048577}", -1},
      {"", "(a{1000}){2000}", -1},
      {"", "x|((a{10}){10}){10}y*", -1},
  };
  for (const auto& c : cases) {
    TRegexEngine engine;
    ApplyFlags(engine, c.flags);
    engine.SetExpression(c.pattern);
    EXPECT_EQ(engine.MaxMatchLength(), c.bound) << c.flags << " " << c.pattern;
  }
  // It compiles on demand, and raises the pattern's errors as Exec would.
  TRegexEngine engine;
  engine.SetExpression("ab");
  EXPECT_EQ(engine.MaxMatchLength(), 2);
  engine.SetExpression("(ab");
  EXPECT_THROW(engine.MaxMatchLength(), ERegexEngine);
}

// What an attempt at s finds: the spans of its groups from s, or nothing when the leftmost match
// at or after s does not begin at s.
std::vector<TSpan> AttemptAt(TRegexEngine& engine, int s) {
  if (!engine.ExecPos(s) || engine.MatchStart(0) != s)
    return {};
  std::vector<TSpan> spans;
  for (int n = 0; n < regex_program::kMaxGroups; ++n) {
    const int start = engine.MatchStart(n);
    spans.push_back({start < 0 ? -1 : start - s, static_cast<int>(engine.MatchText(n).size())});
  }
  return spans;
}

// An attempt at s reads nothing outside s - 1 .. s + bound: on the subject cut to those chars it
// finds exactly what it finds on the whole subject, and no match is longer than the bound.
TEST(RegexPrefilterTest, MaxMatchLengthBoundsWhatAnAttemptReads) {
  std::mt19937 random(20270105);
  TPatternGenerator generator(random);
  int boundedPatterns = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string flags = RandomFlags(random);
    const std::string pattern = generator.Pattern();
    TRegexEngine whole;
    ApplyFlags(whole, flags);
    whole.SetExpression(pattern);
    int32_t bound = -1;
    try {
      bound = whole.MaxMatchLength();
    } catch (const ERegexEngine&) {
      continue; // the generator also draws patterns that do not compile
    }
    if (bound < 0)
      continue;
    ++boundedPatterns;
    TRegexEngine window;
    ApplyFlags(window, flags);
    window.SetExpression(pattern);
    for (int k = 0; k < 4; ++k) {
      const std::string subject = RandomPatternSubject(random, 16);
      const auto length = static_cast<int>(subject.size());
      whole.SetInputString(subject);
      for (bool found = whole.Exec(); found; found = whole.ExecNext())
        ASSERT_LE(static_cast<int>(whole.MatchText(0).size()), bound)
            << flags << " " << pattern << " on " << ShowText(subject);
      for (int s = 1; s <= length + 1; ++s) {
        const int begin = std::max(s - 2, 0); // index of the char before s, or of s itself
        const int end = std::min(s + bound, length);
        window.SetInputString(
            subject.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
        ASSERT_EQ(AttemptAt(window, s - begin), AttemptAt(whole, s))
            << flags << " " << pattern << " bound " << bound << " on " << ShowText(subject)
            << " at " << s;
      }
    }
  }
  // The generator must keep drawing bounded patterns, or the check says little.
  EXPECT_GT(boundedPatterns, 400);
}

// Patterns for each start scan: a leading literal (joined from adjacent literal nodes, exact and
// folded parts mixed), a leading repeat of at least 3 chars of a class, first and second chars
// of several alternatives, and line literals whose prefix chars are known; on subjects long
// enough for the vector loops, in both case modes and under other character settings.
TEST(RegexPrefilterTest, StartScansChangeNoResult) {
  std::vector<TCharSettings> settings;
  for (const bool i : {false, true}) {
    settings.push_back({.caseInsensitive = i});
    settings.push_back({"abcro", " ;", "\n", "", nullptr, i});
    settings.push_back({"Error_", "\t", "\r", "\r\n", &SwapToNextLetter, i});
    settings.push_back({"0123456789x", "#@", ";|", ";|", &SwapIntoBreaks, i});
  }
  const std::vector<std::string> patterns = {"TODO\\(\\w+\\)",
                                             "Err\\(\\w+\\)",
                                             "get[A-Z][a-z]+Count",
                                             "ab(?i)cE(?-i)rr",
                                             "(Er)ror",
                                             "\\bEr+o",
                                             "\\b[0-9a-f]{3}\\b",
                                             "[a-c]{3,}r",
                                             "\\w{4,}?o",
                                             "\\B[ab]{3}",
                                             "x{3}",
                                             "ERROR|WARNING|FATAL",
                                             "ab|cd|e+f",
                                             "[a-c]x|Er|\\(",
                                             "a+b|c?d",
                                             "[a-z]+_[a-z]+\\(",
                                             "\\w+@\\w+\\.com",
                                             "\\d+\\.\\d+\\.\\d+",
                                             "[^;]+com",
                                             "E\\w*Error",
                                             "\\bErr?or",
                                             "(?m)^E|rr",
                                             "a\\x00|b",
                                             "[A-Z][a-z]+Error\\d*",
                                             "ERROR|rro|COM",
                                             "er|\\bab(?-i)C|(x)com",
                                             "Error|error|\\(ab",
                                             "E\\(.*?\\)",
                                             "r\\.c(?i)om"};
  std::mt19937 random(20261227);
  for (int round = 0; round < 60; ++round) {
    // Some subjects are long enough that a literal search widens its window more than once.
    const std::string subject = round % 2 == 0 ? RandomSubject(random, 40 + round * 5)
                                               : RandomTokenSubject(random, 20 + round * round);
    ASSERT_NO_FATAL_FAILURE(ExpectSameWithAndWithoutPrefilters(patterns, subject, settings));
  }
}

// The same scans, with the matches stated.
TEST(RegexPrefilterTest, StartScansFindTheirMatches) {
  const TCharSettings folded{.caseInsensitive = true};
  const std::string padding(40, '.');
  EXPECT_EQ(FindAll("TODO\\(\\w+\\)", padding + "TODO(x) todo(y) TODO()", true),
            (std::vector<TMatch>{{41, 7}}));
  EXPECT_EQ(FindAll("TODO\\(\\w+\\)", padding + "TODO(x) todo(y) TODO()", true, folded),
            (std::vector<TMatch>{{41, 7}, {49, 7}}));
  EXPECT_EQ(FindAll("\\b[0-9a-f]{4}\\b", padding + "beef 12345 dead0 0a0b ABCD", true),
            (std::vector<TMatch>{{41, 4}, {58, 4}}));
  EXPECT_EQ(FindAll("\\b[0-9a-f]{4}\\b", padding + "beef 12345 dead0 0a0b ABCD", true, folded),
            (std::vector<TMatch>{{41, 4}, {58, 4}, {63, 4}}));
  EXPECT_EQ(FindAll("ERROR|WARNING|FATAL", padding + "ERRORS warning FATAL", true),
            (std::vector<TMatch>{{41, 5}, {56, 5}}));
  EXPECT_EQ(FindAll("ERROR|WARNING|FATAL", padding + "ERRORS warning FATAL", true, folded),
            (std::vector<TMatch>{{41, 5}, {48, 7}, {56, 5}}));
  // A leading literal that overlaps its own next place, after a failed attempt there.
  EXPECT_EQ(FindAll("aa\\d", padding + "aaa1 aa2", true), (std::vector<TMatch>{{42, 3}, {46, 3}}));
  EXPECT_EQ(FindAll("aa\\d", padding + "aAa1 aA2", true, folded),
            (std::vector<TMatch>{{42, 3}, {46, 3}}));
  // The alternatives' literals: a failed attempt, then a match one char further on; a literal
  // right at the end of the first window, and one far beyond it.
  for (const TCharSettings& mode : {TCharSettings{}, folded}) {
    EXPECT_EQ(FindAll("ab\\b|bcd|Error", padding + "abcd ab Error", true, mode),
              (std::vector<TMatch>{{42, 3}, {46, 2}, {49, 5}}));
    EXPECT_EQ(FindAll("ab\\b|bcd|Error", std::string(256, '.') + "Error", true, mode),
              (std::vector<TMatch>{{257, 5}}));
    EXPECT_EQ(FindAll("ab\\b|bcd|Error", std::string(3000, '.') + "ab bcd", true, mode),
              (std::vector<TMatch>{{3001, 2}, {3004, 3}}));
  }
  EXPECT_EQ(FindAll("[a-z]+_[a-z]+\\(", padding + "x foo_bar(1) Foo_bar( a_b_c(", true),
            (std::vector<TMatch>{{43, 8}, {55, 7}, {65, 4}}));
}

} // namespace
