// Where a hit lies in the text of its file as a viewer shows it: the file's bytes with every line
// break made CR LF (the plug-in counts columns in that text, and lines from 0), and the span of
// the hit in it. Entry points: ViewerText, SelectionOfResult. Covered by
// tests/host/ResultTextsTest.cpp.
#include "ResultSelection.h"

#include "toolkit/LineBreaks.h"

#include <algorithm>

namespace quillbox {

std::string ViewerText(std::string_view fileBytes) {
  std::string text = WithCrLfBreaks(fileBytes);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

namespace {

// Where line `line` (from 0) begins: after the line-th CR LF, each of which ends one line.
size_t LineStart(std::string_view text, int32_t line) {
  size_t at = 0;
  for (int32_t passed = 0; passed < line; ++passed) {
    const size_t lineBreak = text.find("\r\n", at);
    if (lineBreak == std::string_view::npos) {
      return text.size();
    }
    at = lineBreak + 2;
  }
  return at;
}

} // namespace

TTextSpan SelectionOfResult(std::string_view text, const TSearchResult& result) {
  const size_t lineStart = LineStart(text, std::max<int32_t>(result.Line, 0));
  const size_t start = std::min(
      text.size(), lineStart + static_cast<size_t>(std::max<int32_t>(result.Column, 1)) - 1);
  const size_t end =
      std::min(text.size(), start + static_cast<size_t>(std::max<int32_t>(result.Length, 0)));
  return {start, end};
}

} // namespace quillbox
