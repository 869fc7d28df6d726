// Regular-expression searches: the phrase's escapes, the case option, matches across line
// breaks, empty matches up to the end of the text, and the subject ending at a NUL. Covers
// SearchFileRegex, the regular-expression runs and UnescapePhrase in use.
#include "SearchCase.h"

namespace {

using namespace std::string_literals;

class RegexSearchTest : public TSearchTest, public ::testing::WithParamInterface<TSearchCase> {};

TEST_P(RegexSearchTest, ReportsEveryMatchAtItsPlace) {
  ExpectHits(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(
    Matches, RegexSearchTest,
    ::testing::Values(
        // Matches across line breaks; "\n" in the phrase is CR LF
        TSearchCase{"AcrossLfBreak", "ab\ncd\ntx", "cd\\ntx", true, {{"cd", 1, 1, 6}}},
        TSearchCase{"AcrossCrBreak", "ab\rcd\rtx", "cd\\ntx", true, {{"cd", 1, 1, 6}}},
        TSearchCase{"AcrossCrLfBreak", "ab\r\ncd\r\ntx", "cd\\ntx", true, {{"cd", 1, 1, 6}}},
        TSearchCase{"DotSpansTheBreak", "ab\ncd", "b.+c", true, {{"ab", 2, 0, 4}}},
        TSearchCase{"BreakAtTheEndOfTheText", "ab\n", "b\\n$", true, {{"ab", 2, 0, 3}}},
        // Phrase escapes
        TSearchCase{"Tab", "a\tb", "a\\tb", true, {{"a\tb", 1, 0, 3}}},
        TSearchCase{"OtherEscapesReachTheEngine",
                    "x1 y22",
                    "\\d+",
                    true,
                    {{"x1 y22", 2, 0, 1}, {"x1 y22", 5, 0, 2}}},
        TSearchCase{"FourBackslashesMatchOne", "a\\b", "a\\\\\\\\b", true, {{"a\\b", 1, 0, 3}}},
        // Hits never overlap
        TSearchCase{"NoOverlap", "aaaa", "aa", true, {{"aaaa", 1, 0, 2}, {"aaaa", 3, 0, 2}}},
        // Empty matches at successive positions, up to just past the end
        TSearchCase{"EmptyMatchesToTheEnd",
                    "baac",
                    "a*",
                    true,
                    {{"baac", 1, 0, 0}, {"baac", 2, 0, 2}, {"baac", 4, 0, 0}, {"baac", 5, 0, 0}}},
        TSearchCase{
            "EmptyMatchOnTheEmptyLastLine",
            "ab\n",
            "x*",
            true,
            {{"ab", 1, 0, 0}, {"ab", 2, 0, 0}, {"ab", 3, 0, 0}, {"ab", 4, 0, 0}, {"", 1, 1, 0}}},
        TSearchCase{"EmptyFileHasOneEmptyMatch", "", "x*", true, {{"", 1, 0, 0}}},
        // Case
        TSearchCase{"CaseInsensitive",
                    "Hit hIT",
                    "hit",
                    false,
                    {{"Hit hIT", 1, 0, 3}, {"Hit hIT", 5, 0, 3}}},
        TSearchCase{"CaseSensitive", "Hit hIT hit", "hit", true, {{"Hit hIT hit", 9, 0, 3}}},
        // The subject ends at its first NUL
        TSearchCase{"NothingAfterNul", "hit\0hit\nhit"s, "hit", true, {{"hit"s, 1, 0, 3}}},
        TSearchCase{"NoMatch", "hat", "h[io]t", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TSearchTest, RejectedPatternWithoutTargetsIsNoError) {
  ShowWindow();
  Type(form1::edFolder, folder.Path());
  Type(form1::edFileType, "*.none");
  Type(form1::edSearch, "(");
  Tick(form1::cbRegex, true);
  ClickFind();
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(host.messages, std::vector<std::string>{"did not find any results"});
}

TEST_F(TSearchTest, OneEngineServesEveryFileOfTheRun) {
  folder.Write("a.txt", "x1");
  folder.Write("b.log", "22 y");
  ShowWindow();
  Type(form1::edFolder, folder.Path());
  Type(form1::edFileType, "*.txt;*.log");
  Type(form1::edSearch, "\\d+");
  Tick(form1::cbRegex, true);
  ClickFind();
  EXPECT_EQ(host.results, (std::vector<THit>{{folder / "a.txt", "x1", 2, 0, 1},
                                             {folder / "b.log", "22 y", 1, 0, 2}}));
}

} // namespace
