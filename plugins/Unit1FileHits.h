// The hits of one loaded file, for a plain phrase or a regular expression: the fast paths that
// the search runs take, and the straightforward search of the text buffer's rules that they
// must agree with hit for hit. Implemented in Unit1FileHits.cpp; tests in
// tests/plugins/FileHitsTest.cpp.
#pragma once

#include "synedit/SynEdit.h"

#include <functional>
#include <string_view>

class TRegexEngine;

// Fast: search the file's bytes where a hit cannot tell them from the joined text, find a
// literal by its rarest byte, fold A to Z without copying, let the engine use its prefilters.
// Straightforward: the joined text, lowered copies, PosFrom from one char after each hit, the
// engine without extra prefilters, and each position found by walking the lines from the first.
enum class TSearchPath { Fast, Straightforward };

// A hit: its column and line (both from 1) in the joined text, and its length.
struct TFileHit {
  TBufferCoord place;
  int length;
};

using THitHandler = std::function<void(const TFileHit& hit)>;

// Every occurrence of the phrase, overlapping ones included, in ascending order. When the case
// does not matter, A to Z match a to z and nothing else folds. True when there was a hit.
bool ForEachPlainHit(TSynEditStringList& lines, std::string_view phrase, bool caseSensitive,
                     TSearchPath path, const THitHandler& onHit);

// Every match of Exec and then ExecNext over the joined text. True when there was a hit.
bool ForEachRegexHit(TRegexEngine& engine, TSynEditStringList& lines, TSearchPath path,
                     const THitHandler& onHit);
