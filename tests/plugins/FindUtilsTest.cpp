// The search's text helpers: the escapes of a regular-expression phrase and the plain scan.
// Covers plugins/QuillboxFindUtils.cpp.
#include "plugins/QuillboxFindUtils.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of inputs through UnescapePhrase and PosFrom and compares the outputs, naming the
// row that fails. Positions count from 1, and 0 stands for not found.
struct TUnescapeCase {
  const char* phrase;
  const char* pattern;
};

// Escapes are read from left to right and a doubled backslash is used up as a pair: the chars \\n
// give a backslash and a plain n, not a line break.
TEST(UnescapePhrase, TurnsTheThreeEscapesAndKeepsEverythingElse) {
  const TUnescapeCase cases[] = {
      {"plain", "plain"},
      {"a\\nb", "a\r\nb"},
      {"a\\tb", "a\tb"},
      {"a\\\\b", "a\\b"},
      {"a\\\\\\\\b", "a\\\\b"},
      {"\\\\n", "\\n"},
      {"\\d\\w", "\\d\\w"},
      {"end\\", "end\\"},
      {"\\\\\\n", "\\\r\n"},
      {"\\N\\T", "\\N\\T"},
      {"", ""},
  };
  for (const TUnescapeCase& c : cases) {
    EXPECT_EQ(UnescapePhrase(c.phrase), c.pattern) << c.phrase;
  }
}

struct TPosFromCase {
  const char* phrase;
  const char* text;
  int start;
  int position;
};

// A start of 0 searches from the first char; a start past the end finds nothing, and neither does
// an empty phrase.
TEST(PosFrom, FindsTheFirstOccurrenceAtOrAfterTheStart) {
  const TPosFromCase cases[] = {
      {"aa", "aaaa", 1, 1}, {"aa", "aaaa", 2, 2}, {"aa", "aaaa", 3, 3}, {"aa", "aaaa", 4, 0},
      {"b", "abc", 1, 2},   {"b", "abc", 3, 0},   {"c", "abc", 3, 3},   {"", "abc", 1, 0},
      {"x", "", 1, 0},      {"abc", "ab", 1, 0},  {"a", "abc", 0, 1},   {"a", "abc", 9, 0},
      {"B", "abc", 1, 0},
  };
  for (const TPosFromCase& c : cases) {
    EXPECT_EQ(PosFrom(c.phrase, c.text, c.start), c.position)
        << c.phrase << " in " << c.text << " from " << c.start;
  }
}

TEST(PosFrom, ComparesEveryByteIncludingNul) {
  using namespace std::string_view_literals;
  EXPECT_EQ(PosFrom("\0b"sv, "a\0b"sv, 1), 2);
  EXPECT_EQ(PosFrom("\xE4"sv, "\xC4\xE4"sv, 1), 2);
}

} // namespace
