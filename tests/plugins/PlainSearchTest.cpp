// Plain searches: every occurrence, overlapping, with A-Z folding, reported with the text
// buffer's positions in a text whose line breaks are all CR LF. Covers SearchFilePlain and the
// hit reporting in plugins/Unit1SearchRuns.cpp.
#include "SearchCase.h"

namespace {

using namespace std::string_literals;

class PlainSearchTest : public TSearchTest, public ::testing::WithParamInterface<TSearchCase> {};

TEST_P(PlainSearchTest, ReportsEveryHitAtItsPlace) {
  ExpectHits(GetParam(), false);
}

const TExpectedHit lineHit{"two hit", 5, 1, 3};
const TExpectedHit thirdLineHit{"hit three", 1, 2, 3};

INSTANTIATE_TEST_SUITE_P(
    Hits, PlainSearchTest,
    ::testing::Values(
        // Line ends: the same positions whatever the file holds
        TSearchCase{"LfFile", "one\ntwo hit\nhit three\n", "hit", true, {lineHit, thirdLineHit}},
        TSearchCase{"CrFile", "one\rtwo hit\rhit three\r", "hit", true, {lineHit, thirdLineHit}},
        TSearchCase{
            "CrLfFile", "one\r\ntwo hit\r\nhit three\r\n", "hit", true, {lineHit, thirdLineHit}},
        TSearchCase{"LfCrIsTwoBreaks", "a\n\rhit", "hit", true, {{"hit", 1, 2, 3}}},
        // Hits on line breaks and across them
        TSearchCase{"BeginsOnCr", "ab\ncd\ntx", "\r\nt", true, {{"cd", 3, 1, 3}}},
        TSearchCase{"BeginsOnLf", "ab\ncd\ntx", "\nt", true, {{"cd", 4, 1, 2}}},
        TSearchCase{"AcrossLfBreak", "ab\ncd\ntx", "cd\r\ntx", true, {{"cd", 1, 1, 6}}},
        TSearchCase{"AcrossCrBreak", "ab\rcd\rtx", "cd\r\ntx", true, {{"cd", 1, 1, 6}}},
        TSearchCase{"AcrossCrLfBreak", "ab\r\ncd\r\ntx", "cd\r\ntx", true, {{"cd", 1, 1, 6}}},
        TSearchCase{"LastByteBreakEndsTheText", "hit\n", "hit\r\n", true, {{"hit", 1, 0, 5}}},
        // Overlaps, folding and exact bytes
        TSearchCase{"Overlapping",
                    "aaaa",
                    "aa",
                    true,
                    {{"aaaa", 1, 0, 2}, {"aaaa", 2, 0, 2}, {"aaaa", 3, 0, 2}}},
        TSearchCase{"FoldsAToZ",
                    "Hit hIT hit",
                    "HIT",
                    false,
                    {{"Hit hIT hit", 1, 0, 3}, {"Hit hIT hit", 5, 0, 3}, {"Hit hIT hit", 9, 0, 3}}},
        TSearchCase{"CaseSensitive", "Hit hIT hit", "hit", true, {{"Hit hIT hit", 9, 0, 3}}},
        TSearchCase{
            "AccentedLettersKeepTheirCase", "\xC4 \xE4", "\xE4", false, {{"\xC4 \xE4", 3, 0, 1}}},
        TSearchCase{"BlanksAreSought", "a hit,hit", " hit", true, {{"a hit,hit", 2, 0, 4}}},
        TSearchCase{"BackslashNIsTwoChars", "a\\nb\nc", "\\n", true, {{"a\\nb", 2, 0, 2}}},
        TSearchCase{"TabIsOneChar", "\thit", "hit", true, {{"\thit", 2, 0, 3}}},
        // NUL bytes: searched through; the line text ends at the first one
        TSearchCase{
            "AfterNul", "ab\0cd hit\nhit"s, "hit", true, {{"ab", 7, 0, 3}, {"hit", 1, 1, 3}}},
        // Nothing found
        TSearchCase{"EmptyFile", "", "hit", true, {}},
        TSearchCase{"NoHit", "hat\nhot", "hit", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TSearchTest, FileListedTwiceHasItsHitsReportedTwice) {
  folder.Write("searched.txt", "hit\nhit");
  ShowWindow();
  Type(form1::edFolder, folder.Path());
  Type(form1::edFileType, "searched.txt;*.TXT");
  Type(form1::edSearch, "hit");
  ClickFind();
  const THit first{folder / "searched.txt", "hit", 1, 0, 3};
  const THit second{folder / "searched.txt", "hit", 1, 1, 3};
  EXPECT_EQ(host.results, (std::vector<THit>{first, second, first, second}));
}

} // namespace
