// The hits of one loaded file: the fast paths and the straightforward search they agree with.
// Entry points: ForEachPlainHit, ForEachRegexHit. Tests: tests/plugins/FileHitsTest.cpp.
#include "plugins/Unit1FileHits.h"

#include "plugins/QuillboxFindUtils.h"
#include "plugins/Unit1FilePieces.h"

#include "LiteralScan.h"
#include "RegexEngine.h"

#include <cstring>
#include <string>

namespace {

char LowerAsciiLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Maps A to Z to a to z and keeps every other byte, so lengths and positions stay.
std::string LowerAsciiLetters(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    c = LowerAsciiLetter(c);
  return lowered;
}

// Finds the occurrences of a phrase in one text from left to right, each search starting at or
// after the last. With case folding the phrase is lowered and the text is compared through
// LowerAsciiLetter, so the text is never copied: candidates are the places of either case of
// the phrase's rarest byte, each found by memchr and kept until the search passes it.
class TPhraseScanner {
public:
  TPhraseScanner(std::string_view text, std::string_view phrase, bool foldCase)
      : text(text), phrase(foldCase ? LowerAsciiLetters(phrase) : std::string(phrase)),
        foldCase(foldCase),
        rarest(literal_scan::RarestByteIndex(this->phrase.data(), this->phrase.size())) {
    const char rare = this->phrase[rarest];
    rareChars[0] = rare;
    rareCharCount = 1;
    if (foldCase && rare >= 'a' && rare <= 'z') {
      rareChars[1] = static_cast<char>(rare - 'a' + 'A');
      rareCharCount = 2;
    }
  }

  // The index of the first occurrence that begins at or after `from`, or npos.
  size_t Find(size_t from) {
    if (from + phrase.size() > text.size())
      return std::string_view::npos;
    const size_t lastStart = text.size() - phrase.size();
    for (size_t candidate = from; candidate <= lastStart;) {
      const size_t rareAt = NextRareChar(candidate + rarest, lastStart + rarest);
      if (rareAt == std::string_view::npos)
        return std::string_view::npos;
      const size_t start = rareAt - rarest;
      if (MatchesAt(start))
        return start;
      candidate = start + 1;
    }
    return std::string_view::npos;
  }

private:
  // The first place at or after `from` (and at most `last`) of one of the rare chars.
  size_t NextRareChar(size_t from, size_t last) {
    size_t best = std::string_view::npos;
    for (int i = 0; i < rareCharCount; ++i) {
      // Searches only ever move forward, so a place found earlier stays good until passed, and
      // "none" stays none.
      if (!searched[i] || (next[i] != std::string_view::npos && next[i] < from)) {
        searched[i] = true;
        const void* hit = std::memchr(text.data() + from, rareChars[i], last - from + 1);
        next[i] = hit == nullptr ? std::string_view::npos
                                 : static_cast<size_t>(static_cast<const char*>(hit) - text.data());
      }
      if (next[i] <= last && next[i] < best)
        best = next[i];
    }
    return best;
  }

  bool MatchesAt(size_t start) const {
    if (!foldCase)
      return std::memcmp(text.data() + start, phrase.data(), phrase.size()) == 0;
    for (size_t i = 0; i < phrase.size(); ++i)
      if (LowerAsciiLetter(text[start + i]) != phrase[i])
        return false;
    return true;
  }

  std::string_view text;
  std::string phrase;
  bool foldCase;
  size_t rarest;
  char rareChars[2] = {};
  int rareCharCount = 0;
  // The next place of each rare char found so far, npos once there is none.
  size_t next[2] = {std::string_view::npos, std::string_view::npos};
  bool searched[2] = {false, false};
};

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != text.npos;
}

// The text buffer's index-to-position rule as it stands: walk the lines from the first.
TBufferCoord WalkToPosition(const TSynEditStringList& lines, int index) {
  int before = 0;
  for (int n = 0; n < lines.Count(); ++n) {
    const auto length = static_cast<int>(lines.Strings(n).size());
    if (before + length + 2 > index)
      return TBufferCoord{index - before + 1, n + 1};
    before += length + 2;
  }
  return TBufferCoord{1, lines.Count() + 1};
}

// The whole text as the rule states it: the lines joined with CR LF between them.
std::string JoinLines(const TSynEditStringList& lines) {
  std::string text;
  for (int n = 0; n < lines.Count(); ++n) {
    if (n > 0)
      text += "\r\n";
    text += lines.Strings(n);
  }
  return text;
}

TFileHit HitInLines(const TSynEditStringList& lines, TBufferCoord place, int length) {
  return {place, length, lines.Strings(place.Line - 1)};
}

bool ForEachPlainHitStraightforward(TSynEditStringList& lines, const std::string& fileName,
                                    std::string phrase, bool caseSensitive,
                                    const THitHandler& onHit) {
  lines.LoadFromFile(fileName);
  std::string text = JoinLines(lines);
  if (!caseSensitive) {
    text = LowerAsciiLetters(text);
    phrase = LowerAsciiLetters(phrase);
  }
  bool anyHit = false;
  for (int p = PosFrom(phrase, text, 1); p != 0; p = PosFrom(phrase, text, p + 1)) {
    onHit(HitInLines(lines, WalkToPosition(lines, p - 1), static_cast<int>(phrase.size())));
    anyHit = true;
  }
  return anyHit;
}

// A hit of a phrase without line breaks lies inside one line, where the file's bytes and the
// joined text hold the same chars at the same columns: the file is read in pieces of whole
// lines, searched as it stands, and nothing is joined or indexed. A phrase with a line break is
// searched in the joined text.
bool ForEachPlainHitFast(TSynEditStringList& lines, const std::string& fileName,
                         std::string_view phrase, bool caseSensitive, const THitHandler& onHit,
                         size_t pieceSize) {
  const auto length = static_cast<int>(phrase.size());
  bool anyHit = false;
  if (HasLineBreak(phrase)) {
    lines.LoadFromFile(fileName);
    TPhraseScanner scanner(lines.Text(), phrase, !caseSensitive);
    // Each search starts one char after the last hit, so overlapping occurrences are all found.
    for (size_t at = scanner.Find(0); at != std::string_view::npos; at = scanner.Find(at + 1)) {
      onHit(HitInLines(lines, lines.CharIndexToRowCol(static_cast<int>(at)), length));
      anyHit = true;
    }
    return anyHit;
  }
  ReadInPieces(fileName, pieceSize, [&](std::string_view piece, int firstLine) {
    if (phrase.empty())
      return;
    TPhraseScanner scanner(piece, phrase, !caseSensitive);
    TLineCursor cursor(piece, firstLine);
    for (size_t at = scanner.Find(0); at != std::string_view::npos; at = scanner.Find(at + 1)) {
      cursor.MoveTo(at);
      const size_t start = cursor.Start();
      onHit({TBufferCoord{static_cast<int>(at - start) + 1, cursor.Line() + 1}, length,
             piece.substr(start, cursor.End() - start)});
      anyHit = true;
    }
  });
  return anyHit;
}
// Every match holds the literal that the engine requires, so a text without it has no hit and
// need not be handed to the engine. (The engine knows the literal once it has compiled, at the
// first file's search.) The engine's subject ends at a first NUL, so a literal found only after
// one merely costs a search.
bool LacksRequiredLiteral(const TRegexEngine& engine, const TSynEditStringList& lines) {
  const std::string literal = engine.RequiredLiteral();
  if (literal.empty())
    return false;
  const std::string& text = lines.Text();
  return literal_scan::FindLiteral(
             text.data(), text.data() + text.size(), literal.data(), literal.size(),
             literal_scan::RarestByteIndex(literal.data(), literal.size())) == nullptr;
}

} // namespace

bool ForEachPlainHit(TSynEditStringList& lines, const std::string& fileName,
                     std::string_view phrase, bool caseSensitive, TSearchPath path,
                     const THitHandler& onHit, size_t pieceSize) {
  if (path == TSearchPath::Straightforward)
    return ForEachPlainHitStraightforward(lines, fileName, std::string(phrase), caseSensitive,
                                          onHit);
  return ForEachPlainHitFast(lines, fileName, phrase, caseSensitive, onHit, pieceSize);
}

bool ForEachRegexHit(TRegexEngine& engine, TSynEditStringList& lines, const std::string& fileName,
                     TSearchPath path, const THitHandler& onHit) {
  lines.LoadFromFile(fileName);
  const bool fast = path == TSearchPath::Fast;
  if (fast && LacksRequiredLiteral(engine, lines))
    return false;
  engine.SetExtraPrefilters(fast);
  if (fast)
    engine.SetInputString(lines.Text());
  else
    engine.SetInputString(JoinLines(lines));
  bool anyHit = false;
  for (bool found = engine.Exec(); found; found = engine.ExecNext()) {
    const int index = engine.MatchStart(0) - 1;
    onHit(HitInLines(lines, fast ? lines.CharIndexToRowCol(index) : WalkToPosition(lines, index),
                     static_cast<int>(engine.MatchText(0).size())));
    anyHit = true;
  }
  return anyHit;
}
