// Text helpers of the search: the phrase escapes and the exact byte scan.
// Entry points: UnescapePhrase, PosFrom. Tests: tests/plugins/FindUtilsTest.cpp
#include "plugins/QuillboxFindUtils.h"

#include <algorithm>

// Both helpers keep no state: one rewrites escapes in a single left-to-right pass, the other
// searches by offset and reports places from 1.
std::string UnescapePhrase(std::string_view phrase) {
  std::string pattern;
  pattern.reserve(phrase.size());
  for (size_t i = 0; i < phrase.size(); ++i) {
    const char c = phrase[i];
    const char next = i + 1 < phrase.size() ? phrase[i + 1] : '\0';
    if (c == '\\' && next == '\\') {
      pattern.push_back('\\');
      // Skips the second backslash, so two backslashes and n give a backslash and n, not CR LF.
      ++i;
    } else if (c == '\\' && next == 'n') {
      pattern.append("\r\n");
      ++i;
    } else if (c == '\\' && next == 't') {
      pattern.push_back('\t');
      ++i;
    } else {
      pattern.push_back(c);
    }
  }
  return pattern;
}

int PosFrom(std::string_view phrase, std::string_view text, int start) {
  if (phrase.empty()) {
    return 0;
  }
  // Clamping before the cast keeps a start of 0 from wrapping to a huge offset.
  const size_t from = static_cast<size_t>(std::max(start, 1) - 1);
  if (from > text.size()) {
    return 0;
  }
  const size_t found = text.find(phrase, from);
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}
