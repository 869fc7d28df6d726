// Tests of the search driver (RegexSearch.cpp) and of the first-character set it filters with
// (RegexFirstChars.cpp): candidate positions, ExecNext after empty matches, the errors and their
// order, recompilation, the match registers, and the chars at which a match can begin.
#include "RegexEngine.h"
#include "support/MatchTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

void ExpectAll(const std::vector<TMatchCase>& cases) {
  for (const TMatchCase& matchCase : cases)
    ExpectMatchCase(matchCase);
}

// Runs the search and expects ERegexEngine with the code and message.
template <class TSearch>
void ExpectSearchError(TSearch search, int code, const std::string& message) {
  try {
    search();
    ADD_FAILURE() << "expected error " << code;
  } catch (const ERegexEngine& error) {
    EXPECT_EQ(error.Code, code);
    EXPECT_EQ(std::string(error.what()), message);
  }
}

void ExpectNoRegisterSet(const TRegexEngine& engine) {
  for (int n = 0; n < 15; ++n) {
    EXPECT_EQ(engine.MatchStart(n), -1) << "group " << n;
    EXPECT_EQ(engine.MatchText(n), "") << "group " << n;
    EXPECT_EQ(engine.MatchLen(n), -1) << "group " << n;
  }
}

TEST(RegexSearch, SuccessiveMatchesAndCandidatePositions) {
  ExpectAll({
      {"", "b", "abcb", {{{2, 1}}, {{4, 1}}}},
      {"", "abc", "xabcabc", {{{2, 3}}, {{5, 3}}}},
      {"", "a*bc", "abcbc", {{{1, 3}}, {{4, 2}}}},
      {"", ".*foo", "foo bar foo", {{{1, 11}}}},
      // After an empty match the search moves on by one char, up to the end position.
      {"", "x*", "ab", {{{1, 0}}, {{2, 0}}, {{3, 0}}}},
      {"", "a*", "baa", {{{1, 0}}, {{2, 2}}, {{4, 0}}}},
      // Anchored at the subject's start: at most one match per subject.
      {"", "^a", "aa", {{{1, 1}}}},
      {"", "\\Aa", "aa", {{{1, 1}}}},
      {"", "(?m)^$", "a\n\nb", {{{3, 0}}}},
      // An empty subject has the end as its only candidate.
      {"", "^", "", {{{1, 0}}}},
      {"", "a", "", {}},
      {"", "a*", "", {{{1, 0}}}},
      {"", "a*b", "", {}},
      // The empty literal of a NUL escape is never a literal that every match must contain.
      {"", "a*\\x00", "aa", {{{1, 2}}, {{3, 0}}}},
      {"", "a*\\x00", "", {{{1, 0}}}},
  });
}

// The empty literal of a NUL escape under an optional or counted repeat matches nothing, so
// such a match can begin at the next node, here a line-break char.
TEST(RegexSearch, PrefiltersNeverHideAMatchAfterAnOptionalNulEscape) {
  ExpectAll({
      {"", "\\x00?\\s*b", "\nb", {{{1, 2}}}},
      {"", "\\x00??\\sac", "a\racca", {{{2, 3}}}},
      {"", "(\\x00{2})?.\\sb", "1\rb", {{{1, 3}}}},
      {"m-s", "\\x00{0,}?[^a]c", "bbA\nc\n1", {{{4, 2}}}},
      {"", "(\\x00{0,}[^a])?b(\\1){0}", "1aAb\nb", {{{3, 2}, {3, 1}}, {{5, 2}, {5, 1}}}},
  });
}

TEST(RegexSearch, ExecPosStartsAtTheOffsetButAnchorsSeeTheWholeSubject) {
  TRegexEngine engine;
  engine.SetInputString("abcb");
  engine.SetExpression("b");
  EXPECT_TRUE(engine.ExecPos(3));
  EXPECT_EQ(engine.MatchStart(0), 4);
  engine.SetExpression("^a|\\bb");
  EXPECT_FALSE(engine.ExecPos(2));
  engine.SetExpression("x*");
  EXPECT_TRUE(engine.ExecPos(5));
  EXPECT_EQ(engine.MatchStart(0), 5);
  EXPECT_FALSE(engine.ExecNext()); // the offset 6 lies beyond the end: no error
  ExpectNoRegisterSet(engine);
  EXPECT_FALSE(engine.ExecPos(6));
  ExpectSearchError([&] { engine.ExecPos(0); }, 1006,
                    "TRegexEngine(exec): Offset Must Be Greater Then 0");
  ExpectSearchError([&] { engine.ExecPos(-3); }, 1006,
                    "TRegexEngine(exec): Offset Must Be Greater Then 0");
}

TEST(RegexSearch, ErrorsComeInTheirOrderAndLeaveNoRegisterSet) {
  TRegexEngine engine;
  ExpectSearchError([&] { engine.Exec(); }, 1003,
                    "TRegexEngine(exec): Not Assigned Expression Property");
  engine.SetExpression("a)");
  ExpectSearchError([&] { engine.Exec(); }, 104,
                    "TRegexEngine(comp): ParseReg Unmatched () (pos 1)");
  engine.SetExpression("a");
  ExpectSearchError([&] { engine.Exec(); }, 1005, "TRegexEngine(exec): No Input String Specified");
  engine.SetInputString("");
  ExpectSearchError([&] { engine.ExecNext(); }, 1007,
                    "TRegexEngine(exec): ExecNext Without Exec[Pos]");
  EXPECT_FALSE(engine.Exec());
  ExpectSearchError([&] { engine.ExecNext(); }, 1007,
                    "TRegexEngine(exec): ExecNext Without Exec[Pos]");

  engine.SetInputString("a");
  ASSERT_TRUE(engine.Exec());
  ExpectSearchError([&] { engine.ExecPos(0); }, 1006,
                    "TRegexEngine(exec): Offset Must Be Greater Then 0");
  ExpectNoRegisterSet(engine);

  ASSERT_TRUE(engine.Exec());
  engine.SetExpression("");
  ExpectSearchError([&] { engine.Exec(); }, 1003,
                    "TRegexEngine(exec): Not Assigned Expression Property");
  ExpectNoRegisterSet(engine);
}

TEST(RegexSearch, FailedCompilationIsRetriedAtEverySearch) {
  TRegexEngine engine;
  engine.SetInputString("a");
  engine.SetExpression("(a");
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      engine.Exec();
      ADD_FAILURE() << "«(a» must fail to compile";
    } catch (const ERegexEngine& error) {
      EXPECT_EQ(error.Code, 103);
      EXPECT_EQ(error.PatternOffset, 2);
    }
    EXPECT_TRUE(engine.CompiledProgram().empty());
    engine.SetExpression("(a");
  }
}

TEST(RegexSearch, ProgramIsKeptForTheSameExpressionAndRebuiltForNewModifiers) {
  TRegexEngine engine;
  engine.SetInputString("A");
  engine.SetExpression("a");
  EXPECT_FALSE(engine.Exec());
  engine.SetExpression("a");
  EXPECT_FALSE(engine.CompiledProgram().empty());
  // Switching a modifier takes effect at the next search.
  engine.SetModifierFlag(1, true);
  EXPECT_TRUE(engine.Exec());
  ASSERT_GT(engine.CompiledProgram().size(), 6u);
  EXPECT_EQ(static_cast<uint8_t>(engine.CompiledProgram()[6]), 20); // opLiteralNoCase
  engine.SetModifierFlags(engine.ModifierFlags() & ~1u);
  EXPECT_FALSE(engine.Exec());
  engine.SetExpression("b");
  EXPECT_TRUE(engine.CompiledProgram().empty());
}

TEST(RegexSearch, MatchRegisters) {
  TRegexEngine engine;
  ExpectNoRegisterSet(engine);
  engine.SetExpression("(x*)(b)(c)?");
  engine.SetInputString("abd");
  ASSERT_TRUE(engine.Exec());
  EXPECT_EQ(engine.MatchStart(0), 2);
  EXPECT_EQ(engine.MatchText(0), "b");
  EXPECT_EQ(engine.MatchLen(0), 1);
  EXPECT_EQ(engine.MatchStart(1), 2); // took part, matched nothing
  EXPECT_EQ(engine.MatchText(1), "");
  EXPECT_EQ(engine.MatchLen(1), 0);
  EXPECT_EQ(engine.MatchText(2), "b");
  EXPECT_EQ(engine.MatchStart(3), -1);
  EXPECT_EQ(engine.MatchLen(3), -1);
  EXPECT_EQ(engine.MatchStart(-1), -1);
  EXPECT_EQ(engine.MatchStart(15), -1);
  EXPECT_EQ(engine.MatchText(15), "");
  EXPECT_EQ(engine.MatchText(-1), "");
  EXPECT_EQ(engine.MatchLen(15), -1);
  EXPECT_EQ(engine.MatchLen(-1), -1);

  engine.SetInputString("abd"); // the same text again still clears the registers
  ExpectNoRegisterSet(engine);
  ExpectSearchError([&] { engine.ExecNext(); }, 1007,
                    "TRegexEngine(exec): ExecNext Without Exec[Pos]");

  ASSERT_TRUE(engine.Exec());
  engine.ClearMatchRegisters();
  ExpectNoRegisterSet(engine);
}

TEST(RegexSearch, SubjectEndsAtItsFirstNul) {
  const std::string subject("ab\0b", 4);
  TRegexEngine engine;
  engine.SetInputString(subject);
  EXPECT_EQ(engine.InputString(), "ab");
  engine.SetExpression("b");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{2, 1}}}));
  engine.SetExpression("$");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{3, 0}}}));
  // A longer subject after a shorter one, and the same length again.
  engine.SetInputString("xxbxx");
  engine.SetExpression("b");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{3, 1}}}));
  engine.SetInputString("bxxxb");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{1, 1}}, {{5, 1}}}));
}

TEST(RegexSearch, AViewIsSearchedInPlaceUpToItsFirstNul) {
  std::string text("xab\0b", 5);
  TRegexEngine engine;
  engine.SetExpression("a?b");
  engine.SetInputView(text.c_str(), text.size());
  EXPECT_EQ(engine.InputString(), "xab");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{2, 2}}}));
  // Positions are the view's own: a change to the chars is seen by the next search.
  text[1] = 'b';
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{2, 1}}, {{3, 1}}}));
  // A copy after a view is the engine's own again.
  engine.SetInputString(text);
  text[1] = 'x';
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{2, 1}}, {{3, 1}}}));
  // A view that is not followed by a NUL is refused.
  EXPECT_THROW(engine.SetInputView(text.c_str(), 2), std::invalid_argument);
  EXPECT_THROW(engine.SetInputView(nullptr, 0), std::invalid_argument);
}

// In a view that more text follows, a match is given only where no later text can change it, and
// the search says from where a longer view must be searched again.
TEST(RegexSearch, AViewThatMoreTextFollowsGivesOnlyTheDecidedMatches) {
  const std::string text = "ab xab\r\nabbb abb";
  TRegexEngine engine;
  engine.SetExpression("ab{1,3}\\s?");
  ASSERT_TRUE(engine.SearchesUnendedViews());
  // A match is at most 5 chars long: one that starts 6 or more chars before the view's end is
  // decided; "abbb" after the break, 4 chars before the end of a view of 12, is not.
  const std::string front = text.substr(0, 12);
  engine.SetInputView(front.c_str(), front.size(), TRegexEngine::TViewStart::SubjectStart,
                      TRegexEngine::TViewEnd::MoreFollows);
  std::vector<int> starts;
  for (bool found = engine.Exec(); found; found = engine.ExecNext())
    starts.push_back(engine.MatchStart(0));
  EXPECT_EQ(starts, (std::vector<int>{1, 5}));
  EXPECT_EQ(engine.UndecidedFrom(), 8);
  // The same chars as the subject's end decide every match.
  engine.SetInputView(text.c_str(), text.size());
  starts.clear();
  for (bool found = engine.Exec(); found; found = engine.ExecNext())
    starts.push_back(engine.MatchStart(0));
  EXPECT_EQ(starts, (std::vector<int>{1, 5, 9, 14}));
  // A NUL in the view ends the subject there, whatever follows it.
  const std::string withNul("ab\0ab", 5);
  engine.SetInputView(withNul.c_str(), withNul.size(), TRegexEngine::TViewStart::SubjectStart,
                      TRegexEngine::TViewEnd::MoreFollows);
  EXPECT_TRUE(engine.Exec());
  EXPECT_FALSE(engine.ExecNext());
  // A program without a bound that the automaton cannot represent (here: line tests that read two
  // chars away) cannot say what a later text would change.
  engine.SetExpression("(?m)ab+$");
  engine.SetLineBreakChars("\n");
  EXPECT_FALSE(engine.SearchesUnendedViews());
}

// The search of the first `length` chars of the text from `offset`, as a view that more text
// follows (the whole text ends the subject): "start+length" of the match, or "from N" when the
// view leaves the search undecided from N.
std::string SearchOfView(TRegexEngine& engine, const std::string& text, size_t length, int offset) {
  const std::string view = text.substr(0, length);
  engine.SetInputView(view.c_str(), view.size(), TRegexEngine::TViewStart::SubjectStart,
                      length == text.size() ? TRegexEngine::TViewEnd::SubjectEnd
                                            : TRegexEngine::TViewEnd::MoreFollows);
  return engine.ExecPos(offset)
             ? std::to_string(engine.MatchStart(0)) + "+" + std::to_string(engine.MatchLen(0))
             : "from " + std::to_string(engine.UndecidedFrom());
}

// Checks every view of the text that more text follows, from every place, against the whole
// text: search(length, offset) is the match of the view of that length from that offset, as
// "start+length", or "from N" when the view leaves it undecided from N.
void EveryViewAgrees(const std::string& text, const std::function<std::string(size_t, int)>& search,
                     const std::string& pattern) {
  for (int offset = 1; offset <= static_cast<int>(text.size()); ++offset) {
    const std::string whole = search(text.size(), offset);
    for (size_t length = static_cast<size_t>(offset); length < text.size(); ++length) {
      const std::string part = search(length, offset);
      if (part.starts_with("from ")) {
        const int from = std::stoi(part.substr(5));
        EXPECT_GE(from, offset);
        if (whole.starts_with("from "))
          continue;
        EXPECT_LE(from, std::stoi(whole)) << pattern << ": view " << length << " from " << offset;
      } else {
        EXPECT_EQ(part, whole) << pattern << ": view " << length << " from " << offset;
      }
    }
  }
}

// Without a bound, the automaton decides: a match is given when it starts before the earliest
// place from which a path is alive at the view's end, and otherwise the search is left undecided
// from that place.
TEST(RegexSearch, TheAutomatonDecidesWhatAViewThatMoreTextFollowsHolds) {
  const std::string text = "xxab\r\nab\r\nab  \r\nabab";
  TRegexEngine engine;
  engine.SetExpression("b\\s+a");
  ASSERT_TRUE(engine.SearchesUnendedViews());
  const auto search = [&](size_t length, int offset) {
    return SearchOfView(engine, text, length, offset);
  };
  // The 'b' before the break may begin a match: the search goes on from it.
  EXPECT_EQ(search(4, 1), "from 4");
  EXPECT_EQ(search(6, 1), "from 4");
  // "b\r\na" is decided once a char after it is in the view: no path from its 'b' is alive at
  // the view's end then, only the one from the next 'b'.
  EXPECT_EQ(search(7, 1), "from 4");
  EXPECT_EQ(search(8, 1), "4+4");
  // No 'b' in sight: nothing is undecided before the view's end.
  EXPECT_EQ(search(3, 1), "from 4");
}

// Every view of a text, from every place, agrees with the whole text: a match it gives is the
// whole text's, and the place it leaves undecided from lies at or before the whole text's match.
// Back-references are decided too, by the automaton that takes them as runs of their groups'
// chars.
TEST(RegexSearch, EveryViewThatMoreTextFollowsAgreesWithTheWholeText) {
  const std::string text = "xxab\r\nab ab\r\nab  \r\nabab\r\n\r\nxy xy  x";
  for (const char* pattern : {"b\\s+a", "\\b(\\w+)\\s+\\1\\b", "(a|b)\\s*\\1", "\\s+$",
                              "(?i)(AB)\\W+\\1", "(?s)a.*?\\r", "x\\w*\\s*"}) {
    TRegexEngine engine;
    engine.SetExpression(pattern);
    ASSERT_TRUE(engine.SearchesUnendedViews()) << pattern;
    EveryViewAgrees(
        text, [&](size_t length, int offset) { return SearchOfView(engine, text, length, offset); },
        pattern);
  }
}

// --- First-character set ---

std::string FirstCharSet(const std::string& flags, const std::string& pattern) {
  TRegexEngine engine;
  ApplyFlags(engine, flags);
  engine.SetExpression(pattern);
  engine.SetInputString("");
  engine.Exec();
  std::string members;
  for (int c = 0; c < 256; ++c)
    if (engine.FirstCharSetHas(static_cast<unsigned char>(c)))
      members += static_cast<char>(c);
  return members;
}

std::string AllCharsBut(const std::string& excluded) {
  std::string members;
  for (int c = 0; c < 256; ++c)
    if (excluded.find(static_cast<char>(c)) == std::string::npos)
      members += static_cast<char>(c);
  return members;
}

struct TFirstCharCase {
  std::string flags;
  std::string pattern;
  std::string members; // in ascending char order
};

TEST(RegexFirstCharSet, HoldsTheCharsAtWhichAMatchCanBegin) {
  const std::string all = AllCharsBut("");
  const std::string digits = "0123456789";
  const std::vector<TFirstCharCase> cases = {
      {"", "a|b", "ab"},
      {"", "a*b", "ab"},
      {"", "a+b", "a"},
      {"", "a{0,3}b", "ab"},
      {"", "a{2,3}b", "a"},
      {"", "(ab){0,2}c", "ac"},
      {"", "(ab){1,2}c", "a"},
      {"", "(a|b)?c", "abc"},
      {"", "\\d", digits},
      {"", "\\D", AllCharsBut(digits)},
      {"", "[^ab]", AllCharsBut("ab")},
      {"i", "k", "Kk"},
      {"m", "$", std::string("\0\n\r", 3)},
      {"", "(?m)$", std::string("\0\n\r", 3)},
      {"", "$", std::string("\0", 1)},
      {"", "\\b", all},
      {"m", "^", all},
      {"", "a?", all},
      {"", "()", all},
      {"", "(a)\\1", "a"},
      {"", "()\\1x", all},
      {"", "\\x00", std::string("\0", 1)},
  };
  for (const TFirstCharCase& c : cases)
    EXPECT_EQ(ShowText(FirstCharSet(c.flags, c.pattern)), ShowText(c.members))
        << "flags \"" << c.flags << "\" pattern " << ShowText(c.pattern);
}

// Loops whose body can match nothing: the walk must end and must also take in what follows.
TEST(RegexFirstCharSet, LoopsWithEmptyBodiesLoseNoMatch) {
  const std::vector<TFirstCharCase> cases = {
      {"", "(a{0,3}){2}b", "ab"}, {"", "(a{0,3})*b", "ab"}, {"", "(a{0,}){3,}b", "ab"},
      {"", "(a?)??b", "ab"},      {"", "(a{0,3})+c", "ac"},
  };
  for (const TFirstCharCase& c : cases) {
    const std::string members = FirstCharSet(c.flags, c.pattern);
    for (char expected : c.members)
      EXPECT_NE(members.find(expected), std::string::npos)
          << "pattern " << c.pattern << " lacks '" << expected << "'";
  }
  ExpectMatchCase({"", "(a{0,3}){2}b", "xb", {{{2, 1}, {2, 0}}}});
}

} // namespace
