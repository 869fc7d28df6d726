// The lazy DFA on its own (plugins/RegexEngine/RegexLazyDfa.cpp): the forward scan's end of a
// match of the leftmost start, the reverse scan's start, a scan in pieces, the quiet state, a
// cache cleared under a tiny cap and a thrashing one that gives up.
#include "RegexLazyDfa.h"
#include "support/CompiledPrograms.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace regex_dfa;

struct TFound {
  TForwardStop stop;
  int64_t end;
  int64_t start;
  bool operator==(const TFound&) const = default;
};

void PrintTo(const TFound& found, std::ostream* os) {
  *os << "stop " << static_cast<int>(found.stop) << " end " << found.end << " start "
      << found.start;
}

// The forward scan from `from` over the whole text, then the reverse scan from its end.
TFound Find(TLazyDfa& dfa, const std::string& text, int64_t from = 0) {
  TForwardScan scan;
  dfa.BeginForward(scan, from, from == 0 ? -2 : static_cast<unsigned char>(text[from - 1]));
  const TForwardStop stop = dfa.ScanForward(scan, text.data() + from, text.size() - from, true);
  if (stop != TForwardStop::Found)
    return {stop, -1, -1};
  const int64_t start = dfa.LeftmostStart(text.data(), static_cast<int64_t>(text.size()), true,
                                          scan.quietAt, scan.matchEnd);
  // A start that the forward scan knows is the reverse scan's.
  if (scan.startKnown) {
    EXPECT_EQ(scan.quietAt, start) << "the forward scan's start";
  }
  return {stop, scan.matchEnd, start};
}

std::unique_ptr<TLazyDfa> DfaOf(const std::string& pattern, const std::string& flags = "") {
  static std::vector<std::unique_ptr<regex_program::TCompiledProgram>> programs;
  programs.push_back(std::make_unique<regex_program::TCompiledProgram>(ProgramOf(pattern, flags)));
  std::string reason;
  std::unique_ptr<TLazyDfa> dfa = TLazyDfa::Make(*programs.back(), reason);
  EXPECT_NE(dfa, nullptr) << pattern << ": " << reason;
  return dfa;
}

TEST(RegexLazyDfa, FindsTheEndAndStartOfAMatchOfTheLeftmostStart) {
  const struct {
    const char* pattern;
    std::string text;
    int64_t from;
    TFound found;
  } cases[] = {
      // "c" ends first, but "abcd" starts first.
      {"abcd|c", "abcd", 0, {TForwardStop::Found, 4, 0}},
      {"abcd|c", "xabcd", 0, {TForwardStop::Found, 5, 1}},
      {"abce|c", "abcd", 0, {TForwardStop::Found, 3, 2}},
      {"abcd|c", "abcd", 1, {TForwardStop::Found, 3, 2}},
      {"b+", "aabbbc", 0, {TForwardStop::Found, 3, 2}},
      {"x*", "ab", 0, {TForwardStop::Found, 0, 0}},
      {"a$", "aa", 0, {TForwardStop::Found, 2, 1}},
      {"(?m)^b", "ab\nb", 0, {TForwardStop::Found, 4, 3}},
      {"\\bb", "ab b", 0, {TForwardStop::Found, 4, 3}},
      {"(a|b)*c", "abab", 0, {TForwardStop::NoMatch, -1, -1}},
      {"((a|b){1,3}){1,3}c", "aaaaaaaaaaac", 0, {TForwardStop::Found, 12, 2}},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<TLazyDfa> dfa = DfaOf(c.pattern);
    ASSERT_NE(dfa, nullptr);
    EXPECT_EQ(Find(*dfa, c.text, c.from), c.found) << c.pattern << " in " << c.text;
  }
}

// The same scan given in two pieces: the state carries over, and whether it is quiet at a
// piece's end tells whether a match may cross it.
TEST(RegexLazyDfa, AScanInPiecesGoesOnWhereItStopped) {
  const std::unique_ptr<TLazyDfa> dfa = DfaOf("abcd|c");
  const std::string text = "xxabcd";
  TForwardScan scan;
  dfa->BeginForward(scan, 0, -2);
  EXPECT_EQ(dfa->ScanForward(scan, text.data(), 2, false), TForwardStop::PieceEnd);
  EXPECT_TRUE(dfa->Quiet(scan));
  EXPECT_EQ(dfa->ScanForward(scan, text.data() + 2, 2, false), TForwardStop::PieceEnd);
  EXPECT_FALSE(dfa->Quiet(scan));
  EXPECT_EQ(scan.offset, 4);
  EXPECT_EQ(dfa->ScanForward(scan, text.data() + 4, 2, true), TForwardStop::Found);
  EXPECT_EQ(scan.matchEnd, 6);
  EXPECT_EQ(scan.quietAt, 2);
}

// The states remember which of the last 8 chars were an "a": a cap of a few states is cleared
// often and the scan goes on; a thrash rule that no clear passes gives up, with the places
// before quietAt ruled out.
TEST(RegexLazyDfa, ATinyCacheIsClearedAndAThrashingOneGivesUp) {
  std::mt19937 random(20270106);
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += random() % 2 == 0 ? 'a' : 'b';
  text += "xabbbbbbbc";
  const int64_t end = static_cast<int64_t>(text.size());
  const std::unique_ptr<TLazyDfa> dfa = DfaOf("[ab]*a[ab]{7}c");
  ASSERT_NE(dfa, nullptr);
  EXPECT_EQ(Find(*dfa, text), (TFound{TForwardStop::Found, end, end - 9}));
  EXPECT_EQ(dfa->Stats().clears, 0u);
  dfa->SetLimits({3000, 0});
  EXPECT_EQ(Find(*dfa, text), (TFound{TForwardStop::Found, end, end - 9}));
  EXPECT_GT(dfa->Stats().clears, 0u);
  dfa->SetLimits({3000, 1000000});
  TForwardScan scan;
  dfa->BeginForward(scan, 0, -2);
  EXPECT_EQ(dfa->ScanForward(scan, text.data(), text.size(), true), TForwardStop::GaveUp);
  EXPECT_LE(scan.quietAt, 3000);
}

// A quiet scan goes on at the places that the skip gives: here, only at a "q".
TEST(RegexLazyDfa, AQuietScanSkipsToThePlacesAMatchCanStartAt) {
  const std::unique_ptr<TLazyDfa> dfa = DfaOf("q[ab]+");
  const std::string text = "aaaaqb qa";
  int calls = 0;
  const auto next = [](const void* context, const char* from, const char* to) -> const char* {
    ++*static_cast<int*>(const_cast<void*>(context));
    for (; from < to; ++from)
      if (*from == 'q')
        return from;
    return nullptr;
  };
  TForwardScan scan;
  dfa->BeginForward(scan, 0, -2);
  EXPECT_EQ(dfa->ScanForward(scan, text.data(), text.size(), true, {next, &calls}),
            TForwardStop::Found);
  EXPECT_EQ(scan.matchEnd, 6);
  EXPECT_EQ(scan.quietAt, 4);
  EXPECT_EQ(calls, 1);
}

// The walk back passes over long stretches in one state to the last char that leaves it, and
// lands where a step leaves it or marks a start: the same places as a step at a time.
TEST(RegexLazyDfa, TheWalkBackPassesOverAStretchInOneState) {
  const std::string run(500, 'z');
  const struct {
    std::string pattern;
    std::string text;
    int64_t end;
    int64_t leftmost;     // of a match that ends at `end`
    int64_t aliveFromEnd; // the earliest start alive at the text's end
  } cases[] = {
      // One start far back, whose path goes on past its match.
      {"a[^b]*c", "xa" + run + "c" + run, 503, 1, 1},
      // Starts inside the stretch are marked on the way.
      {"a[^b]*c", "a" + run + "a" + run + "c", 1003, 0, 0},
      // A stretch open at the end, and a char that ends it.
      {"a[^b]*c", "xxa" + run, -1, -1, 2},
      {"a[^b]*c", "xxa" + run + "b" + run, -1, -1, 1004},
      {"'[^']*'", "'" + run + "'" + run + "'" + run, 502, 0, 1002},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TLazyDfa> dfa = DfaOf(c.pattern);
    ASSERT_NE(dfa, nullptr) << c.pattern;
    const auto length = static_cast<int64_t>(c.text.size());
    if (c.end >= 0) {
      EXPECT_EQ(dfa->LeftmostStart(c.text.data(), length, true, 0, c.end), c.leftmost)
          << c.pattern << " on " << c.text.size() << " chars";
    }
    EXPECT_EQ(dfa->EarliestStartAliveAtEnd(c.text.data(), length, true, 0), c.aliveFromEnd)
        << c.pattern << " on " << c.text.size() << " chars";
  }
}

} // namespace
