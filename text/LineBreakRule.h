// The line-break rule of every text and file that File Find reads: CR, LF and CR LF each end one
// line, an LF right after a CR belonging to the same break. The toolkit's texts
// (toolkit/LineBreaks.h), the byte scans' kernels and the file pieces all follow it; header only,
// below every library that uses it. Tests: tests/toolkit/LineBreaksTest.cpp,
// tests/plugins/ByteScan/ScanKernelsTest.cpp.
#pragma once

#include <cstddef>
#include <string_view>

namespace line_break {

constexpr bool IsBreakChar(char c) {
  return c == '\r' || c == '\n';
}

// Whether `c` begins a line break when the char before it was a CR (afterCr) or not: a CR always
// does, an LF only when it is not the second half of a CR LF.
constexpr bool BeginsBreak(char c, bool afterCr) {
  return c == '\r' || (c == '\n' && !afterCr);
}

// The length of the break that begins at `at`, a break char of the text: 2 for a CR LF, else 1.
constexpr size_t BreakLength(std::string_view text, size_t at) {
  return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

} // namespace line_break
