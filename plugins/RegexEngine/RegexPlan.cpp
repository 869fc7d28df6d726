// The analyses of a program put together, the choice of its search plan, where every cost is
// weighed, and the plan's listing. Entry points: AnalyseProgram, ChoosePlan, StartStrategyName,
// DescribePlan (RegexPlan.h); TRegexEngine::SearchPlan gives the plan of the engine's program.
// Tests: tests/plugins/RegexEngine/RegexPlanTest.cpp.
#include "RegexPlan.h"
#include "LiteralScan.h"
#include "RegexEngine.h"
#include "RegexFilteredStarts.h"
#include "RegexLineEndRuns.h"
#include "RegexLineLiteralRuns.h"
#include "RegexLiteralStarts.h"
#include "RegexMatchLength.h"
#include "RegexNodeChars.h"
#include "RegexProgram.h"

#include <algorithm>

namespace regex_plan {

TStartStrategy ChooseStart(const TStartFacts& facts, bool extraPrefilters) {
  using enum TStartStrategy;
  if (facts.anchoredAtStart)
    return Anchored;
  if (!extraPrefilters)
    return facts.firstCharHint ? FirstCharHint : FirstCharSet;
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
  if (facts.filteredStarts)
    return FilteredStarts;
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
  case TStartStrategy::FilteredStarts:
    return "filtered-starts";
  case TStartStrategy::FirstCharHint:
    return "first-char-hint";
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
  text += "automaton: " +
          (plan.automaton
               ? std::string("yes")
               : "no" + (plan.automatonRefusal.empty() ? std::string()
                                                       : " (" + plan.automatonRefusal + ")")) +
          "\n";
  return text;
}

namespace {

using namespace regex_node_chars;

// The smallest count of a leading repeat for which the run scan beats the first-char filter.
constexpr int32_t kMinClassRun = 3;

// A second-char class with more members than this filters too little to pay for its test.
constexpr int kMaxUsefulSecondChars = 200;

// A pivot class with more chars than this stands almost everywhere in a text.
constexpr int kMaxPivotChars = 48;

// A prefix set with a literal of one char finds no fewer places than the first-char scans, and
// one that stands more often than this share of a text's places (a run of blanks, say) costs
// more than the scans of a class run or a line end.
constexpr size_t kMinPrefixLength = 2;
constexpr double kMaxPrefixShare = 0.01;

// The line literals pay for their scan when they stand at most this share of the places that the
// start scan would try without them.
constexpr double kLineLiteralGain = 0.5;

// The pivot runs inside the line starts pay for their scan and the walk back over each run when
// the pivot chars stand at most this share of the line starts: a pivot about as common as a line
// break (an "i" in C headers) costs more than the line starts' memchr alone.
constexpr double kPivotLineStartGain = 0.5;

// Complex loops this deep inside one another can make the backtracker's attempts explode.
constexpr int32_t kMinAutomatonLoopNesting = 2;

// The required literals are checked for when they are expected at most at this share of a text's
// places: a set that stands about everywhere, such as the blanks, turns no start away.
constexpr double kMaxRequiredShare = 0.1;

// The filter of the first char and, when few enough chars can stand second, of the second; with
// a group and its reference at the start, it compares a match's first char with the one that many
// chars on: exactly, or, when SwapCase gives every char itself or its other ASCII case, with bit
// 0x20 set in both (which takes more pairs as equal, never fewer; RepeatsItsFirstChar then
// decides). It takes a single first char as well: its vector test is as fast as memchr.
void ChooseStartFilter(const TProgramFacts& facts, TSearchPlan& plan) {
  byte_scan::TStartFilter& filter = plan.startFilter;
  // The end position is never a candidate of the filter: it reads the char after a start.
  if (facts.firstCharSet.Has(0) ||
      !byte_scan::MakeByteClass(facts.firstCharSet.bits, filter.classes[0]))
    return;
  filter.count = 1;
  filter.offsets[0] = 0;
  if (facts.secondChars && facts.secondChars->Count() <= kMaxUsefulSecondChars &&
      byte_scan::MakeByteClass(facts.secondChars->bits, filter.classes[1])) {
    filter.count = 2;
    filter.offsets[1] = 1;
  }
  plan.startFilterSet = true;
  const regex_prefilter::TBackRefCheck& backRef = facts.backRef;
  if (backRef.distance > 0 && (!backRef.folds || backRef.asciiSwap)) {
    filter.equalDistance = static_cast<size_t>(backRef.distance);
    filter.equalOrMask = backRef.folds ? 0x20 : 0;
  }
}

// The first pivot candidate whose class is small and whose most common char is rarer than the
// most common first char of a match: otherwise the start scans find fewer places than the pivot
// scan would. The expected share of a text's bytes that are its chars, when there is one.
std::optional<double> ChoosePivot(const TProgramFacts& facts, TSearchPlan& plan) {
  for (const regex_pivot_runs::TPivotCandidate& candidate : facts.pivots) {
    if (candidate.chars.Count() > kMaxPivotChars ||
        MostCommon(candidate.chars) >= MostCommon(facts.firstCharSet) ||
        !byte_scan::MakeByteClass(candidate.chars.bits, plan.pivot.filter.classes[0]))
      continue;
    plan.pivot.filter.count = 1;
    plan.pivot.filter.offsets[0] = 0;
    plan.pivot.prefix = candidate.prefix;
    plan.pivot.stages = candidate.stages;
    return ShareOfChars(candidate.chars);
  }
  return std::nullopt;
}

// The literal scans: the prefix set's when its literals are long and rare enough, the line
// literals' when no match crosses a line break and they stand at most kLineLiteralGain of the
// places that the start scan would try without them. The expected share of a text's places where
// the start scan tries a match.
double ChooseLiteralScans(const TProgramFacts& facts, TSearchPlan& plan) {
  const char* swapped = facts.chars->swappedCase;
  const regex_literals::TLiteralSet& prefix = facts.literals.prefix;
  if (prefix.known && prefix.ShortestLength() >= kMinPrefixLength &&
      regex_literals::ExpectedFrequency(prefix, swapped) <= kMaxPrefixShare)
    plan.prefixFinder = regex_literal_starts::FinderOf(prefix, swapped);
  const double candidateShare = plan.prefixFinder
                                    ? regex_literals::ExpectedFrequency(prefix, swapped)
                                    : ShareOfChars(facts.firstCharSet);
  const regex_literals::TLiteralSet& inner = facts.literals.inner;
  if (!facts.traits.consumesLineBreak && inner.known && inner.ShortestLength() > 0 &&
      regex_literals::ExpectedFrequency(inner, swapped) <= kLineLiteralGain * candidateShare)
    plan.lineLiteralFinder = regex_literal_starts::FinderOf(inner, swapped);
  if (plan.lineLiteralFinder)
    plan.linePrefix = facts.linePrefix;
  return candidateShare;
}

// Whether each literal of `starts` begins with a literal of `held`, compared as that one is: a
// place of the first stands on one of the second.
bool EachBeginsWithOneOf(const regex_literals::TLiteralSet& starts,
                         const regex_literals::TLiteralSet& held) {
  const auto beginsWith = [](const regex_literals::TLiteral& x, const regex_literals::TLiteral& y) {
    return x.text.starts_with(y.text) && (y.folds || !x.folds);
  };
  return starts.known && held.known &&
         std::all_of(starts.literals.begin(), starts.literals.end(), [&](const auto& x) {
           return std::any_of(held.literals.begin(), held.literals.end(),
                              [&](const auto& y) { return beginsWith(x, y); });
         });
}

// The scan for a set of required literals, when it is worth running: none when they would stand
// about everywhere.
std::shared_ptr<const byte_scan::TLiteralSetFinder>
RequiredFinderOf(const regex_literals::TLiteralSet& set, const char* swapped) {
  if (!set.known || set.ShortestLength() == 0 ||
      regex_literals::ExpectedFrequency(set, swapped) > kMaxRequiredShare)
    return nullptr;
  return regex_literal_starts::FinderOf(set, swapped);
}

// The required literals are the held set. Past the extraction's bounds, or where the held set
// takes the automaton (whose step per byte costs more than the scan of one literal), they are
// the longest literal on the sole chain, when there is one.
void ChooseRequiredLiterals(const TProgramFacts& facts, TSearchPlan& plan) {
  const char* swapped = facts.chars->swappedCase;
  plan.requiredLiterals = facts.literals.inner;
  plan.requiredLiteralLead = facts.literals.innerLead;
  plan.requiredFinder = RequiredFinderOf(plan.requiredLiterals, swapped);
  const bool costly =
      plan.requiredFinder && plan.requiredFinder->Scan() == byte_scan::TSetScan::Automaton;
  if ((!plan.requiredFinder || costly) && !facts.required.text.empty()) {
    plan.requiredLiterals = {};
    plan.requiredLiterals.known = true;
    plan.requiredLiterals.literals.push_back({facts.required.text, facts.required.folds, false});
    plan.requiredLiteralLead = facts.required.lead;
    plan.requiredFinder = RequiredFinderOf(plan.requiredLiterals, swapped);
  }
  if (!plan.requiredFinder) {
    plan.requiredLiterals = {};
    plan.requiredLiteralLead = 0;
  }
}

// The expected share of a text's places where a line ends, and where one starts: those after a
// line break. The scans for line starts and line ends try about that many.
double ShareOfLineBreaks(const TProgramFacts& facts) {
  return ShareOfChars(facts.chars->lineBreaks);
}

TStartFacts StartFactsOf(const TProgramFacts& facts, const TSearchPlan& plan) {
  TStartFacts start;
  start.anchoredAtStart = facts.hints.anchoredAtStart;
  start.lineStarts = plan.lineStarts.count > 0;
  start.lineEndRuns = plan.lineEndRunSet.Count() > 0;
  start.prefixLiterals = plan.prefixFinder != nullptr;
  start.classRuns = plan.classRun.min > 0;
  start.filteredStarts = plan.startFilterSet;
  start.firstCharHint = facts.hints.firstCharHint != 0;
  return start;
}

// The parts of a plan that hold with the prefilters on and off: the compile hints and what every
// match is known to hold.
TSearchPlan HintPlanOf(const TProgramFacts& facts) {
  TSearchPlan plan;
  plan.firstCharSet = facts.firstCharSet;
  plan.firstCharHint = facts.hints.firstCharHint;
  plan.mustContain = facts.hints.mustContain;
  if (!plan.mustContain.empty())
    plan.mustContainRarest =
        byte_scan::RarestByteIndex(plan.mustContain.data(), plan.mustContain.size());
  plan.prefixLiterals = facts.literals.prefix;
  ChooseRequiredLiterals(facts, plan);
  plan.matchesWithinLines = facts.matchesWithinLines;
  plan.maxMatchLength = facts.maxMatchLength;
  return plan;
}

// The lazy DFA, for a program it represents, where the backtracker's attempts cost more than the
// automaton's step over each char (about 2 ns, measured on the bench's typed set): counted loops
// inside one another, whose attempts can take time far beyond the subject's length; and a start
// whose chars are more common than line breaks, with no literal or pivot scan to limit the
// candidates, in a pattern whose matches can cross lines, so that each failed attempt reads on
// («(?m)\s+$»). Where a scan finds few candidates (literals, line starts, pivot chars), or a match
// stays inside a line, the backtracker reads less than the automaton.
void ChooseAutomaton(const TProgramFacts& facts, TSearchPlan& plan) {
  using enum TStartStrategy;
  plan.automatonRefusal = facts.automatonRefusal;
  if (!facts.automatonRefusal.empty() || plan.start == Anchored) {
    plan.automaton = false;
    return;
  }
  const bool countedNests = facts.loopNesting >= kMinAutomatonLoopNesting;
  const bool manyReadingStarts = (plan.start == FilteredStarts || plan.start == FirstCharSet) &&
                                 !plan.lineLiteralRuns && !plan.pivotRuns &&
                                 !facts.matchesWithinLines &&
                                 ShareOfChars(facts.firstCharSet) > ShareOfLineBreaks(facts);
  plan.automaton = countedNests || manyReadingStarts;
}

} // namespace

TProgramFacts AnalyseProgram(const regex_program::TCompiledProgram& program, bool leadingRepeat) {
  TProgramFacts facts;
  facts.chars = &program.chars;
  const char* const programStart[] = {program.FirstNode()};
  const std::optional<TRegexCharSet> firstChars = FirstCharsFrom(program, programStart);
  facts.firstCharsKnown = firstChars.has_value();
  facts.firstCharSet = firstChars.value_or(TRegexCharSet{});
  facts.hints = regex_prefilter::SearchHintsOf(program, leadingRepeat);
  facts.traits = regex_prefilter::ProgramTraitsOf(program);
  facts.matchesWithinLines =
      regex_prefilter::MatchesWithinLines(program, facts.traits, facts.firstCharSet);
  facts.maxMatchLength = regex_match_length::MaxMatchLength(program);
  // The analyses of pattern shapes look at the chain of a sole top-level alternative.
  const char* soleChain = regex_program::SoleAlternativeChain(program.Bytes());
  facts.required = regex_prefilter::RequiredLiteralOf(program, soleChain);
  facts.lineStarts = regex_line_starts::LineStartCharsOf(program, soleChain);
  facts.leadingRunOperand = regex_prefilter::LeadingRunOperandOf(soleChain, facts.traits);
  facts.backRef = regex_prefilter::BackRefCheckOf(program, soleChain);
  facts.classRun = regex_class_runs::LeadingClassRunOf(program, soleChain);
  facts.secondChars = regex_filtered_starts::SecondCharsOf(program);
  facts.pivots = regex_pivot_runs::PivotCandidatesOf(program, soleChain);
  facts.lineEndRun = regex_line_end_runs::LineEndRunOf(program, soleChain);
  facts.wordStartsOnly =
      regex_word_starts::WordStartsOnlyOf(program, soleChain, facts.firstCharSet);
  facts.repeatedRun = regex_repeated_run::RepeatedRunOf(program, soleChain);
  facts.literals = regex_literals::ExtractLiterals(program.Text(), program.chars.swappedCase);
  // The chars before a literal found at the start of a node of the top-level chain are those
  // that the nodes before it take.
  if (soleChain != nullptr && facts.literals.innerNode >= 0)
    facts.linePrefix = regex_line_literal_runs::LinePrefixOf(
        program, soleChain, program.Bytes() + facts.literals.innerNode);
  return facts;
}

TSearchPlan ChoosePlan(const TProgramFacts& facts, bool extraPrefilters) {
  TSearchPlan plan = HintPlanOf(facts);
  if (!extraPrefilters) {
    plan.start = ChooseStart(StartFactsOf(facts, plan), false);
    ChooseAutomaton(facts, plan);
    return plan;
  }
  if (facts.classRun.min >= kMinClassRun)
    plan.classRun = facts.classRun;
  ChooseStartFilter(facts, plan);
  const std::optional<double> pivotShare = ChoosePivot(facts, plan);
  // The line-end scan looks at every line end, the start filter with the leading-run skip at the
  // first char of each run of the class: the first pays only for a class more common than the
  // line breaks, such as the blanks, not for a rare one such as a tab.
  if (facts.lineEndRun && ShareOfChars(*facts.lineEndRun) > ShareOfLineBreaks(facts))
    plan.lineEndRunSet = *facts.lineEndRun;
  const double candidateShare = ChooseLiteralScans(facts, plan);
  plan.lineStarts = facts.lineStarts;
  plan.start = ChooseStart(StartFactsOf(facts, plan), true);

  using enum TStartStrategy;
  const bool anchored = plan.start == Anchored;
  plan.lineLiteralRuns = !anchored && plan.lineLiteralFinder != nullptr;
  if (plan.lineLiteralRuns)
    plan.lineLiterals = facts.literals.inner;
  // The runs before a pivot char, when neither the line literals nor the scan for line ends
  // already limits the candidates to fewer places, nor the line starts stand less often than the
  // pivot chars by kPivotLineStartGain, nor the prefix literals less often than the pivot chars.
  plan.pivotRuns =
      pivotShare.has_value() && !plan.lineLiteralRuns && !anchored && plan.start != LineEndRuns &&
      (plan.start != LineStarts || *pivotShare <= kPivotLineStartGain * ShareOfLineBreaks(facts)) &&
      (plan.start != PrefixLiterals || *pivotShare < candidateShare);
  plan.pivotStages = plan.pivotRuns ? plan.pivot.stages.count : 0;
  // The scan that gives the candidates may already be a scan for the required literals: the line
  // literals' runs, or the prefix set's places when each prefix begins with a required literal.
  // Then no start that it finds lacks one, and a subject where it finds none ends the search: a
  // check of each start would scan the subject twice.
  plan.checksRequiredLiteral =
      plan.requiredFinder != nullptr &&
      !(plan.lineLiteralRuns && plan.requiredLiterals == plan.lineLiterals) &&
      !(plan.start == PrefixLiterals &&
        EachBeginsWithOneOf(facts.literals.prefix, plan.requiredLiterals));
  plan.leadingRunOperand = facts.leadingRunOperand;
  // The line-end scan starts each attempt at the first place of a run already.
  plan.skipsLeadingRun = facts.leadingRunOperand != nullptr && plan.start != LineEndRuns;
  plan.wordStartsOnly = facts.wordStartsOnly;
  plan.backRefDistance = facts.backRef.distance;
  plan.backRefFolds = facts.backRef.folds;
  plan.repeatedRunCheck = facts.repeatedRun.has_value();
  if (facts.repeatedRun)
    plan.repeatedRun = *facts.repeatedRun;
  plan.checksCandidates = plan.backRefDistance > 0 || plan.wordStartsOnly ||
                          plan.repeatedRunCheck || plan.checksRequiredLiteral;
  plan.skipsPastFailures = plan.leadingRunOperand != nullptr || plan.wordStartsOnly;
  ChooseAutomaton(facts, plan);
  return plan;
}

} // namespace regex_plan

namespace {

const regex_plan::TSearchPlan kNoPlan;

} // namespace

const regex_plan::TSearchPlan& TRegexEngine::SearchPlan() {
  if (!EnsureProgram())
    return kNoPlan;
  return CompiledSearchPlan();
}

const regex_plan::TSearchPlan& TRegexEngine::CompiledSearchPlan() const {
  if (!program)
    return kNoPlan;
  return *activePlan;
}
