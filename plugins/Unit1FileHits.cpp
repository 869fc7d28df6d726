// The hits of one loaded file: the fast paths and the straightforward search they agree with.
// Entry points: ForEachPlainHit, ForEachRegexHit. Tests: tests/plugins/FileHitsTest.cpp.
#include "plugins/Unit1FileHits.h"

#include "plugins/ByteScan/PhraseFinder.h"
#include "plugins/QuillboxFindUtils.h"
#include "plugins/Unit1FilePieces.h"

#include "RegexEngine.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

namespace {

char LowerAsciiLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Maps A to Z to a to z and keeps every other byte, so lengths and positions stay.
std::string LowerAsciiLetters(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    c = LowerAsciiLetter(c);
  return lowered;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != text.npos;
}

// The text buffer's index-to-position rule as it stands: walk the lines from the first.
TBufferCoord WalkToPosition(const TSynEditStringList& lines, int index) {
  int before = 0;
  for (int n = 0; n < lines.Count(); ++n) {
    const auto length = static_cast<int>(lines.Strings(n).size());
    if (before + length + 2 > index)
      return TBufferCoord{index - before + 1, n + 1};
    before += length + 2;
  }
  return TBufferCoord{1, lines.Count() + 1};
}

// The whole text as the rule states it: the lines joined with CR LF between them.
std::string JoinLines(const TSynEditStringList& lines) {
  std::string text;
  for (int n = 0; n < lines.Count(); ++n) {
    if (n > 0)
      text += "\r\n";
    text += lines.Strings(n);
  }
  return text;
}

TFileHit HitInLines(const TSynEditStringList& lines, TBufferCoord place, int length) {
  return {place, length, lines.Strings(place.Line - 1)};
}

// The hit at a file place of the current piece, its line found by fileLines. A file may be
// larger than an int can count, but the hit's line and column go to the host as ints.
TFileHit HitAtPlace(TFileLines& fileLines, size_t place, int length, const std::string& fileName) {
  fileLines.MoveTo(place);
  if (!fileLines.LineFitsInt())
    throw std::length_error("File too large to search: " + fileName);
  const TBufferCoord coord{static_cast<int>(place - fileLines.LineStart()) + 1,
                           static_cast<int>(fileLines.Line()) + 1};
  const std::string_view lineText = fileLines.LineText();
  return {coord, length, lineText, fileLines.LineTextEndsWithNul()};
}

void AfterPiece(const TPieceHandler& afterPiece) {
  if (afterPiece)
    afterPiece();
}

struct TMatchesSeen {
  bool anyHit = false;
  size_t end = 0; // the index in the subject after the last match handed on
};

// Hands on every match of ExecPos(from + 1) and then ExecNext that starts before index `before`,
// each as the hit that hitAt makes of its index in the subject (from 0) and its length.
template <typename HitAt>
TMatchesSeen ForEachMatchBefore(TRegexEngine& engine, size_t from, size_t before,
                                const THitHandler& onHit, HitAt hitAt) {
  TMatchesSeen seen{false, from};
  for (bool found = engine.ExecPos(static_cast<int>(from) + 1); found; found = engine.ExecNext()) {
    const auto index = static_cast<size_t>(engine.MatchStart(0) - 1);
    if (index >= before)
      break;
    const auto length = static_cast<int>(engine.MatchText(0).size());
    onHit(hitAt(index, length));
    seen = {true, index + static_cast<size_t>(length)};
  }
  return seen;
}

// Hands on every match of Exec and then ExecNext. True when there was one.
template <typename HitAt>
bool ForEachMatch(TRegexEngine& engine, const THitHandler& onHit, HitAt hitAt) {
  return ForEachMatchBefore(engine, 0, SIZE_MAX, onHit, hitAt).anyHit;
}

bool ForEachPlainHitStraightforward(TSynEditStringList& lines, const std::string& fileName,
                                    std::string phrase, bool caseSensitive,
                                    const THitHandler& onHit) {
  lines.LoadFromFile(fileName);
  std::string text = JoinLines(lines);
  if (!caseSensitive) {
    text = LowerAsciiLetters(text);
    phrase = LowerAsciiLetters(phrase);
  }
  bool anyHit = false;
  for (int p = PosFrom(phrase, text, 1); p != 0; p = PosFrom(phrase, text, p + 1)) {
    onHit(HitInLines(lines, WalkToPosition(lines, p - 1), static_cast<int>(phrase.size())));
    anyHit = true;
  }
  return anyHit;
}

// A hit of a phrase without line breaks lies inside one line, where the file's bytes and the
// joined text hold the same chars at the same columns: the file is read in pieces and searched
// as it stands, and a hit's line is found from the file's places. A phrase with a line break is
// searched in the joined text.
bool ForEachPlainHitFast(TSynEditStringList& lines, const std::string& fileName,
                         std::string_view phrase, bool caseSensitive, const THitHandler& onHit,
                         size_t pieceSize, const TPieceHandler& afterPiece) {
  const auto length = static_cast<int>(phrase.size());
  bool anyHit = false;
  if (HasLineBreak(phrase)) {
    lines.LoadFromFile(fileName);
    const fast_scan::TPhraseFinder finder(phrase, !caseSensitive);
    const std::string& text = lines.Text();
    // Each search starts one char after the last hit, so overlapping occurrences are all found.
    for (size_t at = finder.Find(text, 0); at != fast_scan::kNone; at = finder.Find(text, at + 1)) {
      onHit(HitInLines(lines, lines.CharIndexToRowCol(static_cast<int>(at)), length));
      anyHit = true;
    }
    return anyHit;
  }
  // The file is opened also for the empty phrase, which has no hits, so that one that cannot be
  // opened raises its error on either path.
  TFilePieces pieces(fileName, pieceSize, phrase.empty() ? 0 : phrase.size() - 1);
  if (phrase.empty())
    return false;
  const fast_scan::TPhraseFinder finder(phrase, !caseSensitive);
  TFileLines fileLines(pieces);
  while (pieces.Next()) {
    const std::string_view piece = pieces.Piece();
    for (size_t at = finder.Find(piece, 0); at != fast_scan::kNone;
         at = finder.Find(piece, at + 1)) {
      onHit(HitAtPlace(fileLines, pieces.Start() + at, length, fileName));
      anyHit = true;
    }
    fileLines.LeavePiece();
    AfterPiece(afterPiece);
  }
  return anyHit;
}
// Every match holds the literal that the engine's search plan requires, so a subject without it
// has no hit and need not be searched. (The engine knows its plan once it has compiled, at the
// first file's search.)
// A literal that the engine compares through its SwapCase is looked for by the engine itself, with
// the same case swap.
bool LacksRequiredLiteral(const TRegexEngine& engine, std::string_view subject) {
  const regex_plan::TSearchPlan plan = engine.CompiledSearchPlan();
  if (plan.requiredLiteral.empty())
    return false;
  if (plan.requiredLiteralFolds)
    return !engine.HoldsRequiredLiteral(subject);
  return fast_scan::TPhraseFinder(plan.requiredLiteral, false).Find(subject, 0) == fast_scan::kNone;
}

bool ForEachRegexHitStraightforward(TRegexEngine& engine, TSynEditStringList& lines,
                                    const std::string& fileName, const THitHandler& onHit) {
  lines.LoadFromFile(fileName);
  engine.SetExtraPrefilters(false);
  engine.SetInputString(JoinLines(lines));
  return ForEachMatch(engine, onHit, [&](size_t index, int length) {
    return HitInLines(lines, WalkToPosition(lines, static_cast<int>(index)), length);
  });
}

// The joined text in the text buffer, searched where it stands.
bool ForEachRegexHitInText(TRegexEngine& engine, TSynEditStringList& lines,
                           const std::string& fileName, const THitHandler& onHit) {
  lines.LoadFromFile(fileName);
  const std::string& text = lines.Text();
  // The engine's subject ends at its first NUL, so no match lies after one: the literal is
  // looked for only up to it (a binary file has one near its start).
  if (LacksRequiredLiteral(engine, std::string_view(text).substr(0, text.find('\0'))))
    return false;
  engine.SetInputView(text.c_str(), text.size());
  return ForEachMatch(engine, onHit, [&](size_t index, int length) {
    return HitInLines(lines, lines.CharIndexToRowCol(static_cast<int>(index)), length);
  });
}

// Whether every match lies inside one line, independent of the breaks around it. A pattern that
// does not compile gives false here: the search of the text buffer's path then raises the same
// error again, after the file's own errors, in the order of a search that compiles at its first
// Exec.
bool MatchesLieWithinLines(TRegexEngine& engine) {
  try {
    return engine.MatchesLieWithinLines();
  } catch (const ERegexEngine& error) {
    if (error.Code >= kFirstNonCompileErrorCode)
      throw;
    return false;
  }
}

// A bound above this searches a long line whole: the pieces cut inside it would pass on more
// bytes than they search.
constexpr int32_t kMaxCutMatchLength = 1 << 16;

// The bytes that a piece cut inside a line passes on to the next, when an attempt at a start s
// reads no char after s + bound and none before s - 1: the piece hands on the matches that start
// before its last `bound` places, each found by an attempt that read only the piece, and the next
// piece begins with the char before the first of those places. 0 (lines are not cut) without a
// bound. The bound holds for these patterns: their line anchors take CR and LF, the paired
// separator's chars, as line breaks.
size_t LineOverlapOf(TRegexEngine& engine) {
  const int32_t bound = engine.MaxMatchLength();
  if (bound < 0 || bound > kMaxCutMatchLength)
    return 0;
  return static_cast<size_t>(bound) + 1;
}

// When every match lies inside one line and does not depend on the breaks around it, the file's
// bytes hold the same matches, with the same columns, as the joined text, and a run of whole
// lines holds the same matches as the whole file: the file is read in pieces of whole lines,
// each searched where it stands, and a hit's line is found from the file's places, as for a
// plain phrase. The subject ends at the first NUL, so the pieces after it are not searched.
// Otherwise the joined text is searched.
// When an attempt also reads a bounded number of chars, a line longer than a piece is cut into
// pieces that overlap by the chars an attempt needs around it: a cut piece hands on the matches
// that start before its last lineOverlap - 1 places, and the next piece searches on from there,
// or from the end of the last match, with the char before that place as its context.
bool ForEachRegexHitFast(TRegexEngine& engine, TSynEditStringList& lines,
                         const std::string& fileName, const THitHandler& onHit, size_t pieceSize,
                         const TPieceHandler& afterPiece) {
  engine.SetExtraPrefilters(true);
  if (!MatchesLieWithinLines(engine))
    return ForEachRegexHitInText(engine, lines, fileName, onHit);
  const size_t lineOverlap = LineOverlapOf(engine);
  TFilePieces pieces(fileName, pieceSize, TFilePieces::TWholeLines{lineOverlap});
  TFileLines fileLines(pieces);
  bool anyHit = false;
  size_t searchedTo = 0; // the file place where the search goes on
  while (pieces.Next()) {
    const std::string_view piece = pieces.Piece();
    engine.SetInputView(piece.data(), piece.size(),
                        pieces.Start() == 0 ? TRegexEngine::TViewStart::SubjectStart
                                            : TRegexEngine::TViewStart::AfterLineBreak);
    // A NUL in the piece ends the subject there, so every attempt before it sees the true end.
    const bool endsSubject = static_cast<size_t>(engine.InputLength()) < piece.size();
    const size_t searchEnd =
        pieces.CutInLine() && !endsSubject ? pieces.End() - (lineOverlap - 1) : pieces.End();
    const TMatchesSeen seen =
        ForEachMatchBefore(engine, std::max(searchedTo, pieces.Start()) - pieces.Start(),
                           searchEnd - pieces.Start(), onHit, [&](size_t index, int length) {
                             return HitAtPlace(fileLines, pieces.Start() + index, length, fileName);
                           });
    anyHit = anyHit || seen.anyHit;
    searchedTo = std::max(pieces.Start() + seen.end, searchEnd);
    AfterPiece(afterPiece);
    if (endsSubject)
      break;
    fileLines.LeavePiece();
  }
  return anyHit;
}

// Memory that runs out while a file is searched is reported with the file's name, which a bare
// std::bad_alloc lacks.
template <typename Search>
bool NamingTheFileWhenMemoryRunsOut(const std::string& fileName, Search search) {
  try {
    return search();
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(fileName);
  }
}

} // namespace

bool ForEachPlainHit(TSynEditStringList& lines, const std::string& fileName,
                     std::string_view phrase, bool caseSensitive, TSearchPath path,
                     const THitHandler& onHit, size_t pieceSize, const TPieceHandler& afterPiece) {
  return NamingTheFileWhenMemoryRunsOut(fileName, [&] {
    if (path == TSearchPath::Straightforward)
      return ForEachPlainHitStraightforward(lines, fileName, std::string(phrase), caseSensitive,
                                            onHit);
    return ForEachPlainHitFast(lines, fileName, phrase, caseSensitive, onHit, pieceSize,
                               afterPiece);
  });
}

bool ForEachRegexHit(TRegexEngine& engine, TSynEditStringList& lines, const std::string& fileName,
                     TSearchPath path, const THitHandler& onHit, size_t pieceSize,
                     const TPieceHandler& afterPiece) {
  return NamingTheFileWhenMemoryRunsOut(fileName, [&] {
    if (path == TSearchPath::Straightforward)
      return ForEachRegexHitStraightforward(engine, lines, fileName, onHit);
    return ForEachRegexHitFast(engine, lines, fileName, onHit, pieceSize, afterPiece);
  });
}
