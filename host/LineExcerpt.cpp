// The part of a hit's line that the host keeps and prints, cut around the hit.
// Entry point: LineExcerpt. Covered by tests/host/LineExcerptTest.cpp.
#include "LineExcerpt.h"

#include <algorithm>
#include <cstring>

namespace quillbox {

std::string LineExcerpt(const char* lineText, int32_t column, int32_t width) {
  if (lineText == nullptr) {
    return {};
  }
  if (width <= 0) {
    return lineText;
  }
  // The column may lie past the text (a hit on a line break, or after a NUL that ends the
  // text), so the text is measured, but never further than one char past the widest window.
  const auto kept = static_cast<size_t>(width);
  const size_t hitAt = column > 1 ? static_cast<size_t>(column) - 1 : 0;
  const size_t measured = strnlen(lineText, hitAt + kept + 1);
  const size_t lead = kept / 3;
  size_t start = hitAt > lead ? hitAt - lead : 0;
  // Near the line's end the window moves left, so that it still holds `width` chars.
  start = std::min(start, measured > kept ? measured - kept : 0);
  const size_t end = std::min(measured, start + kept);
  std::string excerpt;
  if (start > 0) {
    excerpt += kCutMark;
  }
  excerpt.append(lineText + start, end - start);
  if (end < measured) {
    excerpt += kCutMark;
  }
  return excerpt;
}

} // namespace quillbox
