// The part of a hit's line that the host keeps and prints: at most a given number of chars
// around the hit, with "[...]" where the line was cut, so that a hit on a very long line costs
// no more than one on a short one. Entry point: LineExcerpt. Covered by
// tests/host/LineExcerptTest.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillbox {

// What stands where the line was cut, before or after the chars kept.
inline constexpr char kCutMark[] = "[...]";
// How many chars of a line are printed when the command line does not say.
inline constexpr int32_t kDefaultLineWidth = 300;

// The line text (a C string, as the plug-in hands it over) cut to at most `width` chars around
// the hit at `column` (from 1): the hit begins a third of the width into them, or fewer chars
// before it where the line begins or ends. A cut side gets kCutMark. A width of 0 keeps the
// whole line. Only the chars up to the end of what is kept (and one more) are read.
std::string LineExcerpt(const char* lineText, int32_t column, int32_t width);

} // namespace quillbox
