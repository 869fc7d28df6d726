// Finding the line breaks of a text from left to right (TLineBreakScanner): the next CR or LF at
// or after a place. The next CR and the next LF are each found with memchr and kept until passed,
// so every byte is looked at once however the two kinds of break alternate (a block-of-bytes mask
// was measured no faster on whole-folder loads). Used by TLineSplitter (LineBreaks.h).
// Tests: tests/toolkit/LineBreaksTest.cpp
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

class TLineBreakScanner {
public:
  explicit TLineBreakScanner(std::string_view text) : text(text) {}
  // The place of the first CR or LF at or after `from`, or the text's size when there is none.
  // `from` may only grow from call to call.
  size_t Next(size_t from) {
    return std::min(NextOf(nextCr, '\r', from), NextOf(nextLf, '\n', from));
  }

private:
  std::string_view text;
  static constexpr size_t kUnknown = static_cast<size_t>(-1);
  size_t nextCr = kUnknown;
  size_t nextLf = kUnknown;

  size_t NextOf(size_t& cached, char c, size_t from) {
    if (cached == kUnknown || (cached < from && cached < text.size())) {
      const void* hit =
          from < text.size() ? std::memchr(text.data() + from, c, text.size() - from) : nullptr;
      cached = hit == nullptr ? text.size()
                              : static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    }
    return cached;
  }
};
