// Finding the line breaks of a text from left to right (TLineBreakScanner): the next CR or LF at
// or after a place. With SSE2 the places of both in a block of 32 bytes are found at once and kept
// as a mask, so a short line costs a few mask operations; elsewhere the next CR and the next LF
// are each found with memchr and kept until passed. Either way every byte is looked at once.
// Used by TLineSplitter (LineBreaks.h). Tests: tests/toolkit/LineBreaksTest.cpp
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <bit>
#include <emmintrin.h>
#endif

class TLineBreakScanner {
public:
  explicit TLineBreakScanner(std::string_view text) : text(text) {}
  // The place of the first CR or LF at or after `from`, or the text's size when there is none.
  // `from` may only grow from call to call.
  size_t Next(size_t from) {
#if defined(__SSE2__)
    while (from < text.size()) {
      const size_t block = from - from % kBlock;
      if (block != maskBlock) {
        maskBlock = block;
        mask = BreakMask(text.data() + block, std::min(kBlock, text.size() - block));
      }
      const uint32_t ahead = mask & (~uint32_t{0} << (from - block));
      if (ahead != 0)
        return block + static_cast<size_t>(std::countr_zero(ahead));
      from = block + kBlock;
    }
    return text.size();
#else
    return std::min(NextOf(nextCr, '\r', from), NextOf(nextLf, '\n', from));
#endif
  }

private:
  std::string_view text;
#if defined(__SSE2__)
  static constexpr size_t kBlock = 32;
  size_t maskBlock = static_cast<size_t>(-1); // the block that mask is of
  uint32_t mask = 0;

  // Bit i is set when bytes[i] is a CR or an LF, for i below count (at most kBlock); reads only
  // those bytes.
  static uint32_t BreakMask(const char* bytes, size_t count) {
    if (count < kBlock) {
      uint32_t partial = 0;
      for (size_t i = 0; i < count; ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n')
          partial |= uint32_t{1} << i;
      return partial;
    }
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
    const auto lowBits = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(low, cr), _mm_cmpeq_epi8(low, lf))));
    const auto highBits = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(high, cr), _mm_cmpeq_epi8(high, lf))));
    return lowBits | (highBits << 16);
  }
#else
  static constexpr size_t kUnknown = static_cast<size_t>(-1);
  size_t nextCr = kUnknown;
  size_t nextLf = kUnknown;

  size_t NextOf(size_t& cached, char c, size_t from) {
    if (cached == kUnknown || (cached < from && cached < text.size())) {
      const void* hit =
          from < text.size() ? std::memchr(text.data() + from, c, text.size() - from) : nullptr;
      cached = hit == nullptr ? text.size()
                              : static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    }
    return cached;
  }
#endif
};
