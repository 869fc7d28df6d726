// The plain search that the plug-in's per-file search is tested against: the text buffer's rules
// as they read, with none of the shortcuts. Implemented in StraightforwardHits.cpp; used by
// tests/plugins/FileHitsTest.cpp.
#pragma once

#include "plugins/FileHits.h"

#include <string>

class TRegexEngine;

// The file loaded into `lines` and joined with CR LF; for a phrase, lowered copies of both when
// the case does not matter, and PosFrom from one char after each hit; each hit's place found by
// walking the lines from the first. True when there was a hit.
bool ForEachPlainHitStraightforward(TSynEditStringList& lines, const std::string& fileName,
                                    std::string phrase, bool caseSensitive,
                                    const THitHandler& onHit);

// The same text searched by Exec and then ExecNext, with the engine's extra prefilters off.
bool ForEachRegexHitStraightforward(TRegexEngine& engine, TSynEditStringList& lines,
                                    const std::string& fileName, const THitHandler& onHit);
