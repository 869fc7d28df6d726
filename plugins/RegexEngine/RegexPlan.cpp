// The choice of a search plan's start strategy and its listing. Entry points: ChooseStart,
// StartStrategyName, DescribePlan (RegexPlan.h); TRegexEngine::SearchPlan and ChoosePlan put a
// program's facts together. Tests: tests/plugins/RegexEngine/RegexPlanTest.cpp.
#include "RegexPlan.h"
#include "RegexEngine.h"

namespace regex_plan {

TStartStrategy ChooseStart(const TStartFacts& facts, bool extraPrefilters) {
  using enum TStartStrategy;
  if (facts.anchoredAtStart)
    return Anchored;
  if (!extraPrefilters)
    return facts.firstCharHint ? FirstChars : FirstCharSet;
  // The scans that find fewer candidates come first: a literal of two chars or more is rarer
  // than a line start (the literal after a multi-line "^" stands at a line start, where the
  // attempt's first node checks it), a line start or a line end rarer than any char, and a run
  // of a class rarer than one char of it.
  if (facts.prefixLiterals)
    return PrefixLiterals;
  if (facts.lineStarts)
    return LineStarts;
  if (facts.lineEndRuns)
    return LineEndRuns;
  if (facts.classRuns)
    return ClassRuns;
  if (facts.wordStarts)
    return WordStarts;
  if (facts.filteredStarts)
    return FilteredStarts;
  if (facts.firstCharHint || facts.fewFirstChars)
    return FirstChars;
  return FirstCharSet;
}

const char* StartStrategyName(TStartStrategy start) {
  switch (start) {
  case TStartStrategy::Anchored:
    return "anchored";
  case TStartStrategy::LineStarts:
    return "line-starts";
  case TStartStrategy::LineEndRuns:
    return "line-end-runs";
  case TStartStrategy::PrefixLiterals:
    return "prefix-literals";
  case TStartStrategy::ClassRuns:
    return "class-runs";
  case TStartStrategy::WordStarts:
    return "word-starts";
  case TStartStrategy::FilteredStarts:
    return "filtered-starts";
  case TStartStrategy::FirstChars:
    return "first-chars";
  case TStartStrategy::FirstCharSet:
    return "first-char-set";
  }
  return "?";
}

namespace {

std::string QuotedText(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (u < 0x20 || u >= 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      quoted += "\\x";
      quoted += kHex[u >> 4];
      quoted += kHex[u & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

const char* YesNo(bool on) {
  return on ? "yes" : "no";
}

} // namespace

std::string DescribeLiterals(const regex_literals::TLiteralSet& set) {
  if (!set.known)
    return "unknown";
  std::string text;
  for (const regex_literals::TLiteral& literal : set.literals) {
    text += text.empty() ? "" : " ";
    text += QuotedText(literal.text);
    text += literal.folds ? " (either case)" : "";
    text += literal.exact ? " (whole)" : "";
  }
  return text;
}

std::string DescribePlan(const TSearchPlan& plan) {
  std::string text;
  text += std::string("start: ") + StartStrategyName(plan.start) + "\n";
  text += "prefix literals: " + DescribeLiterals(plan.prefixLiterals) + "\n";
  text += "line literal runs: " +
          (plan.lineLiteralRuns ? DescribeLiterals(plan.lineLiterals) : std::string("none")) + "\n";
  text += std::string("pivot runs: ") + YesNo(plan.pivotRuns) + "\n";
  text += "pivot stages: " +
          (plan.pivotStages == 0 ? std::string("none") : std::to_string(plan.pivotStages)) + "\n";
  text += "required literals: " + DescribeLiterals(plan.requiredLiterals) + "\n";
  text += std::string("skips leading run: ") + YesNo(plan.skipsLeadingRun) + "\n";
  text += std::string("word starts only: ") + YesNo(plan.wordStartsOnly) + "\n";
  text += "repeated first char at: " +
          (plan.backRefDistance == 0 ? std::string("none") : std::to_string(plan.backRefDistance)) +
          "\n";
  text += std::string("repeated run check: ") + YesNo(plan.repeatedRunCheck) + "\n";
  text += std::string("matches within lines: ") + YesNo(plan.matchesWithinLines) + "\n";
  text +=
      "max match length: " +
      (plan.maxMatchLength < 0 ? std::string("unbounded") : std::to_string(plan.maxMatchLength)) +
      "\n";
  return text;
}

} // namespace regex_plan

using regex_plan::TStartStrategy;

// Called once per compile, after every analysis of the program has run.
void TRegexEngine::ChoosePlan() {
  regex_plan::TStartFacts facts;
  facts.anchoredAtStart = anchoredAtStart;
  facts.lineStarts = lineStartCharCount > 0;
  facts.lineEndRuns = lineEndRunKnown;
  facts.prefixLiterals = prefixScanSet;
  facts.classRuns = leadingClassRunMin > 0;
  facts.filteredStarts = startFilterSet;
  // A single first char is found as fast by the scans for it (with its second char).
  facts.wordStarts = wordStartFilterSet && !(firstCharCount == 1 || firstCharHint != 0);
  facts.firstCharHint = firstCharHint != 0;
  facts.fewFirstChars = firstCharCount > 0;
  startWithPrefilters = regex_plan::ChooseStart(facts, true);
  startWithoutPrefilters = regex_plan::ChooseStart(facts, false);
}

TStartStrategy TRegexEngine::PlannedStart() const {
  return extraPrefilters ? startWithPrefilters : startWithoutPrefilters;
}

bool TRegexEngine::PlansLineLiteralRuns() const {
  return extraPrefilters && !anchoredAtStart && lineLiteralsSet;
}

// The runs before a pivot char, when neither the line literals nor a scan for line starts or
// line ends already limits the candidates to fewer places, nor the prefix literals stand less
// often than the pivot chars.
bool TRegexEngine::PlansPivotRuns() const {
  const TStartStrategy start = PlannedStart();
  return extraPrefilters && pivotKnown && !PlansLineLiteralRuns() &&
         start != TStartStrategy::Anchored && start != TStartStrategy::LineStarts &&
         start != TStartStrategy::LineEndRuns &&
         (start != TStartStrategy::PrefixLiterals || pivotShare < StartCandidateShare());
}

regex_plan::TSearchPlan TRegexEngine::SearchPlan() {
  if (!EnsureProgram())
    return {};
  return CompiledSearchPlan();
}

regex_plan::TSearchPlan TRegexEngine::CompiledSearchPlan() const {
  regex_plan::TSearchPlan plan;
  if (!program)
    return plan;
  plan.start = PlannedStart();
  plan.prefixLiterals = literalFacts.prefix;
  plan.lineLiteralRuns = PlansLineLiteralRuns();
  if (plan.lineLiteralRuns)
    plan.lineLiterals = lineLiterals;
  plan.pivotRuns = PlansPivotRuns();
  plan.pivotStages = plan.pivotRuns ? pivotStageCount : 0;
  plan.requiredLiterals = requiredLiterals;
  // The line-end scan starts each attempt at the first place of a run already.
  plan.skipsLeadingRun =
      extraPrefilters && leadingRunOperand != nullptr && plan.start != TStartStrategy::LineEndRuns;
  plan.wordStartsOnly = extraPrefilters && wordStartsOnly;
  plan.backRefDistance = extraPrefilters ? backRefDistance : 0;
  plan.repeatedRunCheck = extraPrefilters && repeatedRunCheck;
  plan.matchesWithinLines = matchesWithinLines;
  plan.maxMatchLength = maxMatchLength;
  return plan;
}
