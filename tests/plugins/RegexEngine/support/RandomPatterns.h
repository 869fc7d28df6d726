// Random small patterns for the differential tests: TPatternGenerator draws them over the
// letters a, b, c (and A), RandomFlags the modifier letters to compile them with and
// RandomPatternSubject a subject of their letters, line breaks, a space and a digit. Used by
// RegexOracleTest and RegexPrefilterTest; RandomPieceSubject a subject of given pieces, used by
// the tests of the start scans.
#pragma once

#include <random>
#include <string>

// Random patterns over the letters a, b, c (and A for case folding), with groups, alternation,
// every quantifier form, classes, anchors, word boundaries, back-references and modifiers.
class TPatternGenerator {
public:
  explicit TPatternGenerator(std::mt19937& random) : random(random) {}

  std::string Pattern() {
    groups = 0;
    return Alternation(0);
  }

private:
  std::mt19937& random;
  int groups = 0;

  int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

  template <size_t N>
  std::string OneOf(const char* const (&choices)[N]) {
    return choices[Below(static_cast<int>(N))];
  }

  std::string Alternation(int depth) {
    std::string text = Sequence(depth);
    while (Chance(depth == 0 ? 25 : 35))
      text += "|" + Sequence(depth);
    return text;
  }

  std::string Sequence(int depth) {
    std::string text;
    const int pieces = depth == 0 ? 1 + Below(4) : Below(4);
    for (int i = 0; i < pieces; ++i)
      text += Piece(depth);
    return text;
  }

  // Groups are quantified more often than other atoms: loops are where matchers go wrong.
  std::string Piece(int depth) {
    if (depth < 3 && groups < 9 && Chance(25)) {
      ++groups;
      return "(" + Alternation(depth + 1) + ")" + (Chance(60) ? Quantifier() : "");
    }
    return Atom() + (Chance(35) ? Quantifier() : "");
  }

  std::string Quantifier() {
    static const char* const quantifiers[] = {"*",    "+",      "?",      "*?",    "+?",    "??",
                                              "{0}",  "{1}",    "{2}",    "{0,1}", "{1,2}", "{0,}",
                                              "{2,}", "{1,3}?", "{0,2}?", "{2,3}", "{0,}?", "{1,}"};
    return OneOf(quantifiers);
  }

  std::string Atom() {
    const int kind = Below(100);
    if (kind < 50) {
      static const char* const letters[] = {"a", "a", "b", "b", "c", "A", "ab", "ba"};
      return OneOf(letters);
    }
    if (kind < 66) {
      static const char* const classes[] = {"[ab]", "[^a]", "[a-c]", "[^bc]", "[aA]", "\\w",
                                            "\\W",  "\\s",  "\\S",   "\\d",   ".",    "[^\\w]"};
      return OneOf(classes);
    }
    if (kind < 76) {
      static const char* const anchors[] = {"^", "$", "\\b", "\\B", "\\A", "\\Z"};
      return OneOf(anchors);
    }
    if (kind < 86) {
      static const char* const references[] = {"\\1", "\\1", "\\2", "\\3"};
      return OneOf(references);
    }
    if (kind < 92) {
      static const char* const modifiers[] = {"(?i)", "(?-i)", "(?m)",  "(?-m)",
                                              "(?s)", "(?-s)", "(?-g)", "(?g)"};
      return OneOf(modifiers);
    }
    static const char* const escapes[] = {"\\r", "\\n", "\\x00", "\\x41", " ", "1"};
    return OneOf(escapes);
  }
};

// Modifier letters for ApplyFlags, mostly none.
inline std::string RandomFlags(std::mt19937& random) {
  static const char* const flags[] = {"", "", "", "i", "m", "-s", "-g", "im", "m-s", "i-g"};
  return flags[random() % (sizeof flags / sizeof flags[0])];
}

// A subject of at most maxLength chars drawn from the patterns' letters and a few others.
inline std::string RandomPatternSubject(std::mt19937& random, int maxLength) {
  static const char alphabet[] = {'a', 'a', 'a', 'b', 'b', 'c', 'A', '\r', '\n', ' ', '1'};
  const int length = static_cast<int>(random() % static_cast<unsigned>(maxLength + 1));
  std::string subject;
  for (int i = 0; i < length; ++i)
    subject += alphabet[random() % sizeof alphabet];
  return subject;
}

// A subject of `count` pieces, each drawn from `pieces`.
template <size_t N>
std::string RandomPieceSubject(std::mt19937& random, const char* const (&pieces)[N], size_t count) {
  std::uniform_int_distribution<size_t> pick(0, N - 1);
  std::string text;
  for (size_t i = 0; i < count; ++i)
    text += pieces[pick(random)];
  return text;
}
