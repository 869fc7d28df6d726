// The one ranking of bytes (plugins/ByteScan/ByteRarity.h): which places of a literal the scans
// test first, exact and through the ASCII case swap, and that the engine's literal finder takes
// the same places.
#include "plugins/ByteScan/ByteRarity.h"
#include "plugins/ByteScan/ByteClassScan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TRarestCase {
  std::string literal;
  bool fold; // through kAsciiSwap
  size_t rarest;
  size_t second;
};

TEST(ByteRarity, TheRarestPlacesOfALiteral) {
  const TRarestCase cases[] = {
      // Letters by their frequency: q, then u.
      {"equal", false, 1, 2},
      // A capital is rarer than its small letter, unless folding ranks it as the small one.
      {"Ex", false, 0, 1},
      {"Ex", true, 1, 0},
      // Punctuation and bytes beyond ASCII are rarer than small letters.
      {"a{", false, 1, 0},
      {"e\xe9z", true, 1, 2},
      // The first of equally rare places; one char is its own second place.
      {"aa", false, 0, 1},
      {"a", true, 0, 0},
      // Blanks and line breaks are the most common of all.
      {" \nz", false, 2, 1},
  };
  for (const TRarestCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.literal) + (c.fold ? " folded" : " exact"));
    const char* swap = c.fold ? byte_scan::kAsciiSwap.data() : byte_scan::kIdentitySwap.data();
    const size_t rarest =
        c.fold ? byte_scan::RarestFoldedByteIndex(c.literal.data(), c.literal.size(), swap)
               : byte_scan::RarestByteIndex(c.literal.data(), c.literal.size());
    EXPECT_EQ(rarest, c.rarest);
    EXPECT_EQ(
        byte_scan::OtherRarestFoldedByteIndex(c.literal.data(), c.literal.size(), rarest, swap),
        c.second);
    byte_scan::TLiteralFinder finder;
    ASSERT_TRUE(byte_scan::MakeLiteralFinder(c.literal.data(), c.literal.size(),
                                             c.fold ? swap : nullptr, finder));
    EXPECT_EQ(finder.filter.offsets[0], c.rarest);
    EXPECT_EQ(finder.filter.count, c.rarest == c.second ? 1 : 2);
    if (finder.filter.count == 2) {
      EXPECT_EQ(finder.filter.offsets[1], c.second);
    }
  }
}

} // namespace
