// Differential test of the compiler and the matcher together against PCRE2, on the syntax that the
// two engines share. The reference matcher runs the engine's own compiled program, so it cannot
// see a compiler fault; PCRE2 reads the pattern itself. Every start position of every subject is
// tried as an anchored attempt in both engines, and match or no match, the match's end and the
// group registers are compared. Covers RegexCompiler.cpp, RegexAtoms.cpp, RegexMatcher.cpp and
// RegexSearch.cpp; the patterns are random (TSharedSyntaxGenerator) and a table of hand cases.
#include "RegexEngine.h"
#include "support/MatchTable.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Where the two engines differ, and how this test keeps off the difference:
//   - "$" and "\Z" here match only at the very end; PCRE2's also before a final line break:
//     DOLLAR_ENDONLY, and "\Z" is written "\z" for PCRE2.
//   - "." matches line breaks unless (?-s): DOTALL unless the s modifier is off.
//   - "^" and "$" are whole-subject anchors unless (?m); with m on, "^" also matches after a final
//     line break here: ALT_CIRCUMFLEX.
//   - Line breaks are CR and LF, and "." with s off stops at both: NEWLINE_ANYCRLF.
//   - With m on, "^" and "$" here never match between the CR and the LF of a pair, PCRE2's do:
//     a subject holds no CR where the m modifier may be on.
//   - NUL ends the subject here, and "\x00" matches only there: no NUL in subjects or patterns.
//   - Case folding follows SwapCase (the C library's, in the C locale A-Z and a-z only): ASCII
//     subjects; PCRE2's default tables fold the same letters.
//   - "\s" here is SpaceCharacters (space, tab, LF, CR, FF), PCRE2's adds VT: no VT in subjects.
//   - Inside brackets "\D", "\S", "\W" are letters here and "\b" the letter b: not generated.
//   - POSIX classes, non-capturing groups, lookaround and possessive quantifiers do not exist
//     here; an escaped letter without a meaning is that letter here and an error in PCRE2: none
//     of them is generated.
//   - A group that can match the empty string, repeated by "*", "+" or braces: the rules for an
//     iteration that consumed nothing differ (here it ends the repetition at once, also below the
//     minimum): such a group is only made optional.
//   - A back-reference inside its own group sees the group reopened here (an empty text) and the
//     previous iteration's text in PCRE2: a back-reference only follows its group's ")".
//   - "\1" to "\9" here refer to groups 1 to 9 whatever digit follows; PCRE2 reads "\11" as
//     group 11 or an octal char: back-references are written "\g{n}" for PCRE2.
//   - The g modifier has no PCRE2 form: with g off every quantifier is written lazy for PCRE2.
//   - At most 14 groups here (9 back-referable): the generator opens at most 9.
//   - Alternation: both engines take the first alternative that leads to a match (not the longest
//     one), so alternatives need no care.
constexpr uint32_t kSharedPcre2Options = PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_CIRCUMFLEX;

constexpr unsigned kSeed = 20261223;
constexpr int kPatternCount = 10000;
constexpr int kSubjectsPerPattern = 4;
constexpr int kMaxReportedMismatches = 10;
constexpr int kMaxGeneratedGroups = 9;

// One anchored attempt: the match's end (0-based) and each group's start and end, -1 for a
// group that is not set; nullopt when there is no match at that position.
struct TAttempt {
  int end = 0;
  std::vector<std::pair<int, int>> groups; // groups 1..n

  bool operator==(const TAttempt&) const = default;
};

std::string Describe(const std::optional<TAttempt>& attempt) {
  if (!attempt)
    return "no match";
  std::ostringstream text;
  text << "match to " << attempt->end;
  for (size_t n = 0; n < attempt->groups.size(); ++n)
    text << " \\" << n + 1 << "=[" << attempt->groups[n].first << "," << attempt->groups[n].second
         << ")";
  return text.str();
}

// PCRE2 stopped an attempt at its match limit (a pattern that backtracks a great deal).
struct EPcre2GaveUp {
  int code;
};

constexpr uint32_t kPcre2MatchLimit = 1000000;

// A pattern compiled by PCRE2 with the options that give it this engine's semantics.
class TPcre2Pattern {
public:
  TPcre2Pattern(const std::string& pattern, const std::string& flags) {
    uint32_t options = kSharedPcre2Options;
    bool clearing = false;
    bool dotAll = true;
    for (char letter : flags) {
      if (letter == '-')
        clearing = true;
      else if (letter == 'i' && !clearing)
        options |= PCRE2_CASELESS;
      else if (letter == 'm' && !clearing)
        options |= PCRE2_MULTILINE;
      else if (letter == 's' && clearing)
        dotAll = false;
    }
    if (dotAll)
      options |= PCRE2_DOTALL;
    std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
        pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                             &errorCode, &errorOffset, context.get()));
    if (!code) {
      PCRE2_UCHAR message[256];
      pcre2_get_error_message(errorCode, message, sizeof message);
      error = reinterpret_cast<const char*>(message);
      return;
    }
    pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &captureCount);
    matchData.reset(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    matchContext.reset(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(matchContext.get(), kPcre2MatchLimit);
  }

  bool Compiled() const { return code != nullptr; }
  const std::string& Error() const { return error; }
  int CaptureCount() const { return static_cast<int>(captureCount); }

  std::optional<TAttempt> AnchoredAt(const std::string& subject, int offset) const {
    const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()),
                               subject.size(), static_cast<PCRE2_SIZE>(offset), PCRE2_ANCHORED,
                               matchData.get(), matchContext.get());
    if (rc == PCRE2_ERROR_NOMATCH)
      return std::nullopt;
    if (rc < 0)
      throw EPcre2GaveUp(rc);
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData.get());
    TAttempt attempt;
    attempt.end = static_cast<int>(ovector[1]);
    for (uint32_t n = 1; n <= captureCount; ++n) {
      const bool set = static_cast<int>(n) < rc && ovector[2 * n] != PCRE2_UNSET;
      attempt.groups.emplace_back(set ? static_cast<int>(ovector[2 * n]) : -1,
                                  set ? static_cast<int>(ovector[2 * n + 1]) : -1);
    }
    return attempt;
  }

private:
  std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code{nullptr, &pcre2_code_free};
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> matchData{
      nullptr, &pcre2_match_data_free};
  std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> matchContext{
      nullptr, &pcre2_match_context_free};
  uint32_t captureCount = 0;
  std::string error;
};

// The engine's attempt at one position: the leftmost match from there, when it starts there.
std::optional<TAttempt> EngineAttemptAt(TRegexEngine& engine, int offset, int groupCount) {
  if (!engine.ExecPos(offset + 1) || engine.MatchStart(0) != offset + 1)
    return std::nullopt;
  TAttempt attempt;
  attempt.end = offset + static_cast<int>(engine.MatchText(0).size());
  for (int n = 1; n <= groupCount; ++n) {
    const int start = engine.MatchStart(n) < 0 ? -1 : engine.MatchStart(n) - 1;
    attempt.groups.emplace_back(
        start, start < 0 ? -1 : start + static_cast<int>(engine.MatchText(n).size()));
  }
  return attempt;
}

// A pattern in the shared syntax, as each engine writes it.
struct TSharedPattern {
  TSharedPattern(std::string engineText, std::string pcre2Text = "", bool multiLine = false)
      : engine(std::move(engineText)), pcre2(std::move(pcre2Text)), mayBeMultiLine(multiLine) {}

  std::string engine;
  std::string pcre2; // empty: the same text
  bool mayBeMultiLine;

  const std::string& Pcre2Text() const { return pcre2.empty() ? engine : pcre2; }
};

struct TCase {
  std::string flags; // modifier letters applied to the defaults, such as "i" or "m-s"
  TSharedPattern pattern;
  std::string subject;
};

std::string Describe(const TCase& c) {
  return "flags \"" + c.flags + "\" pattern \"" + ShowText(c.pattern.engine) + "\" (PCRE2 \"" +
         ShowText(c.pattern.Pcre2Text()) + "\") subject \"" + ShowText(c.subject) + "\"";
}

// Random patterns of the shared syntax, each written for both engines. It keeps a record of which
// groups have closed (back-references follow them) and of which pieces can match the empty string
// (such groups are never repeated).
class TSharedSyntaxGenerator {
public:
  explicit TSharedSyntaxGenerator(std::mt19937& random) : random(random) {}

  TSharedPattern Pattern(bool allLazy) {
    lazyEverywhere = allLazy;
    groups = 0;
    closedGroups.clear();
    multiLine = false;
    const TPiece whole = Alternation(0);
    return {whole.engine, whole.pcre2, multiLine};
  }

private:
  struct TPiece {
    std::string engine;
    std::string pcre2;
    bool nullable = true;
  };

  std::mt19937& random;
  bool lazyEverywhere = false;
  bool multiLine = false;
  int groups = 0;
  std::vector<int> closedGroups;

  int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

  template <size_t N>
  const char* OneOf(const char* const (&choices)[N]) {
    return choices[Below(static_cast<int>(N))];
  }

  static TPiece Same(const std::string& text, bool nullable) { return {text, text, nullable}; }

  TPiece Alternation(int depth) {
    TPiece result = Sequence(depth);
    while (Chance(depth == 0 ? 25 : 35)) {
      const TPiece next = Sequence(depth);
      result = {result.engine + "|" + next.engine, result.pcre2 + "|" + next.pcre2,
                result.nullable || next.nullable};
    }
    return result;
  }

  TPiece Sequence(int depth) {
    TPiece result = Same("", true);
    const int pieces = depth == 0 ? 1 + Below(4) : Below(4);
    for (int i = 0; i < pieces; ++i) {
      const TPiece piece = Piece(depth);
      result = {result.engine + piece.engine, result.pcre2 + piece.pcre2,
                result.nullable && piece.nullable};
    }
    return result;
  }

  TPiece Piece(int depth) {
    if (depth < 3 && groups < kMaxGeneratedGroups && Chance(25)) {
      const int n = ++groups;
      const TPiece inner = Alternation(depth + 1);
      closedGroups.push_back(n);
      TPiece group{"(" + inner.engine + ")", "(" + inner.pcre2 + ")", inner.nullable};
      // A group that can match the empty string is only made optional (see the list above).
      if (Chance(60))
        return Quantified(group, !inner.nullable);
      return group;
    }
    const int kind = Below(100);
    if (kind < 45)
      return Quantify(Literal());
    if (kind < 65)
      return Quantify(Same(OneOf(kClasses), false));
    if (kind < 75)
      return Anchor();
    if (kind < 85 && !closedGroups.empty()) {
      const int n = closedGroups[static_cast<size_t>(Below(static_cast<int>(closedGroups.size())))];
      const std::string number = std::to_string(n);
      return Quantify({"\\" + number, "\\g{" + number + "}", true});
    }
    if (kind < 93)
      return Modifier();
    return Same("(?#c)", true);
  }

  TPiece Quantify(const TPiece& atom) { return Chance(35) ? Quantified(atom, true) : atom; }

  // The atom with a random quantifier; only "?" and "??" when repeating is not allowed.
  TPiece Quantified(const TPiece& atom, bool mayRepeat) {
    static const char* const options[] = {"?", "??"};
    const std::string quantifier = mayRepeat ? OneOf(kQuantifiers) : OneOf(options);
    std::string pcre2Quantifier = quantifier;
    if (lazyEverywhere && quantifier.back() != '?')
      pcre2Quantifier += '?';
    if (lazyEverywhere && quantifier == "?")
      pcre2Quantifier = "??";
    const bool optional =
        quantifier[0] == '*' || quantifier[0] == '?' || quantifier.rfind("{0", 0) == 0;
    return {atom.engine + quantifier, atom.pcre2 + pcre2Quantifier, atom.nullable || optional};
  }

  TPiece Literal() {
    static const char* const literals[] = {"a",  "a",  "b",   "b",     "c",       "A",   "B",
                                           "1",  " ",  "-",   ",",     "\\.",     "\\*", "\\(",
                                           "ab", "ba", "\\n", "\\x41", "\\x{62}", "\\t"};
    return Same(OneOf(literals), false);
  }

  TPiece Anchor() {
    switch (Below(6)) {
    case 0:
      return Same("^", true);
    case 1:
      return Same("$", true);
    case 2:
      return Same("\\b", true);
    case 3:
      return Same("\\B", true);
    case 4:
      return Same("\\A", true);
    default:
      return {"\\Z", "\\z", true};
    }
  }

  TPiece Modifier() {
    static const char* const modifiers[] = {"(?i)", "(?-i)", "(?m)", "(?-m)", "(?s)", "(?-s)"};
    const std::string text = OneOf(modifiers);
    multiLine = multiLine || text == "(?m)";
    return Same(text, true);
  }

  static constexpr const char* kClasses[] = {
      "[ab]", "[^a]", "[a-c]", "[^bc]", "[aA]", "[]a]", "[a-]", "[\\d_]", "[^\\w]", "[\\s]",
      "\\w",  "\\W",  "\\s",   "\\S",   "\\d",  "\\D",  ".",    ".",      "[^]a]"};
  static constexpr const char* kQuantifiers[] = {
      "*",     "+",    "?",    "*?",     "+?",     "??",    "{0}",   "{1}",  "{2}", "{0,1}",
      "{1,2}", "{0,}", "{2,}", "{1,3}?", "{0,2}?", "{2,3}", "{0,}?", "{1,}", "{3}?"};
};

std::string RandomSubject(std::mt19937& random, bool mayBeMultiLine) {
  static const char alphabet[] = {'a', 'a', 'a', 'b', 'b', 'c',  'A',  'B', '1',
                                  ' ', '-', '_', '.', '*', '\t', '\n', '\r'};
  // Without the CR where the m modifier may be on (see the list above).
  const size_t letters = sizeof alphabet - (mayBeMultiLine ? 1 : 0);
  const int length = static_cast<int>(random() % 9);
  std::string subject;
  for (int i = 0; i < length; ++i)
    subject += alphabet[random() % letters];
  return subject;
}

class TPcre2Run {
public:
  int comparedAttempts = 0;
  int matchedAttempts = 0;
  int mismatches = 0;
  int abandonedCases = 0;

  // Compares every anchored attempt of the case, with the engine's prefilters on and off; false
  // once too many mismatches were reported.
  bool Check(const TCase& c) {
    const TPcre2Pattern pcre2(c.pattern.Pcre2Text(), c.flags);
    if (!pcre2.Compiled()) {
      Report(c, "PCRE2 refused the pattern: " + pcre2.Error());
      return mismatches < kMaxReportedMismatches;
    }
    for (bool prefilters : {true, false}) {
      TRegexEngine engine;
      engine.SetExtraPrefilters(prefilters);
      ApplyFlags(engine, c.flags);
      engine.SetExpression(c.pattern.engine);
      engine.SetInputString(c.subject);
      try {
        CompareAttempts(c, engine, pcre2, prefilters);
      } catch (const ERegexEngine& error) {
        Report(c, std::string("the engine raised ") + error.what());
      } catch (const EPcre2GaveUp& error) {
        // Nothing to compare with: the case is left out, and counted.
        ++abandonedCases;
        break;
      }
    }
    return mismatches < kMaxReportedMismatches;
  }

private:
  void CompareAttempts(const TCase& c, TRegexEngine& engine, const TPcre2Pattern& pcre2,
                       bool prefilters) {
    const int length = static_cast<int>(c.subject.size());
    for (int offset = 0; offset <= length; ++offset) {
      const std::optional<TAttempt> expected = pcre2.AnchoredAt(c.subject, offset);
      const std::optional<TAttempt> actual = EngineAttemptAt(engine, offset, pcre2.CaptureCount());
      ++comparedAttempts;
      matchedAttempts += expected.has_value();
      if (actual != expected) {
        Report(c, "at offset " + std::to_string(offset) + (prefilters ? "" : " (prefilters off)") +
                      ": engine " + Describe(actual) + ", PCRE2 " + Describe(expected) + "\n" +
                      DumpRegexProgram(engine.CompiledProgram()));
        return;
      }
    }
  }

  void Report(const TCase& c, const std::string& what) {
    ++mismatches;
    ADD_FAILURE() << Describe(c) << "\n  " << what;
  }
};

TEST(RegexPcre2, RandomPatternsOfTheSharedSyntaxMatchLikePcre2) {
  std::mt19937 random(kSeed);
  TSharedSyntaxGenerator generator(random);
  static const char* const flagChoices[] = {"", "", "", "i", "m", "-s", "-g", "im", "m-s", "i-g"};
  TPcre2Run run;
  for (int i = 0; i < kPatternCount && run.mismatches < kMaxReportedMismatches; ++i) {
    const std::string flags = flagChoices[random() % std::size(flagChoices)];
    const TSharedPattern pattern = generator.Pattern(flags.find("-g") != std::string::npos);
    const bool mayBeMultiLine = pattern.mayBeMultiLine || flags.find('m') != std::string::npos;
    for (int s = 0; s < kSubjectsPerPattern; ++s)
      if (!run.Check({flags, pattern, RandomSubject(random, mayBeMultiLine)}))
        break;
  }
  // The comparison says little unless many attempts match and few cases are left out.
  EXPECT_GT(run.matchedAttempts, run.comparedAttempts / 10);
  EXPECT_LT(run.abandonedCases, kPatternCount / 100);
}

TEST(RegexPcre2, HandCasesMatchLikePcre2) {
  const std::vector<TCase> cases = {
      // Alternatives and groups
      {"", {"(a|ab)(c|bcd)(d*)"}, "abcd"},
      {"", {"a||b"}, "ab"},
      {"", {"(a|b)*c"}, "abac"},
      {"", {"((a)|b)+"}, "ab"},
      {"", {"(a)?(b)"}, "b"},
      {"", {"((((((((((((((a))))))))))))))"}, "a"},
      {"", {"(a(?i)b|c)d"}, "aBd Cd cD"},
      // Quantifiers over single chars and over groups
      {"", {"a*ab"}, "aaab"},
      {"", {"a{2,3}?"}, "aaaa"},
      {"", {"x*ab.cd"}, "xxab-cd"},
      {"", {"(ab){2,3}"}, "abababab"},
      {"", {"(ab){2,3}?"}, "abababab"},
      {"", {"((ab)*?c){2}"}, "abcc"},
      {"", {"(a|ab){1,2}c"}, "abc"},
      {"", {"^(a|ab){1}(b){2}$"}, "abbb"},
      {"", {"(a|b)*?c"}, "abc"},
      {"-g", {"a+b*(ab|a)?", "a+?b*?(ab|a)??"}, "aabab"},
      // Back-references
      {"", {"(ab)\\1*ab"}, "ababab"},
      {"", {"(a)\\1{0}"}, "aa"},
      {"", {"(a*)b\\1"}, "b"},
      {"", {"(a|b)\\1"}, "abba"},
      {"", {"(a*)\\1+?b"}, "aab"},
      {"i", {"(a)\\1"}, "aA"},
      {"", {"()\\1{3,}x"}, "x"},
      // Classes and escapes
      {"", {"[]a]+[^]a]"}, "]a]b"},
      {"", {"[a-]+\\d\\D\\w\\W\\s\\S"}, "a-1x_ .a"},
      {"i", {"[a-c]+[^b]"}, "xAbCB1"},
      {"", {"\\x41\\x{62}\\t\\n"}, "Ab\t\n"},
      // Anchors and line modes
      {"", {"^a|b$|\\bc\\B.", "^a|b$|\\bc\\B."}, "ab cd"},
      {"m", {"^b|a$"}, "a\nb\n"},
      {"m", {"^$"}, "\n\n"},
      {"-s", {".+"}, "ab\r\ncd\re"},
      {"", {"a\\Z|b$", "a\\z|b$"}, "ba\n"},
      {"", {"\\Ab|(?m)^b"}, "a\nb"},
      // A repeat to the end before a char that stands only before the starts, or after them
      {"", {"w.*x"}, "!x b\nword word !\nword word !"},
      {"", {"w.*x"}, "!x b\nword word !\nword x !"},
      {"", {"w.*[xy]"}, "!y b\nword word !\nword word !"},
      {"m", {"^.*$x"}, "!x b\nword word !\nword !"},
      {"m", {"^.*x$"}, "!x b\nword word !\nwordx\nword !"},
      {"m", {"^.*?$x"}, "!x b\nword word !\nword !"},
      {"m-s", {"^.*x$"}, "!x b\nwordx\nword !"},
      // Counted loops whose upper bounds the subject reaches
      {"", {"(a|aa){0,20}c"}, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabc aaaaac"},
      {"", {"(b|bb){0,5}d"}, "bbbbbbbbbbbbbbcd bbbbbbbd"},
      {"", {"((a|aa){1,3}){1,3}c"}, "aaaaaaaaaaaaaaaaaaaabc aaaaaaaaaaaaac"},
      {"", {"((((a|b){1,3}){1,3}){1,2}){1,2}c"}, "abababababababababababxc ababababc abc"},
  };
  TPcre2Run run;
  for (const TCase& c : cases)
    run.Check(c);
  EXPECT_GT(run.matchedAttempts, 20);
}

} // namespace
