// The scans of a literal set against a plain loop: one literal, a few short ones, a few each by
// its own scan, many, exact and through the case swap, from every start and with every end; and
// the choice of the scan for a set. Covers plugins/ByteScan/LiteralSetScan.cpp.
#include "plugins/ByteScan/LiteralSetScan.h"
#include "plugins/ByteScan/ByteRarity.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using byte_scan::TNeedle;
using byte_scan::TSetScan;

const char* const kAscii = byte_scan::kAsciiSwap.data();

bool StandsAt(const std::string& text, size_t at, size_t end, const TNeedle& needle) {
  if (at + needle.text.size() > end)
    return false;
  for (size_t i = 0; i < needle.text.size(); ++i) {
    const char s = text[at + i];
    const char l = needle.text[i];
    if (s != l && !(needle.folds && s == kAscii[static_cast<unsigned char>(l)]))
      return false;
  }
  return true;
}

// The first place in [from, to) where a needle stands wholly before end, or npos.
size_t PlainFind(const std::string& text, size_t from, size_t to, size_t end,
                 const std::vector<TNeedle>& needles) {
  for (size_t p = from; p < to; ++p)
    for (const TNeedle& needle : needles)
      if (StandsAt(text, p, end, needle))
        return p;
  return std::string::npos;
}

std::string RandomText(std::mt19937& random, const std::string& alphabet, size_t length) {
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text;
  for (size_t i = 0; i < length; ++i)
    text += alphabet[pick(random)];
  return text;
}

std::vector<TNeedle> RandomNeedles(std::mt19937& random, size_t count, bool folds) {
  std::uniform_int_distribution<size_t> length(1, 5);
  std::vector<TNeedle> needles;
  for (size_t i = 0; i < count; ++i)
    needles.push_back({RandomText(random, "abcAB_", length(random)), folds});
  return needles;
}

// Every scan finds what the plain loop finds, from each start, up to each bound and end.
TEST(LiteralSetScanTest, EachScanFindsWhatAPlainLoopFinds) {
  std::mt19937 random(4242);
  const size_t counts[] = {1, 2, 3, 8, 16, 40, 300};
  int scansSeen[5] = {};
  for (int round = 0; round < 300; ++round) {
    const size_t count = counts[round % std::size(counts)];
    const std::vector<TNeedle> needles = RandomNeedles(random, count, round % 2 == 1);
    byte_scan::TLiteralSetFinder finder;
    ASSERT_TRUE(finder.Build(needles, kAscii));
    ++scansSeen[static_cast<int>(finder.Scan())];
    // A NUL after the text, as the engine's subjects have.
    const std::string text = RandomText(random, "abcABC_ x", 90);
    const std::string buffer = text + '\0';
    for (size_t from = 0; from <= text.size(); from += 7)
      for (const size_t end : {text.size(), text.size() - 3}) {
        for (const size_t to : {from + 1, from + 20, end}) {
          if (to <= from || from > end)
            continue;
          const size_t expected = PlainFind(text, from, std::min(to, end), end, needles);
          const char* found =
              finder.Find(buffer.data() + from, buffer.data() + to, buffer.data() + end);
          ASSERT_EQ(found == nullptr ? std::string::npos : size_t(found - buffer.data()), expected)
              << "needles " << count << " from " << from << " to " << to << " end " << end;
        }
      }
  }
  EXPECT_GT(scansSeen[static_cast<int>(TSetScan::OneLiteral)], 0);
  EXPECT_GT(scansSeen[static_cast<int>(TSetScan::PlaceFilter)], 0);
  EXPECT_GT(scansSeen[static_cast<int>(TSetScan::Automaton)], 0);
  EXPECT_GT(scansSeen[static_cast<int>(TSetScan::EachLiteral)], 0);
}

// The scan of each literal: sets of two to four literals of common chars, each with rare ones at
// its own places (so that no two places of the set are rare in every literal, and each literal's
// own scan is the cheapest), planted at random places of long subjects, some far apart, so that
// the nearest literal lies past several stretches of the scan and the others stand far off or
// nowhere. Every place found one after another, as a search finds its candidates, and every
// bounded find, is the plain loop's.
TEST(LiteralSetScanTest, EachLiteralsOwnScanFindsWhatAPlainLoopFinds) {
  std::mt19937 random(2024);
  std::uniform_int_distribution<size_t> count(2, 4);
  std::uniform_int_distribution<size_t> length(2, 6);
  std::uniform_int_distribution<int> percent(0, 99);
  int rounds = 0;
  for (int round = 0; round < 400; ++round) {
    const bool folds = round % 2 == 1;
    std::vector<TNeedle> needles;
    const size_t needleCount = count(random);
    for (size_t i = 0; i < needleCount; ++i) {
      std::string text = RandomText(random, "etaoin", length(random) + 2 * needleCount);
      text[2 * i] = "qzjx"[i];
      text[2 * i + 1] = "kQZJ"[random() % 4];
      needles.push_back({text, folds});
    }
    byte_scan::TLiteralSetFinder finder;
    ASSERT_TRUE(finder.Build(needles, kAscii));
    if (finder.Scan() != TSetScan::EachLiteral)
      continue;
    ++rounds;

    // Common text, with a needle (or a piece of one, or its other case) here and there: densely
    // in some rounds, a few in thousands of bytes in others.
    const int plantPercent = round % 3 == 0 ? 1 : (round % 3 == 1 ? 5 : 30);
    std::string text;
    while (text.size() < 3000) {
      if (percent(random) < plantPercent) {
        std::string planted = needles[random() % needles.size()].text;
        if (percent(random) < 30)
          planted = planted.substr(0, planted.size() - 1);
        if (percent(random) < 30)
          for (char& c : planted)
            c = kAscii[static_cast<unsigned char>(c)];
        text += planted;
      } else {
        text += RandomText(random, "etaoin q_", 1 + random() % 40);
      }
    }
    const std::string buffer = text + '\0';
    const char* base = buffer.data();
    const size_t end = text.size();

    std::vector<size_t> expected;
    for (size_t p = PlainFind(text, 0, end, end, needles); p != std::string::npos;
         p = PlainFind(text, p + 1, end, end, needles))
      expected.push_back(p);
    std::vector<size_t> found;
    for (const char* p = finder.Find(base, base + end, base + end); p != nullptr;
         p = finder.Find(p + 1, base + end, base + end))
      found.push_back(static_cast<size_t>(p - base));
    ASSERT_EQ(found, expected) << "round " << round;

    for (size_t from = 0; from < end; from += 97)
      for (const size_t to : {from + 1, from + 300, from + 1500, end})
        for (const size_t last : {end, end - 2}) {
          if (to > last || from >= to)
            continue;
          const size_t plain = PlainFind(text, from, to, last, needles);
          const char* at = finder.Find(base + from, base + to, base + last);
          ASSERT_EQ(at == nullptr ? std::string::npos : size_t(at - base), plain)
              << "round " << round << " from " << from << " to " << to << " end " << last;
        }
  }
  EXPECT_GT(rounds, 200);
}

// A literal that stands inside a longer one and ends first is still found at its own, later
// start only when no earlier start exists: the earliest start wins.
TEST(LiteralSetScanTest, TheEarliestStartWinsOverTheFirstEnd) {
  std::vector<TNeedle> needles;
  for (int i = 0; i < 100; ++i)
    needles.push_back({"q" + std::to_string(1000 + i), false});
  needles.push_back({"xyzzy-long-one", false});
  needles.push_back({"zz", false});
  byte_scan::TLiteralSetFinder finder;
  ASSERT_TRUE(finder.Build(needles, kAscii));
  EXPECT_EQ(finder.Scan(), TSetScan::Automaton);
  const std::string text = "..xyzzy-long-one..";
  const char* found =
      finder.Find(text.data(), text.data() + text.size(), text.data() + text.size());
  EXPECT_EQ(found, text.data() + 2);
}

TEST(LiteralSetScanTest, TheChoiceWeighsTheSetsChars) {
  const struct {
    std::vector<TNeedle> needles;
    TSetScan scan;
  } cases[] = {
      {{}, TSetScan::None},
      {{{"", false}, {"ab", false}}, TSetScan::None},
      {{{"error", true}}, TSetScan::OneLiteral},
      // Each has a rare pair of chars, while the first chars and the second of the three are
      // common: three scans pass fewer places than one filter.
      {{{"error", false}, {"warning", false}, {"fatal", false}}, TSetScan::EachLiteral},
      {{{"error", true}, {"warning", true}, {"fatal", true}}, TSetScan::EachLiteral},
      // Capitals are rare at the filter's places already: one scan beats three.
      {{{"TODO", false}, {"FIXME", false}, {"XXX", false}}, TSetScan::PlaceFilter},
      // Five literals are too many to scan each.
      {{{"error", false}, {"warning", false}, {"fatal", false}, {"panic", false}, {"abort", false}},
       TSetScan::PlaceFilter},
      // Blanks and common letters at every place: the filter would pass most places.
      {{{" e", false}, {"e ", false}, {"  ", false}}, TSetScan::Automaton},
  };
  for (const auto& c : cases)
    EXPECT_EQ(byte_scan::ChooseSetScan(c.needles, kAscii), c.scan) << c.needles.size();
}

} // namespace
