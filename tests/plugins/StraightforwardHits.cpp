// The plain search of the text buffer's rules, for the tests of the per-file search.
// Entry points: ForEachPlainHitStraightforward, ForEachRegexHitStraightforward.
#include "StraightforwardHits.h"

#include "plugins/QuillboxFindUtils.h"

#include "RegexEngine.h"

#include <string_view>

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

} // namespace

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

bool ForEachRegexHitStraightforward(TRegexEngine& engine, TSynEditStringList& lines,
                                    const std::string& fileName, const THitHandler& onHit) {
  lines.LoadFromFile(fileName);
  engine.SetExtraPrefilters(false);
  engine.SetInputString(JoinLines(lines));
  bool anyHit = false;
  for (bool found = engine.Exec(); found; found = engine.ExecNext()) {
    onHit(HitInLines(lines, WalkToPosition(lines, engine.MatchStart(0) - 1), engine.MatchLen(0)));
    anyHit = true;
  }
  return anyHit;
}
