// Tests of the cut of a hit's line (host/LineExcerpt.cpp): the window around the hit, the marks
// on the cut sides, and lines shorter than the width.
#include "LineExcerpt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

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

// A cut that would fall inside a UTF-8 char moves to its edge: the start forward, the end back,
// never past the hit's first byte.
TEST(LineExcerpt, NeverCutsAUtf8CharInTwo) {
  const std::string line = "ab\xc3\xa9\xe2\x82\xac"  // a b é €
                           "cdef\xf0\x9f\x98\x80gh"; // c d e f 😀 g h
  const struct {
    int32_t column;
    int32_t width;
    std::string excerpt;
  } cases[] = {
      // A window of 6 from index 3 (the second byte of é) starts at € instead
      {6, 6,
       "[...]\xe2\x82\xac"
       "cd[...]"},
      // The start falls inside €, the end inside 😀: both move out of them
      {9, 6, "[...]cdef[...]"},
      {8, 6, "[...]cdef[...]"},
      {11, 9, "[...]cdef\xf0\x9f\x98\x80g[...]"},
      // A window that ends inside é keeps 'ab' only
      {1, 3, "ab[...]"},
      {1, 4, "ab\xc3\xa9[...]"},
      // The hit's own first byte stays, even inside a char
      {4, 1, "[...]\xa9[...]"},
      {3, 2, "[...]\xc3\xa9[...]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineExcerpt(line.c_str(), c.column, c.width), c.excerpt)
        << "column " << c.column << " width " << c.width;
  }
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

// A hit past the end of the text handed over (a C string ends at the line's first NUL) takes its
// line from the file, NULs included; a hit on the line's break or inside the text does not.
TEST(LineExcerpter, TakesTheLineOfAHitPastTheTextsEndFromTheFile) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("quillbox-excerpt-" + std::to_string(::getpid()) + ".txt");
  const std::string bytes("xa\0by\nq\0"
                          "0123456789by\nplain\n",
                          27);
  std::ofstream(file, std::ios::binary) << bytes;
  const std::string name = file.string();
  const struct {
    int32_t width;
    int32_t line;
    const char* handed;
    int32_t column;
    std::string excerpt;
  } cases[] = {
      {0, 0, "xa", 4, std::string("xa\0by", 5)},
      {300, 0, "xa", 4, std::string("xa\0by", 5)},
      {6, 1, "q", 13, "[...]6789by"},
      {6, 1, "q", 3,
       std::string("q\0"
                   "0123[...]",
                   11)},
      // Inside the text, or on the break right after it: the text as handed over
      {0, 2, "plain", 2, "plain"},
      {0, 2, "pl", 3, "pl"},
      // A line the file does not have: the text as handed over
      {0, 9, "zz", 5, "zz"},
  };
  for (const auto& c : cases) {
    TLineExcerpter excerpter(c.width);
    EXPECT_EQ(excerpter.Excerpt(name.c_str(), c.line, c.handed, c.column), c.excerpt)
        << "line " << c.line << " column " << c.column << " width " << c.width;
  }
  // Several hits of one file, in order, as a run hands them over.
  TLineExcerpter excerpter(300);
  EXPECT_EQ(excerpter.Excerpt(name.c_str(), 0, "xa", 4), std::string("xa\0by", 5));
  EXPECT_EQ(excerpter.Excerpt(name.c_str(), 1, "q", 3), std::string("q\0"
                                                                    "0123456789by",
                                                                    14));
  EXPECT_EQ(excerpter.Excerpt(name.c_str(), 1, "q", 13), std::string("q\0"
                                                                     "0123456789by",
                                                                     14));
  std::filesystem::remove(file);
}

} // namespace
} // namespace quillbox
