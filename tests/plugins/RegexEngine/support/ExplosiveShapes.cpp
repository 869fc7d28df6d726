// The table of explosive shapes (ExplosiveShapes.h).
#include "support/ExplosiveShapes.h"

#include <ostream>

namespace {

TMatches NoMatch(int) {
  return {};
}

// The tail's last char alone, after a separator: the repeat took nothing there.
TMatches LastChar(int n) {
  return {{{n + 2, 1}}};
}

} // namespace

const std::vector<TShapeCase>& ShapeCases() {
  static const std::vector<TShapeCase> cases = {
      // Nested repeats over one char
      {"", "(a+)+b", 'a', "!b", NoMatch},
      // Folded: the "B" after the run is the required literal in its other case.
      {"i", "(a+)+b", 'a', "!B", NoMatch},
      // «(a*)*b» is refused (error 106, CompilerRefusesTheEmptyStar); this is its twin.
      {"", "(a{0,})*b", 'a', "-b",
       [](int n) {
         return TMatches{{{n + 2, 1}, {n + 2, 0}}};
       }},
      {"", "(x+x+)+y", 'x', "-y", NoMatch},
      {"", "(x+)+y", 'x', "-y", NoMatch},
      {"", "(\\w+\\w+)+!", 'a', "-!", NoMatch},
      {"", "(\\w+)+t", 'a', "!t", NoMatch},
      {"", "(\\w?\\w)+!", 'a', "-!", NoMatch},
      // Alternatives that overlap
      {"", "(a|a)*b", 'a', "-b", LastChar},
      {"", "(a|aa)*c", 'a', "-c", LastChar},
      {"", "(a|aa)+c", 'a', "-c", NoMatch},
      {"", "^(\\w+\\s?)*$", 'a', "!", NoMatch},
      // Counted loops, nested ones too
      {"", "(\\w+){30}!", 'a', "-!", NoMatch},
      {"", "(.*a){12}", 'b', "", NoMatch, "aaaaaaaaaaa"},
      // The char that must end a match stands only before every "a", far enough from the start
      // that the search cannot refuse the subject for it (every match takes 12 chars before it).
      {"", "(.*a){12}b", 'a', "", NoMatch, "xxxxxxxxxxxxxxxxxxxxb"},
      {"i", "(.*a){12}b", 'a', "", NoMatch, "xxxxxxxxxxxxxxxxxxxxB"},
      // Each iteration can end at every one of the commas after it
      {"", "(.*,){11}P", ',', "QP", NoMatch},
      {"i", "(.*,){11}P", ',', "QP", NoMatch},
      {"", "((a|aa){1,3}){1,4}c", 'a', "-c", NoMatch},
      {"", "((a+){2,3}){2,4}c", 'a', "-c", NoMatch},
      // Loops whose upper bound the run can reach, so that every count is a key of its own
      {"", "(a|aa){0,2000}c", 'a', "bc", LastChar},
      {"", "(b|bb){0,500}d", 'b', "cd", LastChar},
      {"", "((a|aa){1,30}){1,30}c", 'a', "bc", NoMatch},
      {"", "(((a|b){1,9}){1,9}){1,9}c", 'a', "xc", NoMatch},
      // Their family: lazy loops, the other case mode (deeper nests are in the shapes bench and
      // RegexMemoTest: the plain matcher and the reference take minutes on them here)
      {"", "((a|aa){1,30}?){1,30}c", 'a', "bc", NoMatch},
      {"i", "((a|aa){1,30}){1,30}c", 'a', "bC", NoMatch},
      {"", "(((a|b){1,9}?){1,9}){1,9}?c", 'a', "xc", NoMatch},
      {"i", "((a|b){1,20}?){1,20}c", 'b', "XC", NoMatch},
      // A repeat to the end, from every start, before a char that stands only before them all
      {"", "w.*[xy]", 'w', "", NoMatch, "y"},
      {"m", "^.*$[xy]", '\n', "", NoMatch, "x"},
      // Repeats that follow one another, and the cost across start positions
      {"", "[^f]*[^f]*[^f]*[^f]*[\\xfd]", 'a', "", NoMatch},
      {"", "(a|b)*$", 'a', "\r\nb",
       [](int n) {
         return TMatches{{{n + 3, 1}, {n + 3, 1}}, {{n + 4, 0}}};
       }},
  };
  return cases;
}

void PrintTo(const TShapeCase& shape, std::ostream* os) {
  *os << "flags \"" << shape.flags << "\" pattern \"" << ShowText(shape.pattern) << "\" subject \""
      << ShowText(shape.lead) << "\" + " << shape.unit << " x n + \"" << ShowText(shape.tail)
      << "\"";
}

std::string SubjectOf(const TShapeCase& c, int n) {
  return c.lead + std::string(static_cast<size_t>(n), c.unit) + c.tail;
}

TMatches ExpectedFor(const TShapeCase& c, int n) {
  TMatches matches = c.expected(n);
  for (TMatchSpans& match : matches)
    for (TSpan& span : match)
      if (span.start > 0)
        span.start += static_cast<int>(c.lead.size());
  return matches;
}
