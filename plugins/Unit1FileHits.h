// The hits of one loaded file, for a plain phrase or a regular expression: the fast paths that
// the search runs take, and the straightforward search of the text buffer's rules that they
// must agree with hit for hit. Implemented in Unit1FileHits.cpp; tests in
// tests/plugins/FileHitsTest.cpp.
#pragma once

#include "plugins/Unit1FilePieces.h"
#include "synedit/SynEdit.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class TRegexEngine;

// Fast: search the file's bytes where a hit cannot tell them from the joined text (for a plain
// phrase without line breaks, and a pattern whose matches lie inside lines, read in pieces, with
// the breaks counted only up to a hit), find a literal by a pair of its rarest bytes with
// vectorised compares, fold A to Z without copying, let the engine use its prefilters and search
// the text where it stands.
// Straightforward: the joined text, lowered copies, PosFrom from one char after each hit, the
// engine without extra prefilters, and each position found by walking the lines from the first.
enum class TSearchPath { Fast, Straightforward };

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
// into `lines` (or, for a phrase without line breaks on the fast path, read in pieces of
// pieceSize bytes instead, with afterPiece called after each). True when there was a hit. Memory
// that runs out during the search raises EOutOfMemory, which names the file.
bool ForEachPlainHit(TSynEditStringList& lines, const std::string& fileName,
                     std::string_view phrase, bool caseSensitive, TSearchPath path,
                     const THitHandler& onHit, size_t pieceSize = kFilePieceSize,
                     const TPieceHandler& afterPiece = {});

// Every match of Exec and then ExecNext over the file's joined text, loaded into `lines` (or, on
// the fast path for a pattern whose matches lie inside lines, read in pieces of whole lines of
// about pieceSize bytes instead, with afterPiece called after each). True when there was a hit;
// memory as for ForEachPlainHit.
bool ForEachRegexHit(TRegexEngine& engine, TSynEditStringList& lines, const std::string& fileName,
                     TSearchPath path, const THitHandler& onHit, size_t pieceSize = kFilePieceSize,
                     const TPieceHandler& afterPiece = {});
