// The one loop of a file's search: pieces of the file come in from a piece source, a match
// finder gives the matches of each piece, each match is placed on its line and handed on as a
// hit. Entry points: ForEachHitOfPieces, PlaceHit. Tests: tests/plugins/FileHitsTest.cpp.
#pragma once

#include "plugins/FileHits.h"
#include "system/OsServices.h"

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

// A match that a finder gives: its place (in the places of the piece source, counted from 0)
// and its length.
struct TPieceMatch {
  size_t place;
  int length;
};

// The line that holds a place, as the piece source finds it: its index from 0, the place where
// it starts and its whole text (empty when fitsInt is false). fitsInt says whether the line's
// number from 1 and every column in it fit an int, the host's values.
struct TLineOfPlace {
  size_t index;
  size_t start;
  std::string_view text;
  bool textEndsWithNul;
  bool fitsInt;
};

// The hit at `place` on its line. A file may be larger than an int can count, but the hit's line
// and column go to the host as ints.
inline TFileHit PlaceHit(const TLineOfPlace& line, size_t place, int length,
                         const std::string& fileName) {
  if (!line.fitsInt)
    throw EFileTooLarge(fileName);
  const TBufferCoord coord{static_cast<int>(place - line.start) + 1,
                           static_cast<int>(line.index) + 1};
  return {coord, length, line.text, line.textEndsWithNul};
}

// The pieces of one file, each a text searched where it stands. Next reads the next piece (false
// when there is none); Start is the place of the piece's first char and End the place after its
// last; CutInLine says whether the piece ends inside a line that the next piece goes on with.
// LineOf finds the line of a place of the current piece, for places that only move forward;
// LeavePiece is called before the next piece is read. kTurnAfterPiece says whether the caller
// has a turn after each piece.
template <typename Source>
concept CPieceSource = requires(Source source, const Source& current, size_t place) {
  { source.Next() } -> std::same_as<bool>;
  { current.Piece() } -> std::convertible_to<std::string_view>;
  { current.Start() } -> std::same_as<size_t>;
  { current.End() } -> std::same_as<size_t>;
  { current.CutInLine() } -> std::same_as<bool>;
  { source.LineOf(place) } -> std::same_as<TLineOfPlace>;
  source.LeavePiece();
  { Source::kTurnAfterPiece } -> std::convertible_to<bool>;
};

// The matches of a phrase or a pattern in the pieces of a source. EnterPiece starts on the
// source's current piece; Next then gives its matches in ascending order of their places, one a
// call, and false after the last. SubjectEnded says, once the piece's matches are given, whether
// the subject ended in it, so that no later piece can hold a match.
template <typename Finder, typename Source>
concept CMatchFinder = requires(Finder finder, const Source& source, TPieceMatch& match) {
  finder.EnterPiece(source);
  { finder.Next(match) } -> std::same_as<bool>;
  { finder.SubjectEnded() } -> std::same_as<bool>;
};

// Hands on every match that the finder gives in the source's pieces, in order, each placed on its
// line, and gives the caller its turn after each piece where the source has one (afterPiece may
// raise to end the search). True when there was a hit.
template <CPieceSource Source, CMatchFinder<Source> Finder>
bool ForEachHitOfPieces(Source& source, Finder& finder, const std::string& fileName,
                        const THitHandler& onHit, const TPieceHandler& afterPiece) {
  bool anyHit = false;
  bool subjectGoesOn = true;
  while (subjectGoesOn && source.Next()) {
    finder.EnterPiece(source);
    for (TPieceMatch match; finder.Next(match);) {
      onHit(PlaceHit(source.LineOf(match.place), match.place, match.length, fileName));
      anyHit = true;
    }
    subjectGoesOn = !finder.SubjectEnded();
    if (subjectGoesOn)
      source.LeavePiece();
    if (Source::kTurnAfterPiece && afterPiece)
      afterPiece();
  }
  return anyHit;
}
