// Tests of the cut of a hit's line (host/LineExcerpt.cpp): the window around the hit, the marks
// on the cut sides, and lines shorter than the width.
#include "LineExcerpt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace quillbox {
namespace {

TEST(LineExcerpt, KeepsAtMostTheWidthAroundTheHitAndMarksTheCuts) {
  const std::string digits = "0123456789abcdefghij"; // 20 chars
  const struct {
    int32_t column;
    int32_t width;
    std::string excerpt;
  } cases[] = {
      // Short enough: the whole line, unmarked
      {5, 20, digits},
      {5, 0, digits},
      // The hit begins a third of the width in (9 / 3 = 3 chars before it)
      {11, 9, "[...]789abcdef[...]"},
      // At the line's start and end the window leans on them
      {1, 9, "012345678[...]"},
      {3, 9, "012345678[...]"},
      {19, 9, "[...]bcdefghij"},
      // A hit on the break after the line, or past a NUL that ended its text, shows its end
      {21, 9, "[...]bcdefghij"},
      {500, 9, "[...]bcdefghij"},
      {1, 1, "0[...]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineExcerpt(digits.c_str(), c.column, c.width), c.excerpt)
        << "column " << c.column << " width " << c.width;
  }
  EXPECT_EQ(LineExcerpt(nullptr, 1, 9), "");
  EXPECT_EQ(LineExcerpt("", 1, 9), "");
}

TEST(LineExcerpt, ReadsALongLineOnlyUpToOneCharPastTheWindow) {
  // A hit at column 5 with width 30 reads at most 4 + 30 + 1 chars. The buffer holds just those,
  // with no terminator: reading further runs off it, which the sanitizer build reports.
  constexpr size_t readable = 35;
  const auto text = std::make_unique<char[]>(readable);
  std::fill_n(text.get(), readable, 'x');
  EXPECT_EQ(LineExcerpt(text.get(), 5, 30), std::string(30, 'x') + "[...]");
}

TEST(LineExcerpter, GivesEachHitOfALineItsExcerptAndMeasuresANewLineAnew) {
  std::string text = "0123456789abcdefghij";
  TLineExcerpter excerpter(9);
  for (const int32_t column : {11, 19, 1, 21, 3}) {
    EXPECT_EQ(excerpter.Excerpt("a.txt", 0, text.c_str(), column),
              LineExcerpt(text.c_str(), column, 9))
        << column;
  }
  // The same place holds a shorter line of another file, then another line of that file.
  text.assign("0123");
  EXPECT_EQ(excerpter.Excerpt("b.txt", 0, text.c_str(), 19), "0123");
  text.assign("01234567");
  EXPECT_EQ(excerpter.Excerpt("b.txt", 1, text.c_str(), 8), "01234567");
  EXPECT_EQ(TLineExcerpter(0).Excerpt("b.txt", 1, text.c_str(), 8), "01234567");
}

TEST(LineExcerpter, MeasuresAgainWhenTheSameLineComesBackFromAnEarlierColumn) {
  // A file listed twice is searched twice, and may have changed in between: its line can come
  // back at the same place, shorter, with the hits starting again from an earlier column.
  std::string text(40, 'x');
  TLineExcerpter excerpter(9);
  EXPECT_EQ(excerpter.Excerpt("a.txt", 0, text.c_str(), 30), "[...]xxxxxxxxx[...]");
  text.assign("xy");
  EXPECT_EQ(excerpter.Excerpt("a.txt", 0, text.c_str(), 1), "xy");
}

} // namespace
} // namespace quillbox
