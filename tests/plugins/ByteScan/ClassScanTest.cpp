// The byte classes, the filtered start scans at every level this processor runs, the literal
// finder and the class runs of plugins/ByteScan/ByteClassScan.h against plain loops. Covers
// ByteClassScan.cpp and the loops of ClassScanKernels.h in ScanSse2.cpp and ScanAvx2.cpp.
#include "plugins/ByteScan/ByteClassScan.h"
#include "plugins/ByteScan/ByteRarity.h"
#include "plugins/ByteScan/ScanKernels.h"

#include "tests/plugins/ByteScan/RunnableKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using byte_scan::TScanKernels;

// The chosen scan and the scan of every level find the expected start.
void ExpectFilteredStart(const char* from, const char* to, const byte_scan::TStartFilter& filter,
                         const char* expected, const std::string& what) {
  ASSERT_EQ(byte_scan::FindFilteredStart(from, to, filter), expected) << what;
  for (const TScanKernels* kernels : RunnableKernels())
    ASSERT_EQ(kernels->findFilteredStart(from, to, filter), expected)
        << what << " " << kernels->name;
}

// A case swap with letters beyond ASCII: A to Z, and e acute with its capital.
std::array<char, 256> LatinSwap() {
  std::array<char, 256> swap = byte_scan::kAsciiSwap;
  swap[0xe9] = '\xc9';
  swap[0xc9] = '\xe9';
  return swap;
}

void SetBit(uint8_t* bits, unsigned char c) {
  bits[c >> 3] |= static_cast<uint8_t>(1u << (c & 7));
}

bool HasBit(const uint8_t* bits, unsigned char c) {
  return (bits[c >> 3] >> (c & 7)) & 1;
}

// A byte class takes exactly the bytes of its set, or is refused: sets of letters in both cases,
// ranges, single bytes, NUL and 255, and random sets.
TEST(ClassScan, AByteClassTakesExactlyItsSet) {
  std::mt19937 random(20261225);
  std::vector<std::string> sets = {
      "aA",  "abcdefABCDEF0123456789", "\x01", "\xff", std::string(1, '\0'), "@`", "_09azAZ",
      "Zz[{"};
  for (int round = 0; round < 300; ++round) {
    std::string members;
    std::uniform_int_distribution<int> pick(0, 255);
    const int count = round % 9;
    for (int i = 0; i < count; ++i) {
      const int base = pick(random);
      for (int c = base; c <= std::min(255, base + round % 5); ++c)
        members += static_cast<char>(c);
    }
    sets.push_back(members);
  }
  int made = 0;
  for (const std::string& members : sets) {
    uint8_t bits[32] = {};
    for (const char c : members)
      SetBit(bits, static_cast<unsigned char>(c));
    byte_scan::TByteClass byteClass;
    if (!byte_scan::MakeByteClass(bits, byteClass))
      continue;
    ++made;
    for (int c = 0; c < 256; ++c)
      ASSERT_EQ(byteClass.Has(static_cast<unsigned char>(c)),
                HasBit(bits, static_cast<unsigned char>(c)))
          << "char " << c << " set " << testing::PrintToString(members);
  }
  EXPECT_GT(made, 100);
}

std::string RandomBytes(std::mt19937& random, size_t length, const std::string& alphabet) {
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text;
  for (size_t i = 0; i < length; ++i)
    text += alphabet[pick(random)];
  return text;
}

// The scans agree with plain loops on random buffers, at every start and end, so that the vector
// loops (16 or 32 places) and their last places are all covered; the filter scans at every level
// that this processor runs.
TEST(ClassScan, StartScansAgreeWithPlainLoops) {
  std::mt19937 random(20261226);
  const std::string alphabet = "aAbBe0f9_xX(\n\xe9";
  const std::array<char, 256> folded = LatinSwap();
  for (int round = 0; round < 400; ++round) {
    const std::string text = RandomBytes(random, 1 + round % 150, alphabet) + '\0';
    const char* begin = text.data();
    const char* end = begin + text.size() - 1;
    std::uniform_int_distribution<size_t> pick(0, text.size() - 2);
    const size_t from = pick(random) / 2;
    // A filter of one or two classes.
    uint8_t first[32] = {};
    uint8_t second[32] = {};
    for (const char c : RandomBytes(random, 1 + round % 3, alphabet))
      SetBit(first, static_cast<unsigned char>(c));
    for (const char c : RandomBytes(random, 1 + round % 4, alphabet))
      SetBit(second, static_cast<unsigned char>(c));
    byte_scan::TStartFilter filter;
    ASSERT_TRUE(byte_scan::MakeByteClass(first, filter.classes[0]));
    ASSERT_TRUE(byte_scan::MakeByteClass(second, filter.classes[1]));
    filter.count = 1 + round % 2;
    filter.offsets[0] = round % 3 == 0 ? 1 : 0;
    filter.offsets[1] = round % 3 == 0 ? 0 : 1 + round % 2;
    const size_t reach = std::max(filter.offsets[0], filter.count > 1 ? filter.offsets[1] : 0);
    if (text.size() - 1 > reach + from) {
      const char* to = end - reach;
      const char* expected = nullptr;
      for (const char* p = begin + from; p < to && expected == nullptr; ++p)
        if (HasBit(first, static_cast<unsigned char>(p[filter.offsets[0]])) &&
            (filter.count == 1 || HasBit(second, static_cast<unsigned char>(p[filter.offsets[1]]))))
          expected = p;
      ExpectFilteredStart(begin + from, to, filter, expected, "round " + std::to_string(round));
    }
    // The same filter, and the char at p equal to one a few places on, exactly or in either
    // case (with bit 0x20 set in both).
    filter.equalDistance = 1 + round % 3;
    filter.equalOrMask = round % 2 == 0 ? 0x20 : 0;
    const size_t equalReach = std::max(reach, filter.equalDistance);
    if (text.size() - 1 > equalReach + from) {
      const char* to = end - equalReach;
      const char* expected = nullptr;
      for (const char* p = begin + from; p < to && expected == nullptr; ++p)
        if (HasBit(first, static_cast<unsigned char>(p[filter.offsets[0]])) &&
            (filter.count == 1 ||
             HasBit(second, static_cast<unsigned char>(p[filter.offsets[1]]))) &&
            (p[0] | filter.equalOrMask) == (p[filter.equalDistance] | filter.equalOrMask))
          expected = p;
      ExpectFilteredStart(begin + from, to, filter, expected,
                          "round " + std::to_string(round) + " equal at " +
                              std::to_string(filter.equalDistance));
    }
    // A literal, exact and folded.
    const std::string literal = text.substr(pick(random), 1 + round % 4);
    for (const char* swapped : {static_cast<const char*>(nullptr), folded.data()}) {
      byte_scan::TLiteralFinder finder;
      ASSERT_TRUE(byte_scan::MakeLiteralFinder(literal.data(), literal.size(), swapped, finder));
      const char* expected = nullptr;
      for (const char* p = begin + from; p + literal.size() <= end && expected == nullptr; ++p) {
        bool same = true;
        for (size_t i = 0; i < literal.size(); ++i)
          same = same &&
                 (p[i] == literal[i] ||
                  (swapped != nullptr && p[i] == swapped[static_cast<unsigned char>(literal[i])]));
        if (same)
          expected = p;
      }
      ASSERT_EQ(byte_scan::FindLiteralWith(finder, begin + from, end, end), expected)
          << "round " << round << " literal " << testing::PrintToString(literal);
    }
    // A run of m chars of a class.
    const size_t m = 1 + round % 7;
    if (text.size() - 1 >= from + m) {
      const char* to = end - m + 1;
      const char* expected = nullptr;
      for (const char* p = begin + from; p < to && expected == nullptr; ++p) {
        size_t k = 0;
        while (k < m && HasBit(second, static_cast<unsigned char>(p[k])))
          ++k;
        if (k == m)
          expected = p;
      }
      ASSERT_EQ(byte_scan::FindClassRun(begin + from, to, second, m), expected)
          << "round " << round << " m " << m;
    }
  }
}

} // namespace
