// shapes_bench: the time of a find-all over subjects of 10^2 to 10^6 chars on the shapes that make
// a backtracker's time explode, for TRegexEngine, the PCRE2 interpreter (which stops at its match
// limit) and PCRE2 JIT. Prints a Markdown table (the "Explosive shapes" section of
// bench/RESULTS.md). Entry point: main; run by bench/run.sh.
#include "FindAllEngines.h"
#include "RegexEngine.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The subject: lead, then n chars of unit repeated, then tail. A shape with a target must take
// at most that long at every length.
struct TShape {
  const char* pattern;
  const char* lead;
  const char* unit;
  const char* tail;
  double targetSeconds = 0; // 0: none
};

// Lines of twenty words and a "!", the subject of the ordinary shapes.
constexpr const char* kWordLine =
    "word word word word word word word word word word word word word word word word word word "
    "word word !\n";
constexpr double kOrdinaryTarget = 1.0;

// The same shapes and subjects as the engine's tests (tests/.../support/ExplosiveShapes.cpp),
// written for every engine: the case-insensitive row says so inline; then the shapes that a
// search refuses by the char every match needs, and nested counted loops.
const TShape kShapes[] = {
    {"(a+)+b", "", "a", "!b"},
    {"(?i)(a+)+b", "", "a", ""},
    {"(a{0,})*b", "", "a", "-b"},
    {"(x+x+)+y", "", "x", "-y"},
    {"(x+)+y", "", "x", "-y"},
    {"(\\w+\\w+)+!", "", "a", "-!"},
    {"(\\w+)+t", "", "a", "!t"},
    {"(\\w?\\w)+!", "", "a", "-!"},
    {"(a|a)*b", "", "a", "-b"},
    {"(a|aa)*c", "", "a", "-c"},
    {"(a|aa)+c", "", "a", "-c"},
    {"^(\\w+\\s?)*$", "", "a", "!"},
    {"(\\w+){30}!", "", "a", "-!"},
    {"(.*a){12}", "aaaaaaaaaaa", "b", ""},
    {"((a|aa){1,3}){1,4}c", "", "a", "-c"},
    {"((a+){2,3}){2,4}c", "", "a", "-c"},
    {"[^f]*[^f]*[^f]*[^f]*[\\xfd]", "", "a", ""},
    {"(a|b)*$", "", "a", "\r\nb"},
    // A group's close between a repeat and the char that must follow it.
    {"(\\d+)x", "", "1", "!x"},
    {"(a+)b", "", "a", "!b"},
    {"(\\w+)\\s*=", "", "a", "!="},
    {"(x|\\d+)y", "", "1", "!y"},
    // Each iteration can end at every comma after it.
    {"(.*,){11}P", "", ",", "QP"},
    {"(?i)(.*,){11}P", "", ",", "QP"},
    // Without the char that must end a match, in either case.
    {"(?i)(x+x+)+y", "", "x", ""},
    {"(.*a){12}b", "", "a", ""},
    {"(?i)(.*a){12}b", "", "a", ""},
    // The char that must end a match stands only before the run: at its start, where no match
    // can have it (each takes 12 chars before it), and further on, where the matcher must show
    // that none does.
    {"(.*a){12}b", "b", "a", ""},
    {"(?i)(.*a){12}b", "B", "a", ""},
    {"(.*a){12}b", "xxxxxxxxxxxxxxxxxxxxb", "a", ""},
    {"(?i)(.*a){12}b", "xxxxxxxxxxxxxxxxxxxxB", "a", ""},
    {"(a{0,1000}){1000}b", "", "a", ""},
    {"(?i)(a{0,1000}){1000}b", "", "a", ""},
    // Nested counted loops whose counts the failure table cannot key past a few thousand chars.
    {"(((((a{2,6}){2,6}){2,6}){2,6}){2,6})[!?]", "", "a", "b!"},
    // Ordinary patterns that a backtracker makes quadratic or worse, with a target: a repeat to
    // the end before a char that stands only before the starts, in either case mode and in
    // other letters, and loops whose upper bounds the run reaches.
    {"w.*x", "!x b\n", kWordLine, "", kOrdinaryTarget},
    {"(?i)w.*x", "!x b\n", kWordLine, "", kOrdinaryTarget},
    {"r.*x", "!x b\n", kWordLine, "", kOrdinaryTarget},
    {"w.*[xy]", "!x b\n", kWordLine, "", kOrdinaryTarget},
    {"(?m)^.*$x", "!x b\n", kWordLine, "", kOrdinaryTarget},
    {"(?m)^.*$y", "!x b\n", kWordLine, "", kOrdinaryTarget},
    {"(?m)^.*x$", "!x b\n", kWordLine, "", kOrdinaryTarget},
    {"(?m)^.*?$x", "!x b\n", kWordLine, "", kOrdinaryTarget},
    {"(?m)^.*$x", "", kWordLine, "!x b\n", kOrdinaryTarget},
    {"(a|aa){0,2000}c", "", "a", "bc", kOrdinaryTarget},
    {"(?i)(a|aa){0,2000}c", "", "a", "bc", kOrdinaryTarget},
    {"(b|bb){0,500}d", "", "b", "cd", kOrdinaryTarget},
    {"((a|aa){1,30}){1,30}c", "", "a", "bc", kOrdinaryTarget},
    {"(((a|b){1,9}){1,9}){1,9}c", "", "ab", "xc", kOrdinaryTarget},
    {"((((a|b){1,99}){1,99}){1,99}){1,99}c", "", "ab", "xc", kOrdinaryTarget},
    // Their family: lazy loops, the other case mode, a nest of five.
    {"((a|aa){1,30}?){1,30}c", "", "a", "bc", kOrdinaryTarget},
    {"(?i)(((a|b){1,9}?){1,9}){1,9}?c", "", "ab", "xC", kOrdinaryTarget},
    {"((((a|b){1,99}?){1,99}){1,99}?){1,99}c", "", "ab", "xc", kOrdinaryTarget},
    {"(((((a|b){1,9}){1,9}){1,9}){1,9}){1,9}c", "", "ab", "xc", kOrdinaryTarget},
    // Nests that match far from the start: every start before the match fails on the bounds
    // alone, which the loops without their bounds cannot tell. Linear, but at about 70 us a
    // char, so without the target of the ordinary shapes above.
    {"(((a|b){1,9}){1,9}){1,9}c", "", "a", "c"},
    {"((a|aa){1,30}){1,30}c", "", "a", "c"},
};

constexpr size_t kLengths[] = {100, 1000, 10000, 100000, 1000000};
// A length whose run took longer than this is the last one measured for that engine and shape,
// and so is one after which the growth so far predicts a longer run for the next length (a
// quadratic engine takes a hundred times longer there); times too short to tell from noise are
// taken to grow tenfold, as the lengths do.
constexpr double kGiveUpSeconds = 30.0;
constexpr double kShortestGrowthBase = 0.001;

struct TCell {
  std::string text;
  double seconds = 0;
};

// The engine keeps its failure table for the subject it was given, so every timed run of it is
// a new object: the first search on a subject is what a user waits for.
size_t EngineFindAll(const std::string& pattern, const std::string& subject) {
  TRegexEngine engine;
  engine.SetExpression(pattern);
  engine.SetInputString(subject);
  size_t count = 0;
  for (bool found = engine.Exec(); found; found = engine.ExecNext())
    ++count;
  return count;
}

std::string FormatSeconds(double seconds) {
  char text[64];
  if (seconds < 0.001)
    std::snprintf(text, sizeof text, "%.0f µs", seconds * 1e6);
  else if (seconds < 1)
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
  else
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}

std::string FormatCell(double seconds, size_t matches) {
  return FormatSeconds(seconds) + " (" + std::to_string(matches) + ")";
}

// One find-all, timed; repeated while the total stays short, so fast cells are not noise.
TCell Measure(TFinderKind kind, const std::string& pattern, const std::string& subject) {
  try {
    std::unique_ptr<TFindAll> finder;
    if (kind != TFinderKind::Engine)
      finder = MakeFinder(kind, pattern, subject);
    int runs = 0;
    double total = 0;
    size_t matches = 0;
    do {
      const auto start = std::chrono::steady_clock::now();
      matches = finder ? finder->CountMatches() : EngineFindAll(pattern, subject);
      total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ++runs;
    } while (total < 0.2 && runs < 20);
    const double seconds = total / runs;
    return {FormatCell(seconds, matches), seconds};
  } catch (const std::exception& error) {
    std::string what = error.what();
    if (what.find("match limit") != std::string::npos)
      return {"match-limit error", 0};
    return {"error: " + what, 0};
  }
}

// lead + n chars of unit repeated + tail.
std::string SubjectOf(const TShape& shape, size_t length) {
  std::string run;
  const std::string unit = shape.unit;
  while (run.size() < length)
    run += unit;
  run.resize(length);
  return shape.lead + run + shape.tail;
}

std::string EscapeCell(const std::string& text) {
  std::string escaped;
  for (const char c : text)
    escaped += c == '|' ? std::string("\\|") : std::string(1, c);
  return escaped;
}

} // namespace

int main() {
  const TFinderKind kinds[] = {TFinderKind::Engine, TFinderKind::Pcre2Interpreter,
                               TFinderKind::Pcre2Jit};
  std::printf("| Shape, subject | Target | Engine |");
  for (const size_t length : kLengths)
    std::printf(" n = %zu |", length);
  std::printf("\n|---|---|---|");
  for (size_t i = 0; i < std::size(kLengths); ++i)
    std::printf("---|");
  std::printf("\n");
  for (const TShape& shape : kShapes) {
    for (const TFinderKind kind : kinds) {
      // A unit of a whole line is named, not shown.
      const std::string unit =
          shape.unit == kWordLine ? "lines of twenty «word» and «!»" : shape.unit;
      std::string subjectText = std::string(shape.lead) + "<" + unit + " x n chars>" + shape.tail;
      for (const std::string from : {"\r", "\n"})
        for (size_t at; (at = subjectText.find(from)) != std::string::npos;)
          subjectText.replace(at, 1, from == "\r" ? "\\r" : "\\n");
      std::string target;
      if (shape.targetSeconds > 0)
        target = FormatSeconds(shape.targetSeconds);
      std::printf("| «%s» on %s | %s | %s |", EscapeCell(shape.pattern).c_str(),
                  EscapeCell(subjectText).c_str(), target.c_str(), FinderName(kind).c_str());
      bool gaveUp = false;
      double previousSeconds = 0;
      for (const size_t length : kLengths) {
        if (gaveUp) {
          std::printf(" not run |");
          continue;
        }
        const TCell cell = Measure(kind, shape.pattern, SubjectOf(shape, length));
        const double growth =
            previousSeconds >= kShortestGrowthBase ? cell.seconds / previousSeconds : 10.0;
        gaveUp = cell.seconds > kGiveUpSeconds || cell.seconds * growth > kGiveUpSeconds;
        previousSeconds = cell.seconds;
        const bool missed = kind == TFinderKind::Engine && shape.targetSeconds > 0 &&
                            cell.seconds > shape.targetSeconds;
        std::printf(" %s%s |", cell.text.c_str(), missed ? " **over target**" : "");
        std::fflush(stdout);
      }
      std::printf("\n");
    }
  }
  return 0;
}
