// The start scans of the literal sets (RegexLiterals.h), derived once per compile: the places
// where a literal of the prefix set stands are the candidates, and when no match crosses a line
// break, only the stretch of a line before a literal that every match holds is searched (the
// line literals, SearchRunsWithLiteral in RegexSearch.cpp). LiteralSetScan.h picks each set's
// scan; the held set is also the required literals, which every start is checked for
// (RequiredLiteralAhead in RegexSearch.cpp).
// Entry points: DeriveLiteralStarts, DeriveRequiredLiterals, SearchPrefixLiterals.
// Tests: tests/plugins/RegexEngine/RegexLiteralsTest.cpp (the prefix scan against every match
// start), RegexPlanTest.cpp (which scans a pattern gets), RegexPrefilterTest.cpp (results).
#include "ByteRarity.h"
#include "RegexEngine.h"
#include "RegexMinLength.h"
#include "RegexProgram.h"

#include <algorithm>

using namespace regex_program;

namespace {

// A prefix set with a literal of one char finds no fewer places than the first-char scans, and
// one that stands more often than this share of a text's places (a run of blanks, say) costs
// more than the scans of a class run or a line end.
constexpr size_t kMinPrefixLength = 2;
constexpr double kMaxPrefixShare = 0.01;

// The required literals are checked for when they are expected at most at this share of a text's
// places: a set that stands about everywhere, such as the blanks, turns no start away.
constexpr double kMaxRequiredShare = 0.1;

// The line literals pay for their scan when they stand at most this share of the places that the
// start scan would try without them.
constexpr double kLineLiteralGain = 0.5;

// Whether the sets hold the same literals.
bool SameLiterals(const regex_literals::TLiteralSet& a, const regex_literals::TLiteralSet& b) {
  return a.known && b.known &&
         std::equal(a.literals.begin(), a.literals.end(), b.literals.begin(), b.literals.end(),
                    [](const regex_literals::TLiteral& x, const regex_literals::TLiteral& y) {
                      return x.text == y.text && x.folds == y.folds;
                    });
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

} // namespace

double TRegexEngine::ShareOfChars(const TRegexCharSet& chars) {
  double share = 0;
  for (int c = 0; c < 256; ++c)
    if (chars.Has(static_cast<unsigned char>(c)))
      share += literal_scan::ExpectedByteShare(static_cast<unsigned char>(c));
  return share;
}

// The expected share of a text's places where the start scan tries a match.
double TRegexEngine::StartCandidateShare() const {
  if (prefixScanSet)
    return regex_literals::ExpectedFrequency(literalFacts.prefix, Chars().swappedCase);
  return ShareOfChars(firstCharSet);
}

void TRegexEngine::DeriveLiteralStarts(const char* soleChain, const TProgramTraits& traits) {
  literalFacts = regex_literals::ExtractLiterals(CompiledProgram(), Chars().swappedCase);
  const regex_literals::TLiteralSet& prefix = literalFacts.prefix;
  prefixScanSet =
      prefix.known && prefix.ShortestLength() >= kMinPrefixLength &&
      regex_literals::ExpectedFrequency(prefix, Chars().swappedCase) <= kMaxPrefixShare &&
      prefixFinder.Build(regex_literals::NeedlesOf(prefix), Chars().swappedCase);
  lineLiteralsSet = false;
  linePrefixKnown = false;
  lineLiterals = literalFacts.inner;
  if (traits.consumesLineBreak || !lineLiterals.known || lineLiterals.ShortestLength() == 0 ||
      regex_literals::ExpectedFrequency(lineLiterals, Chars().swappedCase) >
          kLineLiteralGain * StartCandidateShare())
    return;
  lineLiteralsSet =
      lineLiteralFinder.Build(regex_literals::NeedlesOf(lineLiterals), Chars().swappedCase);
  // The chars before a literal found at the start of a node of the top-level chain are those
  // that the nodes before it take.
  if (lineLiteralsSet && soleChain != nullptr && literalFacts.innerNode >= 0)
    DeriveLinePrefix(soleChain, program->Bytes() + literalFacts.innerNode);
}

// The required literals are the held set. Past the extraction's bounds, or where the held set takes
// the automaton (whose step per byte costs more than the scan of one literal), the longest literal
// on the sole chain, when there is one. None when they would stand about everywhere.
void TRegexEngine::DeriveRequiredLiterals(const char* soleChain) {
  requiredLiterals = literalFacts.inner;
  requiredLiteralLead = literalFacts.innerLead;
  requiredLiteralsSet = BuildRequiredFinder();
  const bool costly =
      requiredLiteralsSet && requiredFinder.Scan() == literal_set_scan::TSetScan::Automaton;
  if ((!requiredLiteralsSet || costly) && soleChain != nullptr) {
    const TChainLiteral chainLiteral = LongestLiteralOnChain(soleChain, true);
    if (chainLiteral.text != nullptr) {
      // A folded literal none of whose chars has another case, such as "//" or "=", is
      // compared exactly, at the speed of an exact one.
      const bool folds =
          chainLiteral.foldsCase && HasOtherCase(chainLiteral.text, chainLiteral.length);
      requiredLiterals = {};
      requiredLiterals.known = true;
      requiredLiterals.literals.push_back(
          {std::string(chainLiteral.text, chainLiteral.length), folds, false});
      requiredLiteralLead = regex_min_length::MinCharsBefore(CompiledProgram(), soleChain,
                                                             chainLiteral.text - kOperandOffset);
      requiredLiteralsSet = BuildRequiredFinder();
    }
  }
  if (!requiredLiteralsSet)
    requiredLiterals = {};
  // The scan that gives the candidates may already be a scan for the required literals: the line
  // literals' runs, or the prefix set's places when each prefix begins with a required literal.
  // Then no start that it finds lacks one, and a subject where it finds none ends the search: a
  // check of each start would scan the subject twice.
  requiredChecked = requiredLiteralsSet &&
                    !(lineLiteralsSet && SameLiterals(requiredLiterals, lineLiterals)) &&
                    !(prefixScanSet && EachBeginsWithOneOf(literalFacts.prefix, requiredLiterals));
}

bool TRegexEngine::BuildRequiredFinder() {
  return requiredLiterals.ShortestLength() > 0 &&
         regex_literals::ExpectedFrequency(requiredLiterals, Chars().swappedCase) <=
             kMaxRequiredShare &&
         requiredFinder.Build(regex_literals::NeedlesOf(requiredLiterals), Chars().swappedCase);
}

// Candidates are the places of the prefix set's literals.
bool TRegexEngine::SearchPrefixLiterals(const char* from, const char* last) {
  for (const char* p = from;; ++p) {
    p = prefixFinder.Find(p, last + 1, inputEnd);
    if (p == nullptr)
      return false;
    if (TryMatchAt(p))
      return true;
  }
}
