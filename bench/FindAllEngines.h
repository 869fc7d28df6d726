// The find-all loops that the in-process benchmark compares: TRegexEngine (with and without its
// extra prefilters), the PCRE2 interpreter, PCRE2 JIT and std::regex, each behind TFindAll. Entry
// point: MakeFinder. Implemented in FindAllEngines.cpp; exercised by regex_bench's match-count
// check (no unit test).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The engines under comparison, in the order of the table's columns; EnginePlain is TRegexEngine
// with its extra prefilters switched off, which shows what they gain and that they change no count.
enum class TFinderKind { Engine, Pcre2Interpreter, Pcre2Jit, StdRegex, EnginePlain };

std::string FinderName(TFinderKind kind);

// Counts every match of one pattern in one subject, searching on from the end of each match (one
// char further after an empty match), as the plug-in's regex run walks a file.
class TFindAll {
public:
  virtual ~TFindAll() = default;
  // Counts the matches in the subject given to MakeFinder; may be called repeatedly.
  virtual size_t CountMatches() = 0;
};

// Compiles the pattern (an inline "(?m)" prefix means multi-line anchors; caseInsensitive is the
// engine's i modifier, PCRE2_CASELESS and std::regex::icase) for the subject; the subject must
// outlive the finder. Throws std::runtime_error when the engine rejects the pattern.
std::unique_ptr<TFindAll> MakeFinder(TFinderKind kind, const std::string& pattern,
                                     std::string_view subject, bool caseInsensitive = false);
