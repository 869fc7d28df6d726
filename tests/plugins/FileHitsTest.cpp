// The per-file search gives exactly the hits of the straightforward search (StraightforwardHits.h):
// random files with every kind of line break and NULs, CR-only files, binary bytes and long
// lines, phrases with and without line breaks in both case modes, and random patterns; and the
// caller's turn after each piece. Covers plugins/FileHits.cpp and, through it, the
// piece-wise reading (plugins/FilePieces.cpp) and the engine's prefilters.
#include "plugins/FileHits.h"

#include "RegexEngine.h"
#include "StraightforwardHits.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct TReportedHit {
  int column;
  int line;
  int length;
  std::string lineText;
  bool operator==(const TReportedHit&) const = default;
};

void PrintTo(const TReportedHit& hit, std::ostream* out) {
  *out << "(" << hit.column << "," << hit.line << "," << hit.length << ","
       << testing::PrintToString(hit.lineText) << ")";
}

// The plug-in's search, or the plain one of StraightforwardHits.h.
enum class TSearchPath { Fast, Straightforward };

class FileHitsTest : public ::testing::Test {
protected:
  // The hits of one search of a file with these bytes, as the host would receive them.
  template <typename Search>
  std::vector<TReportedHit> Hits(const std::string& bytes, Search search) {
    const std::string fileName = folder.Write("file", bytes);
    std::vector<TReportedHit> hits;
    search(fileName, [&](const TFileHit& hit) {
      hits.push_back({hit.place.Char, hit.place.Line, hit.length, std::string(hit.lineText)});
      // A line said to end with a NUL is handed to the host as it stands.
      if (hit.lineTextEndsWithNul)
        EXPECT_EQ(hit.lineText.data()[hit.lineText.size()], '\0') << hit.lineText;
      else
        ++copiedLines;
    });
    return hits;
  }

  // Pieces of a few bytes put many line and piece boundaries into small files.
  std::vector<TReportedHit> PlainHits(const std::string& bytes, const std::string& phrase,
                                      bool caseSensitive, TSearchPath path, size_t pieceSize = 5) {
    return Hits(bytes, [&](const std::string& fileName, const THitHandler& onHit) {
      if (path == Straightforward)
        ForEachPlainHitStraightforward(lines, fileName, phrase, caseSensitive, onHit);
      else
        ForEachPlainHit(lines, fileName, phrase, caseSensitive, onHit, pieceSize);
    });
  }

  std::vector<TReportedHit> RegexHits(const std::string& bytes, const std::string& pattern,
                                      bool caseSensitive, TSearchPath path, size_t pieceSize = 5) {
    TRegexEngine engine;
    engine.SetExpression(pattern);
    engine.SetModifierFlag(1, !caseSensitive);
    const auto search = [&](const std::string& fileName, const THitHandler& onHit) {
      if (path == Straightforward)
        ForEachRegexHitStraightforward(engine, lines, fileName, onHit);
      else
        ForEachRegexHit(engine, lines, fileName, onHit, pieceSize);
    };
    // As in a run, the engine has compiled at an earlier file, so its literal prefilter is on.
    Hits("", search);
    return Hits(bytes, search);
  }

  std::string RandomText(size_t length) {
    static const std::string alphabet = "aabAB \t\r\n\r\n\0xyz\xC4\xE4"s;
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (size_t i = 0; i < length; ++i)
      text += alphabet[pick(random)];
    return text;
  }

  // A file of one of the kinds the search meets: short lines with every kind of break and NULs,
  // CR-only lines, binary bytes, or long lines (longer than the small pieces, so that lines
  // reach across them).
  std::string RandomFile() {
    switch (random() % 4) {
    case 0:
      return RandomText(random() % 120);
    case 1: {
      std::string text = RandomText(random() % 120);
      for (char& c : text)
        c = c == '\n' ? '\r' : c;
      return text;
    }
    case 2: {
      std::string text(random() % 300, '\0');
      for (char& c : text)
        c = static_cast<char>(random() % 256);
      return text;
    }
    default: {
      std::string text = RandomText(random() % 1500);
      for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] == '\r' || text[i] == '\n') && random() % 16 != 0)
          text[i] = 'a';
      return text;
    }
    }
  }

  // A phrase taken from the file (so that it has hits), sometimes with its letters' case
  // changed, or a random one.
  std::string RandomPhrase(const std::string& bytes) {
    std::uniform_int_distribution<int> kind(0, 3);
    if (bytes.empty() || kind(random) == 0)
      return RandomText(1 + random() % 4);
    const size_t start = random() % bytes.size();
    std::string phrase = bytes.substr(start, 1 + random() % 5);
    if (kind(random) == 1)
      for (char& c : phrase)
        if (c >= 'a' && c <= 'z')
          c = static_cast<char>(c - 'a' + 'A');
    return phrase;
  }

  std::string RandomPattern() {
    static const std::vector<std::string> pieces = {
        "a",      "b",   "A",        "[ab]",       "[^a]", ".",     "\\s",      "\\w+",
        "a*",     "b?",  "(a|b)",    "^",          "$",    "(?m)",  "\\r",      "\\n",
        "x+?",    "\\b", "(ab)",     "\\1",        "{2}",  "\\x00", "\\s{1,3}", "[^a]{2,4}",
        "(?s).?", "\\W", "[\\r\\n]", "(a|\\r\\n)", "$\\r?"};
    std::string pattern;
    const size_t count = 1 + random() % 4;
    for (size_t i = 0; i < count; ++i)
      pattern += pieces[random() % pieces.size()];
    return pattern;
  }

  using enum TSearchPath;
  int copiedLines = 0; // hits whose line the host would get as a copy
  TTempFolder folder;
  TSynEditStringList lines;
  std::mt19937 random{20261222};
};

TEST_F(FileHitsTest, PlainFastPathGivesTheStraightforwardHits) {
  for (int round = 0; round < 400; ++round) {
    const std::string bytes = RandomFile();
    const std::string phrase = RandomPhrase(bytes);
    for (const bool caseSensitive : {true, false})
      for (const size_t pieceSize : {size_t{1}, size_t{7}, size_t{64}, kFilePieceSize})
        ASSERT_EQ(PlainHits(bytes, phrase, caseSensitive, Fast, pieceSize),
                  PlainHits(bytes, phrase, caseSensitive, Straightforward))
            << "file " << testing::PrintToString(bytes) << " phrase "
            << testing::PrintToString(phrase) << " case sensitive " << caseSensitive
            << " piece size " << pieceSize;
  }
}

TEST_F(FileHitsTest, RegexFastPathGivesTheStraightforwardHits) {
  for (int round = 0; round < 400; ++round) {
    const std::string bytes = RandomFile();
    const std::string pattern = RandomPattern();
    for (const bool caseSensitive : {true, false}) {
      try {
        const std::vector<TReportedHit> expected =
            RegexHits(bytes, pattern, caseSensitive, Straightforward);
        for (const size_t pieceSize : {size_t{1}, size_t{2}, size_t{7}, kFilePieceSize})
          ASSERT_EQ(RegexHits(bytes, pattern, caseSensitive, Fast, pieceSize), expected)
              << "file " << testing::PrintToString(bytes) << " pattern " << pattern
              << " piece size " << pieceSize;
      } catch (const ERegexEngine& error) {
        // A pattern the engine rejects is rejected on either path; the first search shows it.
        EXPECT_LT(error.Code, 1000) << pattern;
      }
    }
  }
}

// Memory that runs out anywhere in a file's search, in the reading or in the handing on of a
// hit, is reported with the file's name, on every path.
TEST_F(FileHitsTest, MemoryThatRunsOutNamesTheFile) {
  const std::string fileName = folder.Write("big.txt", "one beta\ntwo\n");
  const THitHandler exhausted = [](const TFileHit&) { throw std::bad_alloc(); };
  TRegexEngine engine;
  engine.SetExpression("b[a-z]+");
  const std::function<void()> searches[] = {
      [&] { ForEachPlainHit(lines, fileName, "beta", false, exhausted); },
      [&] { ForEachPlainHit(lines, fileName, "beta\r\n", false, exhausted); },
      [&] { ForEachRegexHit(engine, lines, fileName, exhausted); },
  };
  for (const auto& search : searches) {
    try {
      search();
      ADD_FAILURE() << "the search ended without an error";
    } catch (const EOutOfMemory& error) {
      EXPECT_EQ(std::string(error.what()), "Out of memory while searching file " + fileName);
    }
  }
}

TEST_F(FileHitsTest, HitsOfAPhraseWithoutBreaksKeepTheirPlacesInEveryKindOfFile) {
  // The same lines with LF, CR and CR LF breaks: the same columns, lines and lengths.
  for (const std::string& bytes : {"ab\nxab\n\nab"s, "ab\rxab\r\rab"s, "ab\r\nxab\r\n\r\nab"s}) {
    const std::vector<TReportedHit> expected = {{1, 1, 2, "ab"}, {2, 2, 2, "xab"}, {1, 4, 2, "ab"}};
    EXPECT_EQ(PlainHits(bytes, "AB", false, Fast), expected) << testing::PrintToString(bytes);
  }
}

TEST_F(FileHitsTest, OnlyALineThatEndsThePieceOrIsACopyGoesOnWithoutACopy) {
  // "ab" on the first line is followed by its break; the last line ends the file and its piece;
  // a line longer than a piece of the plain search is read into a copy of its own.
  EXPECT_EQ(RegexHits("ab\nab", "ab", true, Fast).size(), 2u);
  EXPECT_EQ(copiedLines, 1);
  copiedLines = 0;
  EXPECT_EQ(PlainHits("xxxxxxxxab\nab\n", "ab", true, Fast, 4).size(), 2u);
  EXPECT_EQ(copiedLines, 1);
}

TEST_F(FileHitsTest, PiecesOfWholeLinesKeepTheSubjectsStartAndEnd) {
  // Every line is a piece of its own: only the file's first line starts the subject, only its
  // last one ends it, and each line starts a line, with any kind of break before it.
  const std::string bytes = "ab\nab\r\nab\rab";
  const struct {
    const char* pattern;
    std::vector<int> lines; // of the hits, each at column 1
  } cases[] = {{"^ab", {1}}, {"ab$", {4}}, {"(?m)^ab$", {1, 2, 3, 4}}, {"\\bab\\b", {1, 2, 3, 4}}};
  for (const auto& c : cases) {
    std::vector<TReportedHit> expected;
    for (const int line : c.lines)
      expected.push_back({1, line, 2, "ab"});
    for (const size_t pieceSize : {size_t{1}, size_t{3}, kFilePieceSize})
      EXPECT_EQ(RegexHits(bytes, c.pattern, true, Fast, pieceSize), expected)
          << c.pattern << " piece size " << pieceSize;
  }
}

TEST_F(FileHitsTest, ALineCutIntoPiecesGivesTheHitsOfTheWholeLine) {
  // Lines longer than the pieces, searched by patterns of bounded length: runs of matches that
  // go on across a cut, word boundaries, line and subject anchors beside the cuts.
  const std::string bytes = "aaaaaaaaaa ab\tab_ab aab b aaab\nab aaaaaaa\r\nb aa";
  for (const char* pattern :
       {"a{3}", "\\bab\\b", "^a", "(?m)^a", "a$", "(?m)a$", "ab|b", "\\Ba{2}", "[ab]{2}[ \\t]"}) {
    const std::vector<TReportedHit> expected = RegexHits(bytes, pattern, true, Straightforward);
    ASSERT_FALSE(expected.empty()) << pattern;
    for (const size_t pieceSize : {size_t{1}, size_t{3}, size_t{8}})
      EXPECT_EQ(RegexHits(bytes, pattern, true, Fast, pieceSize), expected)
          << pattern << " piece size " << pieceSize;
  }
}

TEST_F(FileHitsTest, CountedRunsOfLineCharsAreSearchedInWholeLinesOfEveryKind) {
  // Counted repeats of "." without s and of a class that lacks CR and LF (but takes NUL) match
  // inside lines: the fast path reads the file in pieces of whole lines and finds the same hits
  // on LF, CR and CR LF files.
  const struct {
    const char* pattern;
    std::vector<TReportedHit> expected;
  } cases[] = {
      {"(?-s).{3,}", {{1, 1, 3, "abc"}, {1, 2, 11, "longer line"}}},
      {"(?-s)o.{2,}e", {{2, 2, 10, "longer line"}}},
      {"(?-s)(.{2}){2,}", {{1, 2, 10, "longer line"}}},
      {"[^\\r\\n]{4,}", {{1, 2, 11, "longer line"}}},
  };
  for (const auto& c : cases) {
    TRegexEngine engine;
    engine.SetExpression(c.pattern);
    EXPECT_TRUE(engine.MatchesLieWithinLines()) << c.pattern;
    for (const char* lineBreak : {"\n", "\r", "\r\n"}) {
      const std::string bytes = "abc"s + lineBreak + "longer line" + lineBreak + lineBreak + "xy";
      EXPECT_EQ(RegexHits(bytes, c.pattern, true, Straightforward), c.expected) << c.pattern;
      for (const size_t pieceSize : {size_t{1}, size_t{4}, kFilePieceSize})
        EXPECT_EQ(RegexHits(bytes, c.pattern, true, Fast, pieceSize), c.expected)
            << c.pattern << " " << testing::PrintToString(bytes) << " piece size " << pieceSize;
    }
  }
}

// Every path with the edges of its pieces at every place of a small file: hits that straddle an
// edge, a CR LF split by one, a lone CR or LF just before one, and hits that reach across a
// break of any kind (counted as the two chars CR LF).
TEST_F(FileHitsTest, HitsBesidePieceEdgesKeepTheirPlacesOnEveryPath) {
  const std::string bytes = "xxab\r\nab\rab\nabab";
  const std::vector<TReportedHit> inLines = {
      {3, 1, 2, "xxab"}, {1, 2, 2, "ab"}, {1, 3, 2, "ab"}, {1, 4, 2, "abab"}, {3, 4, 2, "abab"}};
  const std::vector<TReportedHit> acrossBreaks = {
      {4, 1, 4, "xxab"}, {2, 2, 4, "ab"}, {2, 3, 4, "ab"}};
  const struct {
    const char* path;
    const char* regex; // none: the plain phrase
    const char* phrase;
    // Of a regex: the engine's analysis that chooses its path.
    bool withinLines;
    bool bounded;
    const std::vector<TReportedHit>& expected;
  } cases[] = {
      {"plain in pieces", nullptr, "AB", false, false, inLines},
      {"plain across breaks, in the joined text", nullptr, "B\r\na", false, false, acrossBreaks},
      {"regex in whole lines", "ab+", nullptr, true, false, inLines},
      {"regex in lines cut into pieces", "a[b]", nullptr, true, true, inLines},
      {"regex across breaks, in the joined text", "b\\s+a", nullptr, false, false, acrossBreaks},
  };
  for (const auto& c : cases) {
    if (c.regex != nullptr) {
      TRegexEngine engine;
      engine.SetExpression(c.regex);
      EXPECT_EQ(engine.MatchesLieWithinLines(), c.withinLines) << c.path;
      EXPECT_EQ(engine.MaxMatchLength() >= 0, c.bounded) << c.path;
    }
    const auto hits = [&](TSearchPath path, size_t pieceSize) {
      return c.regex == nullptr ? PlainHits(bytes, c.phrase, false, path, pieceSize)
                                : RegexHits(bytes, c.regex, true, path, pieceSize);
    };
    EXPECT_EQ(hits(Straightforward, kFilePieceSize), c.expected) << c.path;
    for (size_t pieceSize = 1; pieceSize <= bytes.size(); ++pieceSize)
      EXPECT_EQ(hits(Fast, pieceSize), c.expected) << c.path << " piece size " << pieceSize;
  }
}

// A file that grows while it is searched, as a results file in the searched folder grows with
// every hit, is searched up to the size it had when it was opened, on every path: its search
// ends, with the hits of the lines it had then.
TEST_F(FileHitsTest, AFileThatGrowsWhileSearchedIsSearchedAsItWasOpened) {
  std::string bytes;
  for (int line = 0; line < 20; ++line)
    bytes += "x hit\n";
  const struct {
    const char* name;
    const char* regex; // none: the plain phrase "hit"
  } cases[] = {{"plain", nullptr},
               {"pattern inside lines", "h[i]t"},
               {"pattern across lines", "t\r\nx|hit"}};
  struct ERunaway {};
  for (const auto& c : cases) {
    const std::string fileName = folder.Write("growing", bytes);
    int hits = 0;
    const THitHandler onHit = [&](const TFileHit&) {
      if (++hits > 1000)
        throw ERunaway{};
      std::ofstream(fileName, std::ios::binary | std::ios::app) << "x hit\n";
    };
    TRegexEngine engine;
    engine.SetExpression(c.regex == nullptr ? "" : c.regex);
    if (c.regex == nullptr)
      ForEachPlainHit(lines, fileName, "hit", true, onHit, 16);
    else
      ForEachRegexHit(engine, lines, fileName, onHit, 16);
    EXPECT_EQ(hits, 20) << c.name;
  }
}

// The caller's turn after each piece: between the hits of a long file, for the plain phrase and
// for a pattern searched in pieces, never for a pattern that spans lines (one search of the whole
// text, which the engine's own progress hook interrupts). A raise from it ends the search there.
TEST_F(FileHitsTest, AfterEachPieceTheCallerHasATurnThatMayEndTheSearch) {
  std::string bytes;
  for (int line = 0; line < 20; ++line)
    bytes += "x hit\n";
  const std::string fileName = folder.Write("file", bytes);
  const struct {
    const char* name;
    const char* regex; // none: the plain phrase "hit"
    bool inPieces;
  } cases[] = {{"plain", nullptr, true},
               {"pattern inside lines", "h[i]t", true},
               {"pattern across lines", "t\r\nx|hit", true},
               {"pattern across lines with no bound that the automaton cannot represent",
                "(t\\s*){30000}\r\nx|hit", false}};
  struct EEndedByCaller {};
  for (const auto& c : cases) {
    for (const int raiseAtPiece : {0, 2}) {
      std::vector<std::string> events;
      int pieces = 0;
      const THitHandler onHit = [&](const TFileHit& hit) {
        events.push_back("hit " + std::to_string(hit.place.Line));
      };
      const TPieceHandler afterPiece = [&] {
        events.push_back("piece");
        if (++pieces == raiseAtPiece)
          throw EEndedByCaller{};
      };
      TRegexEngine engine;
      engine.SetExpression(c.regex == nullptr ? "" : c.regex);
      const auto search = [&] {
        if (c.regex == nullptr)
          ForEachPlainHit(lines, fileName, "hit", true, onHit, 16, afterPiece);
        else
          ForEachRegexHit(engine, lines, fileName, onHit, 16, afterPiece);
      };
      if (raiseAtPiece > 0 && c.inPieces)
        EXPECT_THROW(search(), EEndedByCaller) << c.name;
      else
        search();
      const auto hits = static_cast<size_t>(std::count_if(
          events.begin(), events.end(), [](const std::string& e) { return e.starts_with("hit"); }));
      if (!c.inPieces) {
        EXPECT_EQ(pieces, 0) << c.name;
        EXPECT_EQ(hits, 20u) << c.name;
        continue;
      }
      // Pieces of 16 bytes hold two or three of the 20 lines.
      if (raiseAtPiece == 0) {
        EXPECT_GE(pieces, 7) << c.name;
        EXPECT_EQ(hits, 20u) << c.name;
      } else {
        EXPECT_EQ(events.back(), "piece") << c.name;
        EXPECT_GE(hits, 2u) << c.name;
        EXPECT_LE(hits, 6u) << c.name;
      }
      // The first piece's hits come before its turn, which comes before the later hits.
      EXPECT_EQ(events.front(), "hit 1") << c.name;
      EXPECT_TRUE(events[1] == "piece" || events[2] == "piece") << c.name;
    }
  }
}

} // namespace
