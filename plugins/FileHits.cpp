// The hits of one file: each search a piece source and a match finder (a phrase's, the
// engine's) for the one search loop.
// Entry points: ForEachPlainHit, ForEachRegexHit. Tests: tests/plugins/FileHitsTest.cpp.
#include "plugins/FileHits.h"

#include "plugins/ByteScan/PhraseFinder.h"
#include "plugins/FilePieces.h"
#include "plugins/PieceSources.h"
#include "plugins/SearchLoop.h"

#include "RegexEngine.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

namespace {

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != text.npos;
}

// The matches of a phrase in each piece: every occurrence wholly inside the piece, each search
// starting one char after the last hit, so that overlapping occurrences are all found.
class TPhraseMatches {
public:
  TPhraseMatches(std::string_view phrase, bool caseSensitive)
      : finder(phrase, !caseSensitive), length(static_cast<int>(phrase.size())) {}

  template <typename Source>
  void EnterPiece(const Source& source) {
    piece = source.Piece();
    start = source.Start();
    from = 0;
  }
  bool Next(TPieceMatch& match) {
    const size_t at = finder.Find(piece, from);
    if (at == byte_scan::kNone)
      return false;
    match = {start + at, length};
    from = at + 1;
    return true;
  }
  bool SubjectEnded() const { return false; }

private:
  const byte_scan::TPhraseFinder finder;
  const int length;
  std::string_view piece;
  size_t start = 0;
  size_t from = 0;
};

// The engine's matches, by ExecPos and then ExecNext, in each piece as a subject view. The first
// piece starts the subject, every later one starts after a line break. A NUL in a piece ends the
// subject there. A piece cut inside a line hands on the matches that start before its last
// lineOverlap - 1 places, and the next piece searches on from there, or from the end of the last
// match, with the char before that place as its context.
class TRegexMatches {
public:
  TRegexMatches(TRegexEngine& engine, size_t lineOverlap)
      : engine(engine), lineOverlap(lineOverlap) {}

  template <typename Source>
  void EnterPiece(const Source& source) {
    const std::string_view piece = source.Piece();
    start = source.Start();
    end = source.End();
    engine.SetInputView(piece.data(), piece.size(),
                        start == 0 ? TRegexEngine::TViewStart::SubjectStart
                                   : TRegexEngine::TViewStart::AfterLineBreak);
    // Every attempt before the NUL sees the true end of the subject.
    endsSubject = static_cast<size_t>(engine.InputLength()) < piece.size();
    cut = source.CutInLine() && !endsSubject;
    handOnBefore = cut ? piece.size() - (lineOverlap - 1) : SIZE_MAX;
    searchedTo = std::max(searchedTo, start);
    first = true;
  }
  bool Next(TPieceMatch& match) {
    const bool found =
        first ? engine.ExecPos(static_cast<int>(searchedTo - start) + 1) : engine.ExecNext();
    first = false;
    const size_t index = found ? static_cast<size_t>(engine.MatchStart(0) - 1) : SIZE_MAX;
    if (index >= handOnBefore) {
      // The next piece searches on from the first place not handed on here.
      searchedTo = cut ? std::max(searchedTo, start + handOnBefore) : end;
      return false;
    }
    match = {start + index, engine.MatchLen(0)};
    searchedTo = match.place + static_cast<size_t>(match.length);
    return true;
  }
  bool SubjectEnded() const { return endsSubject; }

private:
  TRegexEngine& engine;
  const size_t lineOverlap;
  size_t start = 0; // the file places of the piece
  size_t end = 0;
  bool endsSubject = false;
  bool cut = false;
  size_t handOnBefore = 0; // the first place of the piece whose matches the next piece gives
  size_t searchedTo = 0;   // the file place where the search goes on
  bool first = true;
};

// The engine's matches in the joined text as it is read (TJoinedPieceSource), for a program that
// can search a view that more text follows. Each piece is searched from where the last one left
// off, or from after the last match (one char on after an empty one, as ExecNext goes on), up
// to where the engine can decide without the text still to come; the source keeps the lines from
// two chars before that place, the context of an attempt there. A piece whose new text is short
// against the stretch left undecided last is passed over until the text has grown to twice that
// stretch, so that each char is searched again only a bounded number of times.
class TJoinedRegexMatches {
public:
  TJoinedRegexMatches(TRegexEngine& engine, TJoinedPieceSource& source)
      : engine(engine), source(source) {}

  void EnterPiece(const TJoinedPieceSource& current) {
    const std::string_view text = current.Piece();
    start = current.Start();
    waiting = !current.AtEnd() && current.End() - searchFrom < 2 * undecidedStretch;
    if (waiting)
      return;
    engine.SetInputView(text.data(), text.size(),
                        start == 0 ? TRegexEngine::TViewStart::SubjectStart
                                   : TRegexEngine::TViewStart::AfterLineBreak,
                        current.AtEnd() ? TRegexEngine::TViewEnd::SubjectEnd
                                        : TRegexEngine::TViewEnd::MoreFollows);
    endsSubject = current.AtEnd() || static_cast<size_t>(engine.InputLength()) < text.size();
    end = current.End();
    first = true;
  }
  bool Next(TPieceMatch& match) {
    if (waiting)
      return false;
    const bool found =
        first ? engine.ExecPos(static_cast<int>(searchFrom - start) + 1) : engine.ExecNext();
    first = false;
    if (!found) {
      if (!endsSubject) {
        searchFrom = start + static_cast<size_t>(engine.UndecidedFrom() - 1);
        undecidedStretch = end - searchFrom;
      }
      source.KeepFrom(searchFrom >= 2 ? searchFrom - 2 : 0);
      return false;
    }
    match = {start + static_cast<size_t>(engine.MatchStart(0) - 1), engine.MatchLen(0)};
    searchFrom = match.place + static_cast<size_t>(match.length) + (match.length == 0 ? 1 : 0);
    undecidedStretch = 0;
    return true;
  }
  bool SubjectEnded() const { return endsSubject && !waiting; }

private:
  TRegexEngine& engine;
  TJoinedPieceSource& source;
  size_t start = 0; // the places of the piece
  size_t end = 0;
  bool endsSubject = false;
  bool waiting = false;
  bool first = true;
  size_t searchFrom = 0; // the place where the search goes on
  size_t undecidedStretch = 0;
};

// A hit of a phrase without line breaks lies inside one line, where the file's bytes and the
// joined text hold the same chars at the same columns: the file is read in pieces and searched
// as it stands, and a hit's line is found from the file's places. A phrase with a line break is
// searched in the joined text.
bool ForEachPlainHitFast(TSynEditStringList& lines, const std::string& fileName,
                         std::string_view phrase, bool caseSensitive, const THitHandler& onHit,
                         size_t pieceSize, const TPieceHandler& afterPiece) {
  if (HasLineBreak(phrase)) {
    TBufferTextSource text(lines, fileName);
    TPhraseMatches matches(phrase, caseSensitive);
    return ForEachHitOfPieces(text, matches, fileName, onHit, afterPiece);
  }
  // The file is opened also for the empty phrase, which has no hits, so that one that cannot be
  // opened raises its error on either path.
  TFilePieceSource pieces(fileName, pieceSize, phrase.empty() ? 0 : phrase.size() - 1);
  if (phrase.empty())
    return false;
  TPhraseMatches matches(phrase, caseSensitive);
  return ForEachHitOfPieces(pieces, matches, fileName, onHit, afterPiece);
}

// The joined text in the text buffer, searched where it stands.
bool ForEachRegexHitInText(TRegexEngine& engine, TSynEditStringList& lines,
                           const std::string& fileName, const THitHandler& onHit,
                           const TPieceHandler& afterPiece) {
  TBufferTextSource text(lines, fileName);
  TRegexMatches matches(engine, 0);
  return ForEachHitOfPieces(text, matches, fileName, onHit, afterPiece);
}

// The engine's plan for its pattern, which it makes once per compile: whether every match lies
// inside one line, independent of the breaks around it, and how far an attempt reads. A pattern
// that does not compile has none here: the search of the text buffer's path then raises the same
// error again, after the file's own errors, in the order of a search that compiles at its first
// Exec.
const regex_plan::TSearchPlan* PlanOf(TRegexEngine& engine) {
  try {
    return &engine.SearchPlan();
  } catch (const ERegexEngine& error) {
    if (error.Code >= kFirstNonCompileErrorCode)
      throw;
    return nullptr;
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
size_t LineOverlapOf(const regex_plan::TSearchPlan& plan) {
  const int32_t bound = plan.maxMatchLength;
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
// pieces that overlap by the chars an attempt needs around it (TRegexMatches).
bool ForEachRegexHitFast(TRegexEngine& engine, TSynEditStringList& lines,
                         const std::string& fileName, const THitHandler& onHit, size_t pieceSize,
                         const TPieceHandler& afterPiece) {
  engine.SetExtraPrefilters(true);
  const regex_plan::TSearchPlan* plan = PlanOf(engine);
  if (!plan)
    return ForEachRegexHitInText(engine, lines, fileName, onHit, afterPiece);
  if (!plan->matchesWithinLines) {
    if (!engine.SearchesUnendedViews())
      return ForEachRegexHitInText(engine, lines, fileName, onHit, afterPiece);
    TJoinedPieceSource joined(fileName, pieceSize);
    TJoinedRegexMatches matches(engine, joined);
    return ForEachHitOfPieces(joined, matches, fileName, onHit, afterPiece);
  }
  const size_t lineOverlap = LineOverlapOf(*plan);
  TFilePieceSource pieces(fileName, pieceSize, TFilePieces::TWholeLines{lineOverlap});
  TRegexMatches matches(engine, lineOverlap);
  return ForEachHitOfPieces(pieces, matches, fileName, onHit, afterPiece);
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
                     std::string_view phrase, bool caseSensitive, const THitHandler& onHit,
                     size_t pieceSize, const TPieceHandler& afterPiece) {
  return NamingTheFileWhenMemoryRunsOut(fileName, [&] {
    return ForEachPlainHitFast(lines, fileName, phrase, caseSensitive, onHit, pieceSize,
                               afterPiece);
  });
}

bool ForEachRegexHit(TRegexEngine& engine, TSynEditStringList& lines, const std::string& fileName,
                     const THitHandler& onHit, size_t pieceSize, const TPieceHandler& afterPiece) {
  return NamingTheFileWhenMemoryRunsOut(fileName, [&] {
    return ForEachRegexHitFast(engine, lines, fileName, onHit, pieceSize, afterPiece);
  });
}
