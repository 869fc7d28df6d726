// Tests of what the main window shows of a hit (host/ResultFileText.cpp, host/ResultSelection.cpp):
// the File column names the file first, and the viewer selects the hit at the place that the
// plug-in's column and line give, in a text whose line breaks are all CR LF.
#include "ResultFileText.h"
#include "ResultSelection.h"

#include <gtest/gtest.h>

#include <string>

namespace quillbox {
namespace {

TEST(FileColumnText, NamesTheFileFirstThenItsFolder) {
  const struct {
    const char* FileName;
    const char* Shown;
  } cases[] = {
      {"Z:\\work\\src\\alpha.txt", "alpha.txt (Z:\\work\\src)"},
      {"src/alpha.txt", "alpha.txt (src)"},
      {"a\\b/c.txt", "c.txt (a\\b)"},
      // A root keeps its separator, or the folder would read as a drive or as nothing.
      {"C:\\boot.ini", "boot.ini (C:\\)"},
      {"/etc.conf", "etc.conf (/)"},
      // Nothing to split: the name as it stands.
      {"alpha.txt", "alpha.txt"},
      {"", ""},
      {"odd\\", "odd\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileColumnText(c.FileName), c.Shown) << c.FileName;
  }
}

TEST(ViewerText, MakesEveryLineBreakCrLfAndEveryNulABlank) {
  EXPECT_EQ(ViewerText("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(ViewerText(std::string("x\0y\n", 4)), "x y\r\n");
  EXPECT_EQ(ViewerText(""), "");
}

// The selection of a hit in the viewer's text of a file; columns from 1, lines from 0, and a
// line break counts as the two chars CR LF whatever the file holds.
TEST(SelectionOfResult, SelectsTheHitWhereTheColumnAndLineOfThePlugInPutIt) {
  const struct {
    const char* Note;
    std::string File;
    int32_t Line;
    int32_t Column;
    int32_t Length;
    const char* Selected;
  } cases[] = {
      {"first line", "beta one\nno hit\n", 0, 1, 4, "beta"},
      {"LF file, third line", "beta one\nno hit\nbeta two and beta three\n", 2, 14, 4, "beta"},
      {"CR file", "a\rbb\rxbeta", 2, 2, 4, "beta"},
      {"CR LF file", "gamma\r\nbeta four\r\n", 1, 1, 9, "beta four"},
      {"a hit over a line break", "ab\ncd", 0, 2, 3, "b\r\n"},
      {"after a NUL", std::string("a\0beta", 6), 0, 3, 4, "beta"},
      // The file changed since the search: the hit is cut at the text's end.
      {"beyond the last line", "short\n", 5, 1, 4, ""},
      {"longer than the rest", "ab", 0, 2, 10, "b"},
  };
  for (const auto& c : cases) {
    const std::string text = ViewerText(c.File);
    const TTextSpan span = SelectionOfResult(text, {"f", "", c.Column, c.Line, c.Length});
    ASSERT_LE(span.Start, span.End) << c.Note;
    ASSERT_LE(span.End, text.size()) << c.Note;
    EXPECT_EQ(text.substr(span.Start, span.End - span.Start), c.Selected) << c.Note;
  }
}

} // namespace
} // namespace quillbox
