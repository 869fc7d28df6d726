// The vectorised scans at every level this processor runs give what a byte-by-byte loop written
// here gives: random texts with every kind of line break, NULs, CR-only and LF-less runs and
// binary bytes, at every start and length near the vector widths. Covers the line-break and
// phrase scans of plugins/ByteScan/ScanKernels.cpp, ScanSse2.cpp and ScanAvx2.cpp (through
// LineScanKernels.h), and PhraseFinder.cpp.
#include "plugins/ByteScan/PhraseFinder.h"

#include "tests/plugins/ByteScan/RunnableKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace byte_scan;
using namespace std::string_literals;

bool IsBreak(char c) {
  return c == '\r' || c == '\n';
}

size_t ExpectedBreaks(std::string_view text, bool afterCr) {
  size_t breaks = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool follows = i == 0 ? afterCr : text[i - 1] == '\r';
    if (text[i] == '\r' || (text[i] == '\n' && !follows))
      ++breaks;
  }
  return breaks;
}

size_t ExpectedFirstBreak(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (IsBreak(text[i]))
      return i;
  return text.size();
}

size_t ExpectedLastBreak(std::string_view text) {
  size_t last = kNone;
  for (size_t i = 0; i < text.size(); ++i)
    if (IsBreak(text[i]))
      last = i;
  return last;
}

char Lowered(char c, bool fold) {
  return fold && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

size_t ExpectedPhrase(std::string_view text, std::string_view phrase, bool fold, size_t from) {
  for (size_t start = from; start + phrase.size() <= text.size(); ++start) {
    size_t i = 0;
    while (i < phrase.size() && Lowered(text[start + i], fold) == Lowered(phrase[i], fold))
      ++i;
    if (i == phrase.size())
      return start;
  }
  return kNone;
}

// Texts from alphabets that make the kinds of files the search meets.
std::string RandomText(std::mt19937& random, size_t length) {
  static const std::vector<std::string> alphabets = {
      "ab\r\n\r\n\0xyAB"s,        // every kind of break, NULs, letters of both cases
      "abcabcab\r\0"s,            // CR-only lines
      "aAbBzZ@[`{ \t\0\xC4\xE4"s, // no breaks: the bytes around the letters' ranges
      "\n\n\n\r\r\rx"s,           // runs of breaks
  };
  const std::string& alphabet = alphabets[random() % alphabets.size()];
  std::string text;
  for (size_t i = 0; i < length; ++i)
    text += random() % 8 == 0 ? static_cast<char>(random() % 256)
                              : alphabet[random() % alphabet.size()];
  return text;
}

TEST(ScanKernels, TheChosenScansAreOfTheBestLevelThisProcessorRuns) {
  const std::vector<const TScanKernels*> all = RunnableKernels();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(&Kernels(), all.back()) << Kernels().name;
}

TEST(ScanKernels, LineBreaksAreCountedAndFoundAsByteByByte) {
  std::mt19937 random(20261223);
  for (const TScanKernels* kernels : RunnableKernels()) {
    for (int round = 0; round < 3000; ++round) {
      const std::string text = RandomText(random, random() % 300);
      // A start inside the text, so that loads begin at every alignment.
      const size_t start = text.empty() ? 0 : random() % (text.size() / 4 + 1);
      const std::string_view range = std::string_view(text).substr(start);
      const bool afterCr = random() % 2 == 0;
      SCOPED_TRACE(std::string(kernels->name) + " " + testing::PrintToString(std::string(range)));
      ASSERT_EQ(kernels->countLineBreaks(range.data(), range.size(), afterCr),
                ExpectedBreaks(range, afterCr));
      ASSERT_EQ(kernels->findLineBreak(range.data(), range.size()), ExpectedFirstBreak(range));
      ASSERT_EQ(kernels->findLastLineBreak(range.data(), range.size()), ExpectedLastBreak(range));
    }
  }
}

TEST(ScanKernels, CountsLongTextsWhateverBreaksTheyHold) {
  // Long enough for many 64-byte steps; a CR LF is one break, also where it straddles steps.
  std::string mixed;
  for (int i = 0; i < 3000; ++i)
    mixed += "ab\r\ncd\ref\n";
  const std::string crLfAtSteps = std::string(63, 'x') + "\r\n" + std::string(62, 'x') + "\r\n";
  for (const TScanKernels* kernels : RunnableKernels()) {
    SCOPED_TRACE(kernels->name);
    EXPECT_EQ(kernels->countLineBreaks(mixed.data(), mixed.size(), false), 9000u);
    EXPECT_EQ(kernels->countLineBreaks(crLfAtSteps.data(), crLfAtSteps.size(), false), 2u);
    const std::string crs(100000, '\r');
    EXPECT_EQ(kernels->countLineBreaks(crs.data(), crs.size(), true), 100000u);
    const std::string lfs(100000, '\n');
    EXPECT_EQ(kernels->countLineBreaks(lfs.data(), lfs.size(), true), 99999u);
    const std::string none(100000, '\0');
    EXPECT_EQ(kernels->countLineBreaks(none.data(), none.size(), false), 0u);
    EXPECT_EQ(kernels->findLineBreak(none.data(), none.size()), none.size());
    EXPECT_EQ(kernels->findLastLineBreak(none.data(), none.size()), kNone);
  }
}

TEST(ScanKernels, PhrasesAreFoundAsByteByByteInBothCaseModes) {
  std::mt19937 random(20261224);
  for (const TScanKernels* kernels : RunnableKernels()) {
    for (int round = 0; round < 3000; ++round) {
      const std::string text = RandomText(random, random() % 200);
      // Mostly a phrase taken from the text, with its case changed at times.
      std::string phrase = RandomText(random, 1 + random() % 6);
      if (!text.empty() && random() % 4 != 0)
        phrase = text.substr(random() % text.size(), 1 + random() % 40);
      if (random() % 2 == 0)
        for (char& c : phrase)
          c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      const bool fold = random() % 2 == 0;
      const TPhraseFinder finder(phrase, fold, *kernels);
      SCOPED_TRACE(std::string(kernels->name) + " text " + testing::PrintToString(text) +
                   " phrase " + testing::PrintToString(phrase) + " fold " + (fold ? "1" : "0"));
      // Every occurrence in turn, each search one place after the last, as the plain search does.
      size_t from = 0;
      for (;;) {
        const size_t expected = ExpectedPhrase(text, phrase, fold, from);
        ASSERT_EQ(finder.Find(text, from), expected) << "from " << from;
        if (expected == kNone)
          break;
        from = expected + 1;
      }
    }
  }
}

TEST(ScanKernels, FoldingMatchesOnlyAToZ) {
  // The bytes next to the letters' ranges differ from the letters by 0x20 too.
  for (const TScanKernels* kernels : RunnableKernels()) {
    SCOPED_TRACE(kernels->name);
    const std::string text = std::string(40, '.') + "@[`{\xC4\xE4 GLIBC_2.34 glibc_2.34";
    EXPECT_EQ(TPhraseFinder("`{", true, *kernels).Find(text, 0), 42u);
    EXPECT_EQ(TPhraseFinder("@[", true, *kernels).Find(text, 0), 40u);
    EXPECT_EQ(TPhraseFinder("\xE4", true, *kernels).Find(text, 0), 45u);
    EXPECT_EQ(TPhraseFinder("glibc_2.34", true, *kernels).Find(text, 0), 47u);
    EXPECT_EQ(TPhraseFinder("glibc_2.34", true, *kernels).Find(text, 48), 58u);
    EXPECT_EQ(TPhraseFinder("glibc_2.34", false, *kernels).Find(text, 0), 58u);
    EXPECT_EQ(TPhraseFinder("", true, *kernels).Find(text, 0), kNone);
  }
}

} // namespace
