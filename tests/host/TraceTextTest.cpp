// Tests of the transcript's text escaping and line layout (host/TraceText.cpp).
#include "TraceText.h"

#include <gtest/gtest.h>

#include <string>

namespace quillbox {
namespace {

struct TEscapeCase {
  std::string Text;
  std::string Escaped;
};

TEST(EscapeTraceText, EscapesEveryByteThatWouldBreakALineOrAField) {
  const TEscapeCase cases[] = {
      {"", ""},
      {"plain text: 1 + 2 ~ {}", "plain text: 1 + 2 ~ {}"},
      // The four named escapes
      {"a\\b", "a\\\\b"},
      {"\\n", "\\\\n"},
      {"a\tb", "a\\tb"},
      {"\r\n", "\\r\\n"},
      // Other control bytes, DEL and every byte from 0x80 up, in lower-case hex
      {std::string("\0", 1), "\\x00"},
      {"\x01\x1b\x1f", "\\x01\\x1b\\x1f"},
      {"\x7f", "\\x7f"},
      {"caf\xe9", "caf\\xe9"},
      {"\x80\xff", "\\x80\\xff"},
      // The first and the last byte that stay as they are
      {" ~", " ~"},
  };
  for (const TEscapeCase& c : cases) {
    EXPECT_EQ(EscapeTraceText(c.Text), c.Escaped) << "text: " << c.Escaped;
  }
}

TEST(AppendWithControlBytesEscaped, EscapesOnlyControlBytesButTabAndDel) {
  const TEscapeCase cases[] = {
      {"", ""},
      // TAB, backslash, the printable ASCII bytes and every byte from 0x80 up stay.
      {"a\tb \\n ~", "a\tb \\n ~"},
      {"caf\xc3\xa9 \x80\xff", "caf\xc3\xa9 \x80\xff"},
      // Every other control byte and DEL, in the transcript's form.
      {std::string("\x7f"
                   "ELF\x02\x01\0",
                   7),
       "\\x7fELF\\x02\\x01\\x00"},
      {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
      {"\r\n\x08\x1f", "\\x0d\\x0a\\x08\\x1f"},
  };
  for (const TEscapeCase& c : cases) {
    std::string out = "kept:";
    AppendWithControlBytesEscaped(out, c.Text);
    EXPECT_EQ(out, "kept:" + c.Escaped) << "text: " << c.Escaped;
  }
}

// Long plain runs are passed over 8 bytes at a time: every byte value, at every place in a run
// longer than that, is escaped exactly as on its own.
TEST(AppendWithControlBytesEscaped, FindsAControlByteAnywhereInALongRun) {
  const std::string plain = "abcdefghijklmnopqrs\x80~ ";
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    std::string single;
    AppendWithControlBytesEscaped(single, std::string_view(&c, 1));
    for (size_t at = 0; at <= plain.size(); ++at) {
      std::string text = plain;
      text.insert(at, 1, c);
      std::string out;
      AppendWithControlBytesEscaped(out, text);
      EXPECT_EQ(out, plain.substr(0, at) + single + plain.substr(at)) << byte << " at " << at;
    }
  }
}

TEST(TraceLine, JoinsTheEventAndItsFieldsWithTabs) {
  EXPECT_EQ(TraceLine("qbClearSearchResults"), "qbClearSearchResults\n");
  EXPECT_EQ(TraceLine("qbAddSearchResult",
                      {TextField("a\tb.txt"), TextField(""), NumberField(-1), NumberField(0)}),
            "qbAddSearchResult\ta\\tb.txt\t\t-1\t0\n");
}

} // namespace
} // namespace quillbox
