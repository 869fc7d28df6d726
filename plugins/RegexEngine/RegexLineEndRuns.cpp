// The start scan of a pattern that is a run of one class up to a multi-line "$", such as
// «[ \t]+$»: the search goes from line end to line end and walks back over the class to the
// earliest start, instead of trying every char of the class inside the lines.
// Entry points: LineEndRunOf (per compile, RegexLineEndRuns.h), SearchLineEndRuns (the search
// driver). Tests: tests/plugins/RegexEngine/RegexLineEndRunsTest.cpp.
#include "RegexLineEndRuns.h"
#include "RegexEngine.h"
#include "RegexNodeChars.h"
#include "RegexProgram.h"

using namespace regex_program;

namespace regex_line_end_runs {

// The program's sole chain is «X{n,}$» (greedy or lazy, n at least 1, no bound: a subject holds
// fewer chars than kUnboundedMax) of a one-char node or a
// one-char literal X that takes some chars, none of which a line end can begin with: NUL, a line
// break, the paired separator's first char. A "$" then holds at no char that X takes, so from any
// start p the repeat can end only where the run of X chars from p ends, and the attempt at p
// matches exactly when that place is a line end and the run from p there is n chars long at least.
// All the starts of one run lead to the same place and the earliest is the longest, so per run only
// its first start (or the search's first position, inside it) is worth an attempt, and the runs
// that end elsewhere than at a line end none.
std::optional<TRegexCharSet> LineEndRunOf(const TCompiledProgram& program, const char* soleChain) {
  const TCharSettings& chars = program.chars;
  const char* repeat = soleChain == nullptr ? nullptr : PastComments(soleChain);
  if (repeat == nullptr || !chars.separatorStartsKnown || !IsSimpleRepeat(OpcodeOf(repeat)))
    return std::nullopt;
  const TSimpleRepeat run = SimpleRepeatOf(repeat);
  const uint8_t operand = OpcodeOf(run.operand);
  if (run.min < 1 || run.max < kUnboundedMax || IsBackRef(operand) || operand == opAnyButSeparator)
    return std::nullopt;
  const char* lineEnd = PastComments(NextNodeOf(repeat));
  if (lineEnd == nullptr || OpcodeOf(lineEnd) != opLineEnd)
    return std::nullopt;
  const char* end = PastComments(NextNodeOf(lineEnd));
  if (end == nullptr || OpcodeOf(end) != opEnd)
    return std::nullopt;
  TRegexCharSet taken;
  if (!regex_node_chars::AddConsumedChars(chars, run.operand, taken))
    return std::nullopt;
  // No char of the run may begin a line end (the separator starts are a byte class, not a set).
  const auto& separatorStarts = chars.separatorStarts.classes[0];
  bool startsLineEnd = false;
  taken.ForEach([&](unsigned char c) { startsLineEnd = startsLineEnd || separatorStarts.Has(c); });
  if (taken.Count() == 0 || startsLineEnd)
    return std::nullopt;
  return taken;
}

} // namespace regex_line_end_runs

// Candidates are the first places of the runs of lineEndRunSet chars that end right before a
// char that a line end can begin with (separatorStarts, which the NUL at the end of the subject
// is one of), clipped to `from`. A run ends at such a char, which none of it takes, so the scan
// goes on after it; the attempt itself asks whether the place is a line end.
bool TRegexEngine::SearchLineEndRuns(const char* from, const char* last) {
  const TRegexCharSet& lineEndRunSet = activePlan->lineEndRunSet;
  for (const char* p = from; p <= last;) {
    const char* lineEnd = byte_scan::FindFilteredStart(p, inputEnd + 1, Chars().separatorStarts);
    if (lineEnd == nullptr)
      return false;
    const char* runStart = lineEnd;
    while (runStart > p && lineEndRunSet.Has(static_cast<unsigned char>(runStart[-1])))
      --runStart;
    if (runStart > last)
      return false;
    if (runStart < lineEnd && TryMatchAt(runStart))
      return true;
    p = lineEnd + 1;
  }
  return false;
}
