// The part of a file that the viewer shows for a hit, found by counting lines and read with one
// seek. Entry points: ReadFileExcerpt, PlaceExcerpt, TLineStartFinder. Covered by
// tests/host/FileExcerptTest.cpp.
#include "FileExcerpt.h"

#include "HostError.h"
#include "ScanKernels.h"
#include "text/LineBreakRule.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace quillbox {

namespace {

// The pieces in which the lines before the hit are counted.
constexpr size_t kPieceSize = 1024 * 1024;

size_t CountBreaks(std::string_view bytes, bool afterCr) {
  return byte_scan::Kernels().countLineBreaks(bytes.data(), bytes.size(), afterCr);
}

// The place of the first CR or LF at or after `from`, or the size when there is none.
size_t FindBreak(std::string_view bytes, size_t from) {
  return from + byte_scan::Kernels().findLineBreak(bytes.data() + from, bytes.size() - from);
}

} // namespace

TLineStartFinder::TLineStartFinder(int32_t line) : breaksLeft(std::max<int32_t>(line, 0)) {
  if (breaksLeft == 0) {
    start = 0;
  }
}

bool TLineStartFinder::Feed(std::string_view piece) {
  if (start || piece.empty()) {
    return start.has_value();
  }
  if (lastBreakPending) {
    start = at + (piece[0] == '\n' ? 1 : 0);
    return true;
  }
  const size_t breaks = CountBreaks(piece, afterCr);
  if (breaks < static_cast<size_t>(breaksLeft)) {
    breaksLeft -= static_cast<int32_t>(breaks);
    at += piece.size();
    afterCr = piece.back() == '\r';
    return false;
  }
  // The line begins in this piece (or right after it): its breaks one by one.
  for (size_t from = 0;;) {
    const size_t found = FindBreak(piece, from);
    const bool afterCrHere = found > 0 ? piece[found - 1] == '\r' : afterCr;
    from = found + 1;
    if (!line_break::BeginsBreak(piece[found], afterCrHere) || --breaksLeft > 0) {
      continue;
    }
    if (piece[found] == '\r' && found + 1 == piece.size()) {
      lastBreakPending = true;
      at += piece.size();
      return false;
    }
    start = at + found + line_break::BreakLength(piece, found);
    return true;
  }
}

bool TLineStartFinder::Finish() {
  if (lastBreakPending) {
    start = at;
  }
  return start.has_value();
}

namespace {

uint64_t HitStart(const THitPlace& hit) {
  return hit.LineStart + static_cast<uint64_t>(std::max<int32_t>(hit.Column, 1) - 1);
}

// A hit longer than the budget is shown up to the budget: the excerpt stays at most two
// budgets long.
uint64_t HitLengthShown(const THitPlace& hit, const TExcerptBudget& budget) {
  return std::min<uint64_t>(static_cast<uint64_t>(std::max<int32_t>(hit.Length, 0)), budget.Bytes);
}

// The bytes of a file from a place on, addressed by file places.
class TFileBytes {
public:
  TFileBytes(std::string_view bytes, uint64_t begin) : bytes(bytes), begin(begin) {}

  uint64_t End() const { return begin + bytes.size(); }
  char At(uint64_t place) const { return bytes[place - begin]; }
  std::string_view Range(uint64_t from, uint64_t to) const {
    return bytes.substr(from - begin, to - from);
  }
  size_t BreaksIn(uint64_t from, uint64_t to) const {
    return CountBreaks(Range(from, to), from > begin && At(from - 1) == '\r');
  }

  // The first line start at or after `from` (the byte before `from` is at hand, or `from` is 0),
  // or the end of the bytes.
  uint64_t NextLineStart(uint64_t from) const {
    if (from == 0 || from == End() || At(from - 1) == '\n' ||
        (At(from - 1) == '\r' && At(from) != '\n')) {
      return from;
    }
    if (At(from - 1) == '\r') {
      return from + 1; // past the LF of a CR LF
    }
    const size_t found = FindBreak(bytes, from - begin);
    return found == bytes.size() ? End() : begin + found + line_break::BreakLength(bytes, found);
  }

  // Where the last line break that begins in [from, to] begins, or none.
  std::optional<uint64_t> LastBreakStart(uint64_t from, uint64_t to) const {
    const std::string_view range = Range(from, std::min(to + 1, End()));
    const size_t found = byte_scan::Kernels().findLastLineBreak(range.data(), range.size());
    if (found == byte_scan::kNone) {
      return std::nullopt;
    }
    const uint64_t place = from + found;
    // The LF of a CR LF: the break began at its CR.
    if (At(place) == '\n' && place > begin && At(place - 1) == '\r') {
      return place - 1 >= from ? std::optional<uint64_t>(place - 1) : std::nullopt;
    }
    return place;
  }

  // The place just past the hit's `length` chars from `from`, each line break counting two.
  uint64_t PastChars(uint64_t from, uint64_t length) const {
    uint64_t place = from;
    for (uint64_t chars = 0; chars < length && place < End(); ++place) {
      if (At(place) == '\r' && place + 1 < End() && At(place + 1) == '\n') {
        ++place;
      }
      chars += line_break::IsBreakChar(At(place)) ? 2 : 1;
    }
    return place;
  }

private:
  std::string_view bytes;
  uint64_t begin;
};

} // namespace

TByteRange ExcerptReadRange(const THitPlace& hit, const TExcerptBudget& budget) {
  const uint64_t start = HitStart(hit);
  const uint64_t half = budget.Bytes / 2;
  // One byte more on each side, which says whether the excerpt's edges are line edges.
  return {start > half ? start - half - 1 : 0, start + HitLengthShown(hit, budget) + half + 1};
}

TExcerptPlace PlaceExcerpt(std::string_view bytesFrom, uint64_t bytesBegin, bool reachesFileEnd,
                           const THitPlace& hit, const TExcerptBudget& budget) {
  const TFileBytes bytes(bytesFrom, bytesBegin);
  const uint64_t half = budget.Bytes / 2;
  const uint64_t lineHalf = budget.LineBytes / 2;
  // A file that changed since the search may have become shorter.
  const uint64_t lineStart = std::min(hit.LineStart, bytes.End());
  const uint64_t start = std::min(HitStart(hit), bytes.End());
  const uint64_t hitEnd = bytes.PastChars(start, HitLengthShown(hit, budget));
  const uint64_t wantBegin = std::max(start > half ? start - half : 0, bytesBegin);
  const uint64_t wantEnd = std::min(hitEnd + half, bytes.End());

  TExcerptPlace place;
  if (start - lineStart <= lineHalf) {
    place.Begin = bytes.NextLineStart(std::min(wantBegin, lineStart));
    place.FirstLine = hit.Line - static_cast<int32_t>(bytes.BreaksIn(place.Begin, lineStart));
  } else {
    // The hit's line goes on too far before the hit: its stretch before the hit.
    place.Begin = std::max(start - lineHalf, bytesBegin);
    place.FirstLine = hit.Line;
    place.FirstColumn = static_cast<size_t>(place.Begin - lineStart);
  }
  const uint64_t lineCut = std::min(hitEnd + lineHalf, bytes.End());
  const bool toFileEnd = reachesFileEnd && wantEnd == bytes.End();
  const bool lineGoesOn = FindBreak(bytes.Range(hitEnd, lineCut), 0) == lineCut - hitEnd &&
                          lineCut < bytes.End() && !line_break::IsBreakChar(bytes.At(lineCut));
  if (lineGoesOn) {
    // The hit's line goes on too far after the hit: its stretch after the hit.
    place.End = lineCut;
    place.LastLineCut = true;
  } else if (toFileEnd) {
    place.End = wantEnd;
  } else if (const auto lastBreak = bytes.LastBreakStart(hitEnd, wantEnd)) {
    place.End = *lastBreak;
  } else {
    place.End = wantEnd;
    place.LastLineCut = true;
  }
  place.LastLine = place.FirstLine + static_cast<int32_t>(bytes.BreaksIn(place.Begin, place.End));
  place.ReachesFileEnd = reachesFileEnd && place.End == bytes.End();
  return place;
}

namespace {

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

bool SeekTo(std::FILE* file, uint64_t place) {
#ifdef _WIN32
  return _fseeki64(file, static_cast<int64_t>(place), SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(place), SEEK_SET) == 0;
#endif
}

EHostError ReadError(const std::string& fileName) {
  return EHostError("cannot read '" + fileName + "' to show the hit");
}

// The place of the line's first byte, read from the file's start.
uint64_t FindLineStart(std::FILE* file, const std::string& fileName, int32_t line) {
  TLineStartFinder finder(line);
  const auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
  while (!finder.Start()) {
    const size_t read = std::fread(piece.get(), 1, kPieceSize, file);
    if (std::ferror(file)) {
      throw ReadError(fileName);
    }
    if (read == 0) {
      if (!finder.Finish()) {
        throw EHostError("'" + fileName + "' has no line " + std::to_string(int64_t{line} + 1) +
                         " any more: it changed since the search");
      }
      break;
    }
    finder.Feed(std::string_view(piece.get(), read));
  }
  return *finder.Start();
}

} // namespace

TFileExcerpt ReadFileExcerpt(const std::string& fileName, const TSearchResult& result,
                             const TExcerptBudget& budget) {
  const TFile file(std::fopen(fileName.c_str(), "rb"));
  if (!file) {
    throw EHostError("cannot open '" + fileName + "' to show the hit");
  }
  const THitPlace hit{result.Line, FindLineStart(file.get(), fileName, result.Line), result.Column,
                      result.Length};
  const TByteRange range = ExcerptReadRange(hit, budget);
  std::string bytes(static_cast<size_t>(range.Last - range.First), '\0');
  if (!SeekTo(file.get(), range.First)) {
    throw ReadError(fileName);
  }
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  const bool reachesFileEnd = std::fgetc(file.get()) == EOF;
  if (std::ferror(file.get())) {
    throw ReadError(fileName);
  }
  const TExcerptPlace place = PlaceExcerpt(bytes, range.First, reachesFileEnd, hit, budget);
  bytes = bytes.substr(static_cast<size_t>(place.Begin - range.First),
                       static_cast<size_t>(place.End - place.Begin));
  return {place, std::move(bytes)};
}

TSearchResult ResultInExcerpt(const TSearchResult& result, const TExcerptPlace& place) {
  TSearchResult shifted = result;
  shifted.Line = result.Line - place.FirstLine;
  if (result.Line == place.FirstLine) {
    shifted.Column = std::max<int32_t>(result.Column - static_cast<int32_t>(place.FirstColumn), 1);
  }
  return shifted;
}

bool ExcerptShowsHit(const TExcerptPlace& place, const TSearchResult& result, int32_t marginLines) {
  const bool fromFileStart = place.Begin == 0;
  const bool before =
      fromFileStart ? result.Line >= 0 : result.Line - marginLines >= place.FirstLine;
  const bool after = place.ReachesFileEnd ? result.Line <= place.LastLine
                                          : result.Line + marginLines <= place.LastLine;
  return before && after;
}

std::string ExcerptCaption(const std::string& fileName, const TSearchResult& result,
                           const TExcerptPlace& place) {
  const auto lineNumber = [](int32_t line) { return std::to_string(int64_t{line} + 1); };
  std::string caption = fileName + " - line " + lineNumber(result.Line) + " (";
  if (place.Whole()) {
    // The whole file: nothing to say about the lines shown.
  } else if (place.FirstLine == place.LastLine) {
    caption += "part of line " + lineNumber(place.FirstLine) + " shown, ";
  } else {
    caption +=
        "lines " + lineNumber(place.FirstLine) + "-" + lineNumber(place.LastLine) + " shown, ";
  }
  return caption + "read-only)";
}

} // namespace quillbox
