// libFuzzer harness of the engine: compiles a pattern under the modifiers and settings that the
// input chooses, runs Exec and ExecNext over each of its subjects in turn (each one reassigned
// to the same object, with the i modifier switched between them so the program is rebuilt), and
// checks that the memoised matcher finds exactly what the default one finds. Any crash,
// sanitizer report, exception other than ERegexEngine, disagreement or overlong search is a
// finding. Entry point: LLVMFuzzerTestOneInput; built and run by scripts/run-fuzz.sh.
//
// Input: byte 0 holds the settings (bits 0 to 5 the modifiers i r s g m x, bit 6 switches the
// paired line separator off), then the pattern up to the first NUL, then the subjects, one after
// another, each ended by a NUL. The sizes are bounded so that a run tries many inputs: programs
// with back-references keep the plain backtracker, whose time is exponential in the subject's
// length on some shapes, so their subjects are cut shorter.
#include "RegexEngine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kMaxPatternLength = 128;
constexpr size_t kMaxSubjectLength = 256;
constexpr size_t kMaxBackRefSubjectLength = 6;
constexpr size_t kMaxSubjects = 4;
constexpr int kMaxMatchesPerSubject = 64;
constexpr size_t kStackCapBytes = size_t{256} << 20;

struct TInput {
  uint32_t modifiers = 0;
  bool noPairedSeparator = false;
  std::string pattern;
  std::vector<std::string> subjects;
};

bool HasBackReference(const std::string& pattern) {
  for (size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] == '\\' && pattern[i + 1] >= '1' && pattern[i + 1] <= '9')
      return true;
    if (pattern[i] == '\\')
      ++i;
  }
  return false;
}

TInput ParseInput(const uint8_t* data, size_t size) {
  TInput input;
  input.modifiers = data[0] & 63u;
  input.noPairedSeparator = (data[0] & 64u) != 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t patternEnd = rest.find('\0');
  input.pattern = std::string(rest.substr(0, std::min(patternEnd, kMaxPatternLength)));
  const size_t subjectLimit =
      HasBackReference(input.pattern) ? kMaxBackRefSubjectLength : kMaxSubjectLength;
  while (patternEnd != std::string_view::npos && input.subjects.size() < kMaxSubjects) {
    rest.remove_prefix(std::min(rest.size(), rest.find('\0') + 1));
    if (rest.empty())
      break;
    const size_t end = rest.find('\0');
    input.subjects.emplace_back(rest.substr(0, std::min({end, subjectLimit, rest.size()})));
    if (end == std::string_view::npos)
      break;
  }
  return input;
}

// Every match's group spans, or the error code that ended the search.
struct TOutcome {
  std::vector<std::vector<int>> matches;
  int error = 0;

  bool operator==(const TOutcome&) const = default;
};

TOutcome FindAll(TRegexEngine& engine, const std::string& subject) {
  TOutcome outcome;
  try {
    engine.SetInputString(subject);
    for (bool found = engine.Exec();
         found && static_cast<int>(outcome.matches.size()) < kMaxMatchesPerSubject;
         found = engine.ExecNext()) {
      std::vector<int> spans;
      for (int n = 0; n < 15; ++n) {
        spans.push_back(engine.MatchStart(n));
        spans.push_back(static_cast<int>(engine.MatchText(n).size()));
      }
      const int start = engine.MatchStart(0);
      if (start < 1 || static_cast<size_t>(start) + engine.MatchText(0).size() > subject.size() + 1)
        std::abort(); // a match outside the subject
      outcome.matches.push_back(std::move(spans));
    }
  } catch (const ERegexEngine& error) {
    outcome.error = error.Code;
  }
  return outcome;
}

void Configure(TRegexEngine& engine, const TInput& input) {
  engine.SetModifierFlags(input.modifiers);
  if (input.noPairedSeparator)
    engine.SetLinePairedSeparator("");
  engine.SetBacktrackStackCap(kStackCapBytes);
  engine.SetExpression(input.pattern);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  const TInput input = ParseInput(data, size);
  TRegexEngine engine;
  TRegexEngine memoised;
  Configure(engine, input);
  Configure(memoised, input);
  memoised.SetFailureMemoThreshold(0);
  for (size_t i = 0; i < input.subjects.size(); ++i) {
    if (i % 2 == 1) {
      engine.SetModifierFlags(engine.ModifierFlags() ^ rmI);
      memoised.SetModifierFlags(memoised.ModifierFlags() ^ rmI);
    }
    const TOutcome plain = FindAll(engine, input.subjects[i]);
    const TOutcome withMemo = FindAll(memoised, input.subjects[i]);
    // Error 1016 depends on the stack's size, which the memo changes; everything else must agree.
    if (!(plain == withMemo) && plain.error != 1016 && withMemo.error != 1016) {
      std::fprintf(stderr, "memoised matcher disagrees: %zu vs %zu matches, errors %d vs %d\n",
                   plain.matches.size(), withMemo.matches.size(), plain.error, withMemo.error);
      std::abort();
    }
  }
  return 0;
}
