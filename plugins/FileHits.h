// The hits of one file, for a plain phrase or a regular expression, as the search runs find
// them. Implemented in FileHits.cpp; tests in tests/plugins/FileHitsTest.cpp.
#pragma once

#include "plugins/FilePieces.h"
#include "synedit/SynEdit.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class TRegexEngine;

// A hit cannot tell the file's bytes from the joined text for a plain phrase without line breaks
// and for a pattern whose matches lie inside lines: the file is then read in pieces and searched
// where it stands, and the breaks are counted only up to a hit. A literal is found by a pair of
// its rarest bytes with vectorised compares, A to Z fold without a copy, and the engine uses its
// prefilters. tests/plugins/StraightforwardHits.h holds the plain search of the text buffer's
// rules that these must agree with, hit for hit.

// A hit: its column and line (both from 1) in the joined text, its length, and the text of
// its line (valid during the handler's call). When lineTextEndsWithNul, a NUL follows the line's
// text, so that it can be handed on as a C string without a copy.
struct TFileHit {
  TBufferCoord place;
  int length;
  std::string_view lineText;
  bool lineTextEndsWithNul = false;
};

using THitHandler = std::function<void(const TFileHit& hit)>;
// Called after each piece of a file read in pieces has been searched and its hits handed on, so
// that a long file gives its caller a say between pieces. It may raise to end the search.
using TPieceHandler = std::function<void()>;

// Every occurrence of the phrase in the file, overlapping ones included, in ascending order.
// When the case does not matter, A to Z match a to z and nothing else folds. The file is loaded
// into `lines` (or, for a phrase without line breaks, read in pieces of
// pieceSize bytes instead, with afterPiece called after each). True when there was a hit. Memory
// that runs out during the search raises EOutOfMemory, which names the file.
bool ForEachPlainHit(TSynEditStringList& lines, const std::string& fileName,
                     std::string_view phrase, bool caseSensitive, const THitHandler& onHit,
                     size_t pieceSize = kFilePieceSize, const TPieceHandler& afterPiece = {});

// Every match of Exec and then ExecNext over the file's joined text, loaded into `lines` (or, for
// a pattern whose matches lie inside lines, read in pieces of whole lines of about pieceSize
// bytes instead, with afterPiece called after each). True when there was a hit; memory as for
// ForEachPlainHit.
bool ForEachRegexHit(TRegexEngine& engine, TSynEditStringList& lines, const std::string& fileName,
                     const THitHandler& onHit, size_t pieceSize = kFilePieceSize,
                     const TPieceHandler& afterPiece = {});
