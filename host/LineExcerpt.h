// The part of a hit's line that the host keeps and prints: at most a given number of chars
// around the hit, with "[...]" where the line was cut, so that a hit on a very long line costs
// no more than one on a short one. Entry points: TLineExcerpter, LineExcerpt. Covered by
// tests/host/LineExcerptTest.cpp.
#pragma once

#include "FileLineReader.h"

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
// before it where the line begins or ends. A cut side gets kCutMark; a cut inside a UTF-8 char
// moves to its edge (up to three chars fewer are kept). A width of 0 keeps the whole line. Only
// the chars up to the end of what is kept (and one more) are read.
std::string LineExcerpt(const char* lineText, int32_t column, int32_t width);

// LineExcerpt for the hits of a run, in the order they come. The plug-in hands every hit on one
// line the same text, and the hits of one line in ascending columns, so a text at the same place
// for the same line of the same file, at a later column, is taken to be the one seen before: the
// part of it already measured is not read again, and all the hits on a line read it at most
// once. An earlier column starts anew: a file listed twice is searched again, and may have
// changed meanwhile.
//
// A hit that lies past the end of its text (after a NUL, at which the C string ends) takes its
// line from the file itself (TFileLineReader), NULs included; a file that cannot be read for it
// keeps the text as it was handed over.
class TLineExcerpter {
public:
  explicit TLineExcerpter(int32_t width) : width(width) {}

  std::string Excerpt(const char* fileName, int32_t line, const char* lineText, int32_t column);

private:
  // How many of the text's first `upTo` chars come before its end.
  size_t Measure(const char* fileName, int32_t line, const char* lineText, int32_t column,
                 size_t upTo);

  int32_t width;
  // The text last measured: where it was, whose line it was, and how much of it is known.
  const char* lastText = nullptr;
  std::string lastFile;
  int32_t lastLine = -1;
  int32_t lastColumn = 0;
  size_t known = 0;      // the first `known` chars hold no NUL
  bool endKnown = false; // the char at `known` is the NUL
  TFileLineReader fileLines;
};

} // namespace quillbox
