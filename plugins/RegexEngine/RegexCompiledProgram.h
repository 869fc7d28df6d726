// TCompiledProgram: what the compiler gives, a value that nothing changes after compiling: the
// program bytes (format in RegexProgram.h) and the char settings they were compiled under.
// Made by TRegexEngine::CompilePattern, from TCharSettings::Make; read by the matcher
// (RegexMatcher.h) and the analyses. Tests: RegexCompilerTest, RegexObjectTest.
#pragma once

#include "ByteClassScan.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A 256-bit set of chars: char c is bit (c mod 8) of byte (c div 8).
struct TRegexCharSet {
  uint8_t bits[32] = {};

  bool Has(unsigned char c) const { return (bits[c >> 3] >> (c & 7)) & 1; }
  void Add(unsigned char c) { bits[c >> 3] |= static_cast<uint8_t>(1u << (c & 7)); }
  void AddAll() {
    for (auto& b : bits)
      b = 0xFF;
  }
  void Clear() {
    for (auto& b : bits)
      b = 0;
  }

  // The set operations, a byte of bits at a time.
  TRegexCharSet& operator|=(const TRegexCharSet& other) {
    for (size_t i = 0; i < sizeof bits; ++i)
      bits[i] |= other.bits[i];
    return *this;
  }
  bool Intersects(const TRegexCharSet& other) const {
    for (size_t i = 0; i < sizeof bits; ++i)
      if ((bits[i] & other.bits[i]) != 0)
        return true;
    return false;
  }
  bool IsSubsetOf(const TRegexCharSet& other) const {
    for (size_t i = 0; i < sizeof bits; ++i)
      if ((bits[i] & ~other.bits[i]) != 0)
        return false;
    return true;
  }
  int Count() const {
    int count = 0;
    for (const uint8_t b : bits)
      count += __builtin_popcount(b);
    return count;
  }
  // Calls f(c) for every char c of the set, in ascending order.
  template <class F>
  void ForEach(F&& f) const {
    for (int c = 0; c < 256; ++c)
      if (Has(static_cast<unsigned char>(c)))
        f(static_cast<unsigned char>(c));
  }
};

using TSwapCaseFunc = char (*)(void* context, char c);

namespace regex_program {

// The engine's char settings as sets and tables, made once per compile: the matcher, the
// analyses and the prefilters of one program all read the same ones.
struct TCharSettings {
  TRegexCharSet lineBreaks; // the chars of LineBreakChars
  TRegexCharSet wordChars;  // the chars of WordCharacters
  bool pairedSeparatorSet = false;
  char pairedSeparatorFirst = 0;
  char pairedSeparatorSecond = 0;
  // SwapCase of every char: every case-insensitive comparison asks SwapCase through one look-up.
  char swappedCase[256] = {};
  // The chars a line separator can begin with (NUL, the line breaks, the paired separator's
  // first), for the vector scan of a repeat of "any char but a separator"; unset when they take
  // more tests than a byte class holds.
  bool separatorStartsKnown = false;
  byte_scan::TStartFilter separatorStarts;

  // The settings as the engine's properties give them; pairedSeparator is empty or two chars.
  static TCharSettings Make(std::string_view lineBreakChars, std::string_view wordCharacters,
                            std::string_view pairedSeparator, TSwapCaseFunc swapCase,
                            void* swapCaseContext);

  char SwapCase(char c) const { return swappedCase[static_cast<unsigned char>(c)]; }
};

struct TCompiledProgram {
  TCharSettings chars;
  uint32_t modifiers = 0; // the modifier flags the pattern was compiled with
  int32_t groupCount = 1; // group 0 and the capturing groups: opOpen + n has n < groupCount
  std::unique_ptr<char[]> bytes;
  int32_t size = 0;

  const char* Bytes() const { return bytes.get(); }
  // The first node, the opAlternative of the first top-level alternative.
  const char* FirstNode() const { return bytes.get() + 1; }
  std::string_view Text() const { return {bytes.get(), static_cast<size_t>(size)}; }
};

} // namespace regex_program
