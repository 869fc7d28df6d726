// Class runs: the analysis of a pattern that begins with a repeat of at least m chars of one class
// (LeadingClassRunOf) and the scan for the places where m chars of that class stand
// (SearchClassRuns, ByteClassScan.h's FindClassRun). ChoosePlan (RegexPlan.cpp) takes the scan
// for a large enough m. Tests: tests/plugins/RegexEngine/RegexClassRunsTest.cpp.
#include "RegexClassRuns.h"
#include "ByteClassScan.h"
#include "RegexEngine.h"
#include "RegexNodeChars.h"
#include "RegexProgram.h"
#include "RegexStartLoop.h"

#include <algorithm>

using namespace regex_program;
using namespace regex_node_chars;

namespace regex_class_runs {

TLeadingClassRun LeadingClassRunOf(const TCompiledProgram& program, const char* soleChain) {
  TLeadingClassRun run;
  const char* node = FirstConsumingNode(soleChain);
  if (node == nullptr || !IsSimpleRepeat(OpcodeOf(node)) || SimpleRepeatOf(node).min < 1)
    return run;
  const TSimpleRepeat repeat = SimpleRepeatOf(node);
  if (AddConsumedChars(program.chars, repeat.operand, run.chars) && IsOneCharNode(repeat.operand))
    run.min = repeat.min;
  return run;
}

} // namespace regex_class_runs

// Candidates are the places where the leading class run's min chars of its class begin.
bool TRegexEngine::SearchClassRuns(const char* from, const char* last) {
  const regex_class_runs::TLeadingClassRun& run = activePlan->classRun;
  const auto m = static_cast<size_t>(run.min);
  if (inputEnd - from < static_cast<ptrdiff_t>(m))
    return false;
  return SearchFoundStarts(from, std::min(last + 1, inputEnd - m + 1),
                           [&](const char* p, const char* to) {
                             return byte_scan::FindClassRun(p, to, run.chars.bits, m);
                           });
}
