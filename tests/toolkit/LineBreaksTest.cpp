// The shared line-break rule: the splitter over whole texts and over pieces, and the text with
// every break made CR LF. Covers toolkit/LineBreaks.h and toolkit/LineBreakScanner.h.
#include "toolkit/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The splitter's output as text: runs as they are, each break as "|".
std::string Marked(const std::vector<std::string>& pieces) {
  TLineSplitter splitter;
  std::string marked;
  for (const std::string& piece : pieces) {
    splitter.Feed(
        piece, [&](std::string_view chars) { marked.append(chars); }, [&] { marked += '|'; });
  }
  return marked;
}

TEST(LineBreaks, EveryKindOfBreakIsOneBreakAlsoAcrossPieces) {
  const struct {
    std::vector<std::string> pieces;
    std::string marked;
  } cases[] = {
      {{""}, ""},
      {{"a\r\nb\rc\nd"}, "a|b|c|d"},
      // LF then CR is two breaks; a final break is handed on like any other
      {{"a\n\rb\n"}, "a||b|"},
      // A CR LF cut between two pieces is one break; a lone CR there stays one
      {{"a\r", "\nb"}, "a|b"},
      {{"a\r", "b"}, "a|b"},
      {{"a\r", "\r", "\n"}, "a||"},
      {{"a", "", "b\n"}, "ab|"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Marked(c.pieces), c.marked) << testing::PrintToString(c.pieces);
  }
}

// The breaks marked one byte at a time, as the rule states them.
std::string MarkedByteByByte(const std::string& text) {
  std::string marked;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      ++i;
    marked += text[i] == '\r' || text[i] == '\n' ? '|' : text[i];
  }
  return marked;
}

// The breaks are found a block of bytes at a time: each kind of break, alone or beside another,
// at every place of a text several blocks long (a CR LF split by a block's edge among them), whole
// and cut into two pieces there.
TEST(LineBreaks, BreaksAtEveryPlaceOfALongTextAreFound) {
  const std::string filler = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-";
  for (const std::string breaks : {"\r", "\n", "\r\n", "\n\r", "\r\r", "\n\n"}) {
    for (size_t at = 0; at <= filler.size(); ++at) {
      std::string text = filler + filler;
      text.insert(at, breaks);
      text.insert(text.size() - at / 2, breaks);
      const std::string expected = MarkedByteByByte(text);
      EXPECT_EQ(Marked({text}), expected) << testing::PrintToString(text);
      EXPECT_EQ(Marked({text.substr(0, at + 1), text.substr(at + 1)}), expected)
          << testing::PrintToString(text);
    }
  }
}

TEST(LineBreaks, WithCrLfBreaksMakesEveryBreakCrLfAndKeepsEveryOtherByte) {
  const struct {
    std::string text;
    std::string joined;
  } cases[] = {
      {"", ""},           {"one line", "one line"},     {"a\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"}, {"a\r\nb", "a\r\nb"},         {"a\n\rb", "a\r\n\r\nb"},
      {"a\n", "a\r\n"},   {"\r\r\n\n", "\r\n\r\n\r\n"}, {"a\0\tb"s, "a\0\tb"s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithCrLfBreaks(c.text), c.joined) << testing::PrintToString(c.text);
  }
}

} // namespace
