// Line literal runs: the analysis of the chars that a match takes before its line literal
// (LinePrefixOf) and the search of the stretches before each occurrence of a line literal
// (SearchRunsWithLiteral). ChoosePlan (RegexPlan.cpp) takes them when the literals stand at few
// enough of the places that the start scan would try.
// Tests: tests/plugins/RegexEngine/RegexLineLiteralRunsTest.cpp.
#include "RegexLineLiteralRuns.h"
#include "RegexEngine.h"
#include "RegexNodeChars.h"
#include "RegexProgram.h"

#include <cstring>

using namespace regex_program;
using namespace regex_node_chars;

namespace regex_line_literal_runs {

// The chars that the nodes before the line literal's first node can take, when each of them is
// a node whose chars are known; a match's chars before its occurrence of the literal are all
// among them.
std::optional<TRegexCharSet> LinePrefixOf(const TCompiledProgram& program, const char* first,
                                          const char* literalNode) {
  TRegexCharSet prefix;
  for (const char* node = first; node != literalNode; node = NextNodeOf(node))
    if (node == nullptr || !AddConsumedChars(program.chars, node, prefix))
      return std::nullopt;
  return prefix;
}

} // namespace regex_line_literal_runs

// Where the candidates before an occurrence of the line literal begin: after the last char
// before it that no match takes ahead of the literal, or after the last line break.
const char* TRegexEngine::LineRunStart(const char* from, const char* occurrence) const {
  if (const std::optional<TRegexCharSet>& prefix = activePlan->linePrefix) {
    const char* runStart = occurrence;
    while (runStart > from && prefix->Has(static_cast<unsigned char>(runStart[-1])))
      --runStart;
    return runStart;
  }
  const char* runStart = from;
  const size_t gap = static_cast<size_t>(occurrence - from);
  for (const char breakChar : {'\r', '\n'}) {
    const auto* lastBreak = static_cast<const char*>(memrchr(from, breakChar, gap));
    if (lastBreak != nullptr && lastBreak + 1 > runStart)
      runStart = lastBreak + 1;
  }
  return runStart;
}

const char* TRegexEngine::FindLineLiteral(const char* from) const {
  return activePlan->lineLiteralFinder->Find(from, inputEnd, inputEnd);
}

// The program never consumes a line break and every match holds one of the line literals: a
// match starting at P lies in P's run of chars between line breaks and holds an occurrence of one
// at or after P in that run. So only the positions from a run's start up to an occurrence are
// tried; when the chars a match takes before the literal are known, a run ends at any other char
// too.
bool TRegexEngine::SearchRunsWithLiteral(const char* s0) {
  for (const char* p = s0; p < inputEnd;) {
    const char* occurrence = FindLineLiteral(p);
    if (occurrence == nullptr)
      return false;
    const char* runStart = LineRunStart(p, occurrence);
    if (SearchCandidates(runStart, occurrence))
      return true;
    p = occurrence + 1;
  }
  return false;
}
