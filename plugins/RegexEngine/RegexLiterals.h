// The literals of a compiled program: the sets of literals that begin every match, that every
// match holds and that end every match, seen through groups, alternations, counted repeats,
// options and case folding. Entry point: ExtractLiterals, a function of the program and the fold
// table it was compiled with. Tests: tests/plugins/RegexEngine/RegexLiteralsTest.cpp.
#pragma once

#include "LiteralSetScan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace regex_literals {

// One literal of a set. A literal that folds is compared through the fold table: a subject char
// S matches its char L when S == L or S == swappedCase[L]; it folds only when one of its chars
// has another case. An exact literal is a whole match (of the part it was taken from); an
// inexact one is only the start (of a prefix set), the end (of a suffix set) or a piece.
struct TLiteral {
  std::string text;
  bool folds = false;
  bool exact = false;

  bool operator==(const TLiteral&) const = default;
};

// A set of literals one of which stands at its place in every match. Unknown when no such set
// is known (a part that can begin with any char, or a set past the bounds below): then every
// place can be one.
struct TLiteralSet {
  bool known = false;
  std::vector<TLiteral> literals;

  size_t ShortestLength() const;
  bool operator==(const TLiteralSet&) const = default;
};

// A known set holds at most this many literals of at most this many bytes together; one made by
// joining two sets (each literal of one followed by each of the other), at most kMaxJoinLiterals
// of kMaxJoinBytes.
constexpr size_t kMaxSetLiterals = 4096;
constexpr size_t kMaxSetBytes = 64 * 1024;
constexpr size_t kMaxJoinLiterals = 256;
constexpr size_t kMaxJoinBytes = 4096;
// A literal longer than this is cut to its first (in a prefix set: to its last, in a suffix set)
// kMaxLiteralBytes, as rare as any text needs to be.
constexpr size_t kMaxLiteralBytes = 256;
// The literal bytes that the whole walk may look at in its joins and unions; past them every set
// of the program is unknown, so a long pattern costs a bounded time.
constexpr size_t kMaxWalkWork = size_t{1} << 24;
// A class of up to this many chars is a set of one-char literals; a larger one is any char.
constexpr int kMaxClassLiterals = 10;

struct TLiteralFacts {
  TLiteralSet prefix; // every match begins with one of them
  TLiteralSet inner;  // every match holds one of them: the rarest such set found
  TLiteralSet suffix; // every match ends with one of them
  // The byte offset of the node of the sole top-level chain where each match holds its literal of
  // the inner set, at the start of that node's match; -1 when the inner set lies elsewhere.
  int32_t innerNode = -1;
  // The fewest chars that every match takes before its literal of the inner set begins.
  int32_t innerLead = 0;
};

// The sets of the program (RegexProgram.h), a program compiled with the fold table swappedCase
// (256 chars); every set unknown when the program is corrupt.
TLiteralFacts ExtractLiterals(std::string_view program, const char* swappedCase);

// How many places of a text one of the set's literals is expected at, by the byte ranking of
// ByteRarity.h: lower is rarer. An unknown set, or one with an empty literal, stands everywhere.
double ExpectedFrequency(const TLiteralSet& set, const char* swappedCase);

// The set's literals as the needles of a set scan (LiteralSetScan.h).
std::vector<byte_scan::TNeedle> NeedlesOf(const TLiteralSet& set);

} // namespace regex_literals
