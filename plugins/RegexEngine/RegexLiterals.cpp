// The literal sets of a compiled program, found in one structural walk: each node, group,
// alternation and repeat is summed up as the literals its matches begin with, end with and hold,
// and a chain joins its parts' sets. Entry point: ExtractLiterals (RegexLiterals.h).
// Tests: tests/plugins/RegexEngine/RegexLiteralsTest.cpp.
#include "RegexLiterals.h"

#include "ByteRarity.h"
#include "RegexMinLength.h"
#include "RegexProgram.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace regex_literals {

using namespace regex_program;

size_t TLiteralSet::ShortestLength() const {
  size_t shortest = known && !literals.empty() ? std::numeric_limits<size_t>::max() : 0;
  for (const TLiteral& literal : literals)
    shortest = std::min(shortest, literal.text.size());
  return shortest;
}

namespace {

constexpr double kEverywhere = std::numeric_limits<double>::infinity();

// What the matches of one part of a program are known to begin with, end with and hold. An
// exact literal of the prefix set is a whole match of the part, so it stands in the suffix set
// as well.
struct TSummary {
  TLiteralSet prefix;
  TLiteralSet suffix;
  TLiteralSet inner;
};

TLiteralSet EmptyMatch() {
  TLiteralSet set;
  set.known = true;
  set.literals.push_back({"", false, true});
  return set;
}

TSummary EmptySummary() {
  return {EmptyMatch(), EmptyMatch(), TLiteralSet{}};
}

bool AnyExact(const TLiteralSet& set) {
  return std::any_of(set.literals.begin(), set.literals.end(),
                     [](const TLiteral& literal) { return literal.exact; });
}

bool IsEmptyMatch(const TLiteralSet& set) {
  return set.known && set.literals.size() == 1 && set.literals[0].text.empty() &&
         set.literals[0].exact;
}

// Sorted, without repeats (an exact literal and an inexact one of the same text become the
// inexact one), unknown when an empty literal is only a start (any place then begins a match)
// or the set is past its bounds.
TLiteralSet Normalized(TLiteralSet set) {
  if (!set.known)
    return {};
  std::sort(set.literals.begin(), set.literals.end(), [](const TLiteral& a, const TLiteral& b) {
    if (a.text != b.text)
      return a.text < b.text;
    return a.folds != b.folds ? a.folds < b.folds : !a.exact && b.exact;
  });
  std::vector<TLiteral> kept;
  size_t bytes = 0;
  for (const TLiteral& literal : set.literals) {
    if (literal.text.empty() && !literal.exact)
      return {};
    if (!kept.empty() && kept.back().text == literal.text && kept.back().folds == literal.folds) {
      kept.back().exact = kept.back().exact && literal.exact;
      continue;
    }
    kept.push_back(literal);
    bytes += literal.text.size();
  }
  if (kept.size() > kMaxSetLiterals || bytes > kMaxSetBytes)
    return {};
  set.literals = std::move(kept);
  return set;
}

TLiteralSet Inexact(TLiteralSet set) {
  for (TLiteral& literal : set.literals)
    literal.exact = false;
  return Normalized(std::move(set));
}

TLiteralSet Union(const TLiteralSet& a, const TLiteralSet& b) {
  if (!a.known || !b.known)
    return {};
  TLiteralSet both = a;
  both.literals.insert(both.literals.end(), b.literals.begin(), b.literals.end());
  return Normalized(std::move(both));
}

bool FitsBounds(size_t count, size_t bytes) {
  return count <= kMaxSetLiterals && bytes <= kMaxSetBytes;
}

bool FitsJoinBounds(size_t count, size_t bytes) {
  return count <= kMaxJoinLiterals && bytes <= kMaxJoinBytes;
}

// A literal of A's followed by one of B's; past kMaxLiteralBytes its end is cut off, or its start
// when `keepEnd`, and it is no whole match any more.
TLiteral Joined(const TLiteral& a, const TLiteral& b, bool exact, bool keepEnd = false) {
  TLiteral joined{a.text + b.text, a.folds || b.folds, exact};
  if (joined.text.size() > kMaxLiteralBytes) {
    joined.text = keepEnd ? joined.text.substr(joined.text.size() - kMaxLiteralBytes)
                          : joined.text.substr(0, kMaxLiteralBytes);
    joined.exact = false;
  }
  return joined;
}

// The edge of a match of A then B that one side's set stands at: its starts (A's set, at the
// front) or its ends (B's set, at the back). Each exact literal of that set goes on with each
// literal of the other side, across the join; an inexact one already is as far as is known. Past
// the bounds, that set's literals as they are.
enum class TJoinEdge { Front, Back };

TLiteralSet EdgeOfJoin(const TLiteralSet& a, const TLiteralSet& b, TJoinEdge edge) {
  const bool back = edge == TJoinEdge::Back;
  const TLiteralSet& outer = back ? b : a;
  const TLiteralSet& across = back ? a : b;
  if (!outer.known || !AnyExact(outer))
    return outer;
  if (!across.known)
    return Inexact(outer);
  size_t count = 0;
  size_t bytes = 0;
  for (const TLiteral& x : outer.literals)
    for (const TLiteral& y : across.literals)
      if (x.exact) {
        ++count;
        bytes += x.text.size() + y.text.size();
      }
  if (!FitsJoinBounds(count + outer.literals.size(), bytes))
    return Inexact(outer);
  TLiteralSet joined;
  joined.known = true;
  for (const TLiteral& x : outer.literals) {
    if (!x.exact) {
      joined.literals.push_back(x);
      continue;
    }
    // The joined literal is a whole match when the literal across the join is one.
    for (const TLiteral& y : across.literals)
      joined.literals.push_back(back ? Joined(y, x, y.exact, true) : Joined(x, y, y.exact));
  }
  return Normalized(std::move(joined));
}

TLiteralSet PrefixOfJoin(const TLiteralSet& a, const TLiteralSet& b) {
  return EdgeOfJoin(a, b, TJoinEdge::Front);
}

TLiteralSet SuffixOfJoin(const TLiteralSet& a, const TLiteralSet& b) {
  return EdgeOfJoin(a, b, TJoinEdge::Back);
}

// What a match of A then B holds where they meet: an end of A's match, then a start of B's.
TLiteralSet AcrossJoin(const TLiteralSet& aEnds, const TLiteralSet& bStarts) {
  if (!aEnds.known || !bStarts.known ||
      !FitsJoinBounds(aEnds.literals.size() * bStarts.literals.size(), 0))
    return {};
  size_t bytes = 0;
  TLiteralSet joined;
  joined.known = true;
  for (const TLiteral& x : aEnds.literals)
    for (const TLiteral& y : bStarts.literals) {
      bytes += x.text.size() + y.text.size();
      if (bytes > kMaxJoinBytes)
        return {};
      joined.literals.push_back(Joined(x, y, false));
    }
  return Normalized(std::move(joined));
}

// One literal's expected places per text byte: the product of its chars' shares, a char that
// folds as frequent as both of the chars it matches.
double LiteralFrequency(const TLiteral& literal, const char* swappedCase) {
  if (literal.text.empty())
    return kEverywhere;
  const auto frequencyOf = byte_scan::ExpectedByteShare;
  double frequency = 1.0;
  for (const char c : literal.text) {
    const auto own = static_cast<unsigned char>(c);
    const unsigned char other = byte_scan::SwappedChar(swappedCase, c);
    frequency *= frequencyOf(own) + (literal.folds && other != own ? frequencyOf(other) : 0.0);
  }
  return std::max(frequency, 1e-12);
}

// The walk over the program's structure; `corrupt` is set by a node that leads outside it.
class TLiteralWalk {
public:
  TLiteralWalk(std::string_view program, const char* swappedCase)
      : program(program), swappedCase(swappedCase) {}

  bool corrupt = false;
  size_t workLeft = kMaxWalkWork; // 0: the walk gave up, and every set is unknown

  // The summary of the nodes from `node` on, up to `stop` (not included), opEnd or a jump back.
  TSummary Chain(const char* node, const char* stop) {
    TSummary summary = EmptySummary();
    while (!corrupt && node != nullptr && node != stop && OpcodeOf(node) != opEnd) {
      if (OpcodeOf(node) == opJumpBack)
        return Join(summary, TSummary{}); // the loop goes round: any chars may follow
      const char* next = nullptr;
      const TSummary step = Step(node, next);
      summary = Join(summary, step);
      node = next;
    }
    return summary;
  }

  // The summary of the one part that begins at `node` (an alternation, a loop or a node with its
  // simple repeat), and the node that follows the part on its chain.
  TSummary Step(const char* node, const char*& next) {
    const uint8_t op = OpcodeOf(node);
    if (op == opAlternative)
      return Alternation(node, next);
    if (op == opLoopEntry)
      return Loop(node, next);
    next = Checked(NextNodeOf(node), node);
    if (IsSimpleRepeat(op)) {
      const TSimpleRepeat repeat = SimpleRepeatOf(node);
      return Repeat(OneNode(repeat.operand), repeat.min, repeat.max);
    }
    return OneNode(node);
  }

  TSummary Join(const TSummary& a, const TSummary& b) {
    if (!Charge(a) || !Charge(b))
      return {};
    TSummary joined;
    joined.prefix = PrefixOfJoin(a.prefix, b.prefix);
    joined.suffix = SuffixOfJoin(a.suffix, b.suffix);
    joined.inner = Rarest(Rarest(a.inner, b.inner), AcrossJoin(a.suffix, b.prefix));
    joined.inner = Rarest(joined.inner, Rarest(joined.prefix, joined.suffix));
    return joined;
  }

  // The rarer of two sets that a match holds.
  TLiteralSet Rarest(const TLiteralSet& a, const TLiteralSet& b) const {
    return ExpectedFrequency(b, swappedCase) < ExpectedFrequency(a, swappedCase) ? b : a;
  }

private:
  std::string_view program;
  const char* swappedCase;

  // Counts the literal bytes of a summary against the walk's work; false once it is spent.
  bool Charge(const TSummary& summary) {
    size_t work = 1;
    for (const TLiteralSet* set : {&summary.prefix, &summary.suffix, &summary.inner})
      for (const TLiteral& literal : set->literals)
        work += 1 + literal.text.size();
    workLeft = workLeft > work ? workLeft - work : 0;
    return workLeft > 0;
  }

  const char* Checked(const char* node, const char* from) {
    if (node == nullptr)
      return nullptr;
    if (node <= from || node < program.data() + 1 || node >= program.data() + program.size())
      corrupt = true;
    return corrupt ? nullptr : node;
  }

  // The alternatives of the list that begins at `node`: each one's chain up to the node that
  // follows the list, which is the last alternative's next.
  TSummary Alternation(const char* node, const char*& next) {
    const char* last = node;
    while (!corrupt && IsAlternative(NextNodeOf(last)))
      last = Checked(NextNodeOf(last), last);
    if (corrupt)
      return {};
    const char* join = NextNodeOf(last);
    next = join;
    std::vector<TSummary> each;
    for (const char* alternative = node;; alternative = NextNodeOf(alternative)) {
      each.push_back(Chain(OperandOf(alternative), join));
      if (alternative == last || corrupt || !Charge(each.back()))
        break;
    }
    if (workLeft == 0)
      return {};
    TSummary either;
    either.prefix = UnionOf(each, &TSummary::prefix);
    either.suffix = UnionOf(each, &TSummary::suffix);
    either.inner = Rarest(UnionOf(each, &TSummary::inner), Rarest(either.prefix, either.suffix));
    return either;
  }

  // The union of one set of each summary, made at once: a list of many alternatives is sorted
  // once, not once per alternative.
  static TLiteralSet UnionOf(const std::vector<TSummary>& each, TLiteralSet TSummary::*set) {
    TLiteralSet all;
    all.known = true;
    size_t bytes = 0;
    for (const TSummary& one : each) {
      const TLiteralSet& part = one.*set;
      if (!part.known)
        return {};
      for (const TLiteral& literal : part.literals) {
        bytes += literal.text.size();
        all.literals.push_back(literal);
      }
      if (!FitsBounds(all.literals.size(), bytes))
        return {};
    }
    return Normalized(std::move(all));
  }

  // A complex loop: its body from the entry's loop end node, repeated as that node counts.
  TSummary Loop(const char* entry, const char*& next) {
    const char* loopEnd = Checked(NextNodeOf(entry), entry);
    if (loopEnd == nullptr || !IsLoopEnd(OpcodeOf(loopEnd))) {
      corrupt = true;
      return {};
    }
    next = Checked(NextNodeOf(loopEnd), loopEnd);
    const TSummary body = Chain(LoopBodyOf(loopEnd), loopEnd);
    return Repeat(body, ReadInt32(loopEnd + kLoopMinOffset), ReadInt32(loopEnd + kLoopMaxOffset));
  }

  // min to max matches of one part, one after another.
  TSummary Repeat(const TSummary& part, int32_t min, int32_t max) const {
    if (max <= 0 || (IsEmptyMatch(part.prefix) && IsEmptyMatch(part.suffix)))
      return EmptySummary();
    TSummary repeated = EmptySummary();
    for (int32_t i = 0; i < min; ++i) {
      if (!AnyExact(repeated.prefix) && !AnyExact(repeated.suffix))
        break;
      if (static_cast<size_t>(i) > kMaxJoinBytes) {
        repeated.prefix = Inexact(repeated.prefix);
        repeated.suffix = Inexact(repeated.suffix);
        break;
      }
      repeated.prefix = PrefixOfJoin(repeated.prefix, part.prefix);
      repeated.suffix = SuffixOfJoin(part.suffix, repeated.suffix);
    }
    if (max > min) {
      // More matches of the part may follow (or, with a min of 0, none at all).
      const bool option = min == 0 && max == 1;
      repeated.prefix = min > 0  ? Inexact(repeated.prefix)
                        : option ? Union(repeated.prefix, part.prefix)
                                 : Union(repeated.prefix, Inexact(part.prefix));
      repeated.suffix = min > 0  ? Inexact(repeated.suffix)
                        : option ? Union(repeated.suffix, part.suffix)
                                 : Union(repeated.suffix, Inexact(part.suffix));
    }
    repeated.inner = Rarest(repeated.prefix, repeated.suffix);
    if (min > 0)
      repeated.inner = Rarest(repeated.inner, part.inner);
    return repeated;
  }

  // A node that is no alternation, loop or simple repeat.
  TSummary OneNode(const char* node) const {
    const uint8_t op = OpcodeOf(node);
    const TOpcodeFacts& facts = FactsOf(op);
    if (facts.consumes == cnText)
      return Exactly(LiteralOf(node));
    if (facts.charTest != ctNone)
      return Exactly(CharsOf(facts.charTest, OperandOf(node)));
    if (facts.consumes == cnMark || facts.consumes == cnNothing)
      return EmptySummary(); // it only tests the position
    return {};               // any char, or a group's text
  }

  static TSummary Exactly(const TLiteralSet& set) {
    if (!set.known)
      return {};
    return {set, set, set};
  }

  TLiteralSet LiteralOf(const char* node) const {
    const char* text = OperandOf(node);
    if (*text == '\0')
      return {}; // the NUL escape: the end of the subject, which no scan finds as a char
    TLiteral literal{text, false, true};
    if (FoldsCase(OpcodeOf(node)))
      for (const char c : literal.text)
        literal.folds = literal.folds ||
                        byte_scan::SwappedChar(swappedCase, c) != static_cast<unsigned char>(c);
    TLiteralSet set;
    set.known = true;
    set.literals.push_back(std::move(literal));
    return set;
  }

  // The chars of a one-char node as one-char literals, a char and its other case as one that
  // folds; unknown for a class of more than kMaxClassLiterals chars.
  TLiteralSet CharsOf(TCharTest test, const char* operand) const {
    bool takes[256] = {};
    int count = 0;
    for (int c = 1; c < 256; ++c)
      if (CharTestTakes(test, operand, static_cast<unsigned char>(c))) {
        takes[c] = true;
        if (++count > kMaxClassLiterals)
          return {};
      }
    TLiteralSet set;
    set.known = true;
    for (int c = 1; c < 256; ++c) {
      if (!takes[c])
        continue;
      const unsigned char other = byte_scan::SwappedChar(swappedCase, static_cast<char>(c));
      const bool pair = other != c && takes[other] &&
                        byte_scan::SwappedChar(swappedCase, static_cast<char>(other)) == c;
      set.literals.push_back({std::string(1, static_cast<char>(c)), pair, true});
      if (pair)
        takes[other] = false;
    }
    return Normalized(std::move(set));
  }
};

// The last node of the chain whose part of a match, from that node on, holds a literal of the
// inner set (the nodes' summaries joined from the chain's end, as the walk joined them from its
// start); past the end when none is known to.
size_t InnerSetNode(TLiteralWalk& walk, const std::vector<TSummary>& steps,
                    const TLiteralSet& inner) {
  if (!inner.known)
    return steps.size();
  TSummary rest = EmptySummary();
  for (size_t i = steps.size(); i-- > 0 && walk.workLeft > 0;) {
    rest = walk.Join(steps[i], rest);
    if (Inexact(rest.inner) == inner || Inexact(rest.prefix) == inner)
      return i;
  }
  return steps.size();
}

} // namespace

std::vector<byte_scan::TNeedle> NeedlesOf(const TLiteralSet& set) {
  std::vector<byte_scan::TNeedle> needles;
  for (const TLiteral& literal : set.literals)
    needles.push_back({literal.text, literal.folds});
  return needles;
}

double ExpectedFrequency(const TLiteralSet& set, const char* swappedCase) {
  if (!set.known || set.literals.empty())
    return kEverywhere;
  double frequency = 0;
  for (const TLiteral& literal : set.literals)
    frequency += LiteralFrequency(literal, swappedCase);
  return frequency;
}

TLiteralFacts ExtractLiterals(std::string_view program, const char* swappedCase) {
  TLiteralFacts facts;
  if (program.size() < 2 || static_cast<uint8_t>(program[0]) != kProgramSignature)
    return facts;
  TLiteralWalk walk(program, swappedCase);
  const char* after = nullptr;
  const TSummary whole = walk.Step(program.data() + 1, after);
  if (walk.corrupt || walk.workLeft == 0)
    return facts;
  facts.prefix = whole.prefix;
  facts.suffix = whole.suffix;
  facts.inner = Inexact(whole.inner);
  // On the chain of a sole alternative, the starts of the rest of the chain from each node are
  // held by every match where that node's match begins: the search can find where a match may
  // begin from such a place. Kept when no set elsewhere is rarer.
  const char* chain = SoleAlternativeChain(program.data());
  if (chain == nullptr)
    return facts;
  std::vector<const char*> nodes;
  std::vector<TSummary> steps;
  for (const char* node = chain; node != nullptr && OpcodeOf(node) != opEnd && !walk.corrupt;) {
    if (OpcodeOf(node) == opJumpBack)
      return facts;
    const char* next = nullptr;
    nodes.push_back(node);
    steps.push_back(walk.Step(node, next));
    node = next;
  }
  if (walk.corrupt || walk.workLeft == 0)
    return {};
  TLiteralSet rest = EmptyMatch();
  double rarest = ExpectedFrequency(facts.inner, swappedCase);
  size_t work = 0;
  for (size_t i = nodes.size(); i-- > 0 && work < kMaxWalkWork;) {
    rest = PrefixOfJoin(steps[i].prefix, rest);
    work += 1 + rest.literals.size();
    if (ExpectedFrequency(rest, swappedCase) <= rarest) {
      rarest = ExpectedFrequency(rest, swappedCase);
      facts.inner = Inexact(rest);
      facts.innerNode = static_cast<int32_t>(nodes[i] - program.data());
    }
  }
  const size_t leadNode = InnerSetNode(walk, steps, facts.inner);
  if (leadNode < nodes.size())
    facts.innerLead = regex_min_length::MinCharsBefore(program, chain, nodes[leadNode]);
  return facts;
}

} // namespace regex_literals
