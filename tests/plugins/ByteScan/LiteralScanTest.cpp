// The literal scans of plugins/ByteScan/LiteralScan.h against a plain loop: exact literals, and
// literals compared through case swaps (ASCII, Latin letters, and one whose swap is not its own
// inverse) by the chosen scan and the scan of every level this processor runs
// (LiteralScanKernels.h in ScanSse2.cpp and ScanAvx2.cpp), at every start near the vector widths.
#include "plugins/ByteScan/LiteralScan.h"

#include "tests/plugins/ByteScan/RunnableKernels.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

using byte_scan::TScanKernels;

// Swaps: A to Z; the same with e acute; and each letter swapped to the next letter's capital,
// which is nobody's inverse.
std::vector<std::array<char, 256>> Swaps() {
  std::array<char, 256> latin = byte_scan::kAsciiSwap;
  latin[0xe9] = '\xc9';
  latin[0xc9] = '\xe9';
  std::array<char, 256> next = byte_scan::kIdentitySwap;
  for (int c = 'a'; c < 'z'; ++c)
    next[c] = static_cast<char>(c + 1 - ('a' - 'A'));
  return {byte_scan::kAsciiSwap, latin, next};
}

const char* ExpectedPlace(const std::string& text, size_t from, const std::string& literal,
                          const char* swapped) {
  for (size_t p = from; p + literal.size() <= text.size(); ++p) {
    bool same = true;
    for (size_t i = 0; i < literal.size() && same; ++i)
      same = text[p + i] == literal[i] ||
             (swapped != nullptr && text[p + i] == swapped[static_cast<unsigned char>(literal[i])]);
    if (same)
      return text.data() + p;
  }
  return nullptr;
}

TEST(LiteralScan, LiteralsAreFoundAsAPlainLoopFindsThem) {
  std::mt19937 random(20261226);
  const std::string alphabet = "aAbBeEfF\xe9\xc9 _\n\0"s;
  const std::vector<std::array<char, 256>> swaps = Swaps();
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const size_t length = random() % 160;
    for (size_t i = 0; i < length; ++i)
      text += alphabet[random() % alphabet.size()];
    std::string literal = text.empty() || random() % 4 == 0
                              ? std::string(1 + random() % 3, alphabet[random() % alphabet.size()])
                              : text.substr(random() % text.size(), 1 + random() % 5);
    for (char& c : literal)
      if (random() % 3 == 0)
        c = static_cast<char>(c ^ 0x20);
    const size_t from = text.empty() ? 0 : random() % (text.size() / 3 + 1);
    const char* begin = text.data() + from;
    const char* end = text.data() + text.size();
    SCOPED_TRACE("text " + testing::PrintToString(text) + " literal " +
                 testing::PrintToString(literal) + " from " + std::to_string(from));
    const size_t rarest = byte_scan::RarestByteIndex(literal.data(), literal.size());
    ASSERT_EQ(byte_scan::FindLiteral(begin, end, literal.data(), literal.size(), rarest),
              ExpectedPlace(text, from, literal, nullptr));
    for (const std::array<char, 256>& swap : swaps) {
      const char* expected = ExpectedPlace(text, from, literal, swap.data());
      const size_t folded =
          byte_scan::RarestFoldedByteIndex(literal.data(), literal.size(), swap.data());
      ASSERT_EQ(byte_scan::FindLiteralFolded(begin, end, literal.data(), literal.size(), folded,
                                             swap.data()),
                expected);
      for (const TScanKernels* kernels : RunnableKernels())
        ASSERT_EQ(kernels->findLiteralFolded(begin, end, literal.data(), literal.size(), folded,
                                             swap.data()),
                  expected)
            << kernels->name;
    }
  }
}

} // namespace
