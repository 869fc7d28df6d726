// The matcher's failure memo: once a search has failed far more often than its subject is long,
// the matcher records, at chosen nodes, the states from which the rest of the program has failed,
// and cuts every later path that reaches a recorded state. Entry points: BuildMemoPlan,
// ActivateMemo, MemoNodeAt, MemoRow, RepeatCountsLeft, RecordFailure (called from
// RegexMatcher.cpp, which runs the unbounded run).
// Tests: tests/plugins/RegexEngine/RegexMemoTest.cpp, RegexOracleTest.cpp,
// deep/DeepSubjectTest.cpp.
//
// Why a recorded failure is exact, the bound on a search's time, the repeat rules, the unbounded
// run and the budget: plugins/RegexEngine/Proofs.md, "The failure memo".
#include "RegexMemo.h"
#include "RegexMatcher.h"
#include "RegexProgram.h"
#include "RegexProgramWalk.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace regex_program;
using namespace regex_memo;
using regex_matcher::TBacktracker;

bool TFailureTable::Make(int64_t rows, int64_t positionCount) {
  Free();
  const int64_t bits = rows * positionCount;
  if (rows <= 0 || positionCount <= 0 || bits / positionCount != rows)
    return false;
  const size_t count = static_cast<size_t>((bits + 63) / 64);
  if (count > kMaxTableBytes / sizeof(uint64_t))
    return false;
  words.reset(static_cast<uint64_t*>(std::calloc(count, sizeof(uint64_t))));
  if (!words)
    return false;
  wordCount = count;
  positions = positionCount;
  return true;
}

namespace {

bool HasNoUpperBound(const char* node) {
  return SimpleRepeatOf(node).max >= kUnboundedMax;
}

// Whether every path through the node consumes a char there, as its consumes fact says.
bool AlwaysConsumes(const char* node) {
  switch (FactsOf(OpcodeOf(node)).consumes) {
  case cnOneChar:
    return true;
  case cnText:
    return OperandOf(node)[0] != '\0'; // the empty literal of a NUL escape consumes nothing
  case cnInner:
    return IsSimpleRepeat(OpcodeOf(node)) && SimpleRepeatOf(node).min > 0;
  case cnNothing:
  case cnMark:
  case cnGroupText:
    break;
  }
  return false;
}

// A loop of the program: a counted loop (body .. loop end node) or a greedy complex "*" or "+"
// (body .. opJumpBack). check is the node whose empty-iteration test reads bodyGroup's start.
struct TLoopRange {
  int32_t bodyStart = 0;
  int32_t check = 0;
  bool counted = false;
  int32_t min = 0;
  int32_t max = 0;
  int bodyGroup = 0;         // 0: the body is no capturing group, so no test reads a register
  std::vector<char> reaches; // per node index from bodyStart: reaches check without consuming
  int32_t firstIndex = 0;
};

// The static graph of a program: its nodes in order and the edges control can take from one to
// another (the successor walk's edges; a simple repeat's operand is part of the repeat's node).
class TProgramGraph : public TProgramNodes {
public:
  using TProgramNodes::TProgramNodes;

  int32_t Index(const char* node) const { return indexAt[static_cast<size_t>(node - program)]; }

  // Calls f on every node that control can go to from the node.
  template <class F>
  void ForEachSuccessor(const char* node, F f) const {
    regex_program::ForEachSuccessor(node, [&](const char* successor, TEdge edge) {
      if (edge != edRepeatOperand)
        f(successor);
    });
  }
};

std::vector<TLoopRange> FindLoops(const TProgramGraph& graph) {
  std::vector<TLoopRange> loops;
  for (const int32_t at : graph.offsets) {
    const char* node = graph.program + at;
    const uint8_t op = OpcodeOf(node);
    TLoopRange loop;
    loop.check = at;
    if (op == opLoop || op == opLoopLazy) {
      loop.counted = true;
      loop.min = ReadInt32(node + kLoopMinOffset);
      loop.max = ReadInt32(node + kLoopMaxOffset);
      loop.bodyStart = static_cast<int32_t>(LoopBodyOf(node) - graph.program);
    } else if (op == opJumpBack && NextNodeOf(node) != nullptr) {
      const char* target = NextNodeOf(node);
      // "*" returns to its alternative, whose chain is the body; "+" to the body itself.
      const char* body = OpcodeOf(target) == opAlternative ? OperandOf(target) : target;
      loop.bodyStart = static_cast<int32_t>(body - graph.program);
    } else {
      continue;
    }
    const uint8_t bodyOp = OpcodeOf(graph.program + loop.bodyStart);
    loop.bodyGroup = IsGroupOpen(bodyOp) ? bodyOp - opOpen : 0;
    loops.push_back(std::move(loop));
  }
  return loops;
}

// Marks the body nodes of a loop from which its check is reached without consuming a char
// (consumes: per node index, every path through the node consumes one).
// Not linear in the program: each sweep over the body is linear, and a sweep only needs a
// successor after it when an edge leads backwards, which only the loops nested inside this one
// have; so the sweeps are at most one more than the nesting depth below this loop, and over all
// loops the cost is the body sizes times that depth. Depth is bounded by the groups (kMaxGroups)
// and the loop levels (kMaxLoopDepth), and the plan is built only when a search needs the memo,
// never at compile time.
void FindEmptyPathsToCheck(const TProgramGraph& graph, const std::vector<char>& consumes,
                           TLoopRange& loop) {
  const int32_t first = graph.indexAt[static_cast<size_t>(loop.bodyStart)];
  const int32_t last = graph.indexAt[static_cast<size_t>(loop.check)];
  loop.firstIndex = first;
  loop.reaches.assign(static_cast<size_t>(last - first + 1), 0);
  loop.reaches.back() = 1;
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t i = last - 1; i >= first; --i) {
      char& reaches = loop.reaches[static_cast<size_t>(i - first)];
      const char* node = graph.program + graph.offsets[static_cast<size_t>(i)];
      if (reaches || consumes[static_cast<size_t>(i)])
        continue;
      graph.ForEachSuccessor(node, [&](const char* s) {
        const int32_t j = graph.Index(s);
        if (j >= first && j <= last && loop.reaches[static_cast<size_t>(j - first)])
          reaches = 1;
      });
      changed = changed || reaches;
    }
  }
}

// Finds, for every loop, the body nodes that reach its check without consuming, inner loops
// first: the entry of a counted loop with min >= 1 whose body cannot match empty consumes a char
// on every path through it, as a node that always consumes does, which the loops around it then
// see.
void FindEmptyPaths(const TProgramGraph& graph, std::vector<TLoopRange>& loops) {
  std::vector<char> consumes(graph.offsets.size());
  std::vector<int32_t> entryOf(static_cast<size_t>(graph.size), -1); // loop end -> its entry
  for (int32_t i = 0; i < graph.Count(); ++i) {
    const char* node = graph.Node(i);
    consumes[static_cast<size_t>(i)] = AlwaysConsumes(node);
    if (OpcodeOf(node) == opLoopEntry && NextNodeOf(node) != nullptr)
      entryOf[static_cast<size_t>(NextNodeOf(node) - graph.program)] = i;
  }
  std::vector<TLoopRange*> innerFirst;
  for (TLoopRange& loop : loops)
    innerFirst.push_back(&loop);
  std::stable_sort(innerFirst.begin(), innerFirst.end(), [](const auto* a, const auto* b) {
    return a->check - a->bodyStart < b->check - b->bodyStart;
  });
  for (TLoopRange* loop : innerFirst) {
    FindEmptyPathsToCheck(graph, consumes, *loop);
    const int32_t entry = entryOf[static_cast<size_t>(loop->check)];
    if (loop->counted && loop->min >= 1 && !loop->reaches.front() && entry >= 0)
      consumes[static_cast<size_t>(entry)] = 1;
  }
}

// Where paths meet again: the nodes with two or more incoming edges, the nodes after a simple
// repeat, and the simple repeats without upper bound.
std::vector<bool> FindMeetingNodes(const TProgramGraph& graph) {
  std::vector<uint8_t> incoming(graph.offsets.size(), 0);
  std::vector<bool> meeting(graph.offsets.size(), false);
  for (const int32_t at : graph.offsets) {
    const char* node = graph.program + at;
    graph.ForEachSuccessor(node, [&](const char* s) {
      uint8_t& n = incoming[static_cast<size_t>(graph.Index(s))];
      n = static_cast<uint8_t>(std::min(n + 1, 2));
    });
    if (IsSimpleRepeat(OpcodeOf(node))) {
      if (HasNoUpperBound(node))
        meeting[static_cast<size_t>(graph.Index(node))] = true;
      if (const char* next = NextNodeOf(node))
        meeting[static_cast<size_t>(graph.Index(next))] = true;
    }
  }
  for (size_t i = 0; i < incoming.size(); ++i)
    meeting[i] = meeting[i] || incoming[i] >= 2;
  return meeting;
}

// The key layout of a recorded node from the loops that enclose it (outermost first); false when
// it has more bits or levels than a key holds.
bool MakeKeyLayout(const TProgramGraph& graph, const std::vector<const TLoopRange*>& enclosing,
                   int32_t at, TMemoNode& memo) {
  for (const TLoopRange* loop : enclosing) {
    const bool ownEnd = loop->counted && loop->check == at;
    if (loop->counted) {
      if (memo.countLevels == kMaxLoopDepth)
        return false;
      if (ownEnd)
        memo.checkLevel = static_cast<int8_t>(memo.countLevels);
      memo.loopMins[memo.countLevels] = loop->min;
      memo.loopMaxes[memo.countLevels++] = loop->max;
    }
    // A body whose every path consumes a char never ends an iteration where it began: its bit
    // would always be 0 (and at the loop's entry, count 0, the test is not made).
    const bool bodyMayBeEmpty = loop->reaches.front() != 0;
    const int32_t i = graph.indexAt[static_cast<size_t>(at)] - loop->firstIndex;
    if (loop->bodyGroup != 0 && bodyMayBeEmpty && at != loop->bodyStart &&
        loop->reaches[static_cast<size_t>(i)]) {
      if (memo.bitCount == kMaxKeyBits)
        return false;
      if (ownEnd)
        memo.checkBit = static_cast<int8_t>(memo.bitCount);
      memo.bitGroups[memo.bitCount++] = static_cast<uint8_t>(loop->bodyGroup);
    }
  }
  return true;
}

// The largest count class of a loop on a subject of `length` chars. Every iteration but the last
// consumes a char, so a count never passes length + 2: a max beyond that never stops the loop,
// which is then decided, like one without bound, by min(count, max(min, 1)).
int32_t CountCap(int32_t min, int32_t max, int32_t length) {
  const int64_t reachable = static_cast<int64_t>(length) + 2;
  if (max < reachable)
    return max;
  return static_cast<int32_t>(std::min<int64_t>(std::max(min, 1), reachable));
}

// A layout's key count on a subject of `length` chars, its count caps set from the loops'
// bounds (none for the unbounded run); more than kMaxKeysPerNode gives 0.
int32_t CountKeys(const TMemoNode& memo, bool unbounded, int32_t length, TKeyLayout& layout) {
  int64_t keys = int64_t{1} << memo.bitCount;
  layout.minOnlyLevels = 0;
  for (int l = 0; l < memo.countLevels; ++l) {
    const int32_t max = unbounded ? kUnboundedMax : memo.loopMaxes[l];
    layout.countCaps[l] = CountCap(memo.loopMins[l], max, length);
    if (max > length + int64_t{2})
      layout.minOnlyLevels |= static_cast<uint8_t>(1 << l);
    keys *= layout.countCaps[l] + 1;
    if (keys > kMaxKeysPerNode)
      return 0;
  }
  return static_cast<int32_t>(keys);
}

// Rows for the nodes of one layout, those with the fewest keys first, as many as maxRows
// allows; the others get none and are simply not recorded. The rows given out.
int64_t AssignRows(std::vector<TMemoNode>& nodes, TKeyLayout TMemoNode::*layout, int64_t maxRows) {
  std::vector<TKeyLayout*> order;
  for (TMemoNode& memo : nodes)
    order.push_back(&(memo.*layout));
  std::stable_sort(order.begin(), order.end(), [](const TKeyLayout* a, const TKeyLayout* b) {
    return a->keyCount < b->keyCount;
  });
  int64_t rows = 0;
  for (TKeyLayout* keys : order) {
    keys->firstRow = -1;
    if (keys->keyCount > 0 && rows + keys->keyCount <= maxRows) {
      keys->firstRow = static_cast<int32_t>(rows);
      rows += keys->keyCount;
    }
  }
  return rows;
}

void ClearRows(std::vector<TMemoNode>& nodes, TKeyLayout TMemoNode::*layout) {
  for (TMemoNode& memo : nodes)
    (memo.*layout).firstRow = -1;
}

// A back-reference reads group registers beyond the key's bits, so its program keeps the plain
// matcher.
bool HasBackRef(const TProgramGraph& graph) {
  for (int32_t i = 0; i < graph.Count(); ++i) {
    const char* node = graph.Node(i);
    if (IsBackRef(OpcodeOf(IsSimpleRepeat(OpcodeOf(node)) ? RepeatOperandOf(node) : node)))
      return true;
  }
  return false;
}

} // namespace

// The steps a search starts with: a fixed threshold, or what one char earns.
void TBacktracker::SetMemoBudget() {
  memoBudget = memoThreshold >= 0 ? memoThreshold : kBudgetPerChar + kBudgetBase;
}

// Called when the search's steps have run out. Under the default budget the chars between the
// places where that happened, each with the run of the repeat counted last, earn
// kBudgetPerChar steps each: the steps of the chars covered since the last call are added, and
// the budget is spent only when the steps still fall short. An ordinary search runs out at
// places further and further on and earns as it goes; one that explodes runs out again and again
// within the few chars it keeps going over, and makes the table after a few thousand steps,
// wherever they lie in the subject and however far its first descent went.
bool TBacktracker::MemoBudgetSpent() {
  if (memoThreshold >= 0)
    return true;
  const char* low = scanPos;
  const char* high = scanPos;
  if (lastRunStart != nullptr) {
    low = std::min(low, lastRunStart);
    high = std::max(high, lastRunEnd);
  }
  spentLow = spentLow == nullptr ? low : std::min(spentLow, low);
  spentHigh = spentHigh == nullptr ? high : std::max(spentHigh, high);
  const int64_t earned = kBudgetBase + kBudgetPerChar * (spentHigh - spentLow + 1);
  if (earned > memoStepsGiven) {
    memoStepsLeft += earned - memoStepsGiven;
    memoStepsGiven = earned;
  }
  return memoStepsLeft < 0;
}

void TBacktracker::BuildMemoPlan() {
  memoPlan = {};
  memoPlan.built = true;
  const TProgramGraph graph(programBytes, program->size);
  if (HasBackRef(graph))
    return;
  std::vector<TLoopRange> loops = FindLoops(graph);
  FindEmptyPaths(graph, loops);
  // Loops nest like their byte ranges; a sweep in program order keeps the enclosing ones.
  std::sort(loops.begin(), loops.end(), [](const TLoopRange& a, const TLoopRange& b) {
    return a.bodyStart != b.bodyStart ? a.bodyStart < b.bodyStart : a.check > b.check;
  });
  const std::vector<bool> meeting = FindMeetingNodes(graph);
  memoPlan.nodeAt.assign(static_cast<size_t>(program->size), -1);
  std::vector<const TLoopRange*> enclosing;
  size_t nextLoop = 0;
  for (size_t i = 0; i < graph.offsets.size(); ++i) {
    const int32_t at = graph.offsets[i];
    while (!enclosing.empty() && enclosing.back()->check < at)
      enclosing.pop_back();
    while (nextLoop < loops.size() && loops[nextLoop].bodyStart <= at)
      enclosing.push_back(&loops[nextLoop++]);
    if (!meeting[i])
      continue;
    const char* node = graph.program + at;
    TMemoNode memo;
    memo.offset = at;
    memo.openRepeat = IsSimpleRepeat(OpcodeOf(node)) && HasNoUpperBound(node);
    if (!MakeKeyLayout(graph, enclosing, at, memo))
      continue;
    memoPlan.nodeAt[static_cast<size_t>(at)] = static_cast<int32_t>(memoPlan.nodes.size());
    memoPlan.nodes.push_back(memo);
  }
  memoPlan.usable = !memoPlan.nodes.empty();
}

bool TBacktracker::ActivateMemo() {
  memoStepsLeft = INT64_MAX; // one try per search: the plan or the table stays as it is
  if (!memoPlan.built) {
    try {
      BuildMemoPlan();
    } catch (const std::bad_alloc&) {
      // Without memory for the plan the search goes on as a plain backtracker.
      memoPlan = {};
      memoPlan.built = true;
    }
  }
  if (!memoPlan.usable)
    return false;
  bool anyBounded = false;
  for (TMemoNode& memo : memoPlan.nodes) {
    memo.exact.keyCount = CountKeys(memo, false, inputLength, memo.exact);
    memo.unbounded.keyCount = CountKeys(memo, true, inputLength, memo.unbounded);
    memo.bounded = memo.exact.keyCount != memo.unbounded.keyCount;
    anyBounded = anyBounded || memo.bounded;
  }
  const int64_t positions = static_cast<int64_t>(inputLength) + 1;
  const int64_t maxRows = static_cast<int64_t>(kMaxTableBytes) * 8 / positions;
  // The unbounded run needs every node recorded (without the memo it may explode as the plain
  // matcher does), in its two tables, which take at most half the bound.
  int64_t unboundedRows = 0;
  if (anyBounded && !unboundedGivenUp) {
    unboundedRows = AssignRows(memoPlan.nodes, &TMemoNode::unbounded, maxRows / 4);
    bool everyNode = true;
    for (const TMemoNode& memo : memoPlan.nodes)
      everyNode = everyNode && memo.unbounded.firstRow >= 0;
    if (!everyNode || !unboundedFailed.Make(unboundedRows, positions) ||
        !unboundedMatched.Make(unboundedRows, positions)) {
      unboundedFailed.Free();
      unboundedMatched.Free();
      ClearRows(memoPlan.nodes, &TMemoNode::unbounded);
      unboundedRows = 0;
    }
  }
  const int64_t rows = AssignRows(memoPlan.nodes, &TMemoNode::exact, maxRows - 2 * unboundedRows);
  if (rows == 0 || !failureTable.Make(rows, positions))
    ClearRows(memoPlan.nodes, &TMemoNode::exact);
  return FailureMemoActive();
}

// A run too deep for its frames would be given up again at every try: once is enough for the
// subject.
void TBacktracker::GiveUpUnboundedRuns() {
  unboundedFailed.Free();
  unboundedMatched.Free();
  ClearRows(memoPlan.nodes, &TMemoNode::unbounded);
  unboundedGivenUp = true;
}

void TBacktracker::ForgetFailures(bool programChanged) {
  failureTable.Free();
  unboundedFailed.Free();
  unboundedMatched.Free();
  unboundedGivenUp = false;
  if (programChanged)
    memoPlan = {};
}

const TKeyLayout& TBacktracker::LayoutNow(const TMemoNode& memo) const {
  return unboundedRun ? memo.unbounded : memo.exact;
}

TFailureTable& TBacktracker::FailuresNow() {
  return unboundedRun ? unboundedFailed : failureTable;
}

int32_t TBacktracker::MemoRow(const TMemoNode& memo, const TKeyLayout& layout,
                              bool bitsZero) const {
  int32_t key = 0;
  for (int l = 0; l < memo.countLevels; ++l)
    key = key * (layout.countCaps[l] + 1) + std::min(loopCounter[l + 1], layout.countCaps[l]);
  for (int b = 0; b < memo.bitCount; ++b)
    key = key * 2 + (!bitsZero && groupStart[memo.bitGroups[b]] == scanPos);
  return layout.firstRow + key;
}

const TMemoNode* TBacktracker::MemoNodeAt(const char* node) const {
  const int32_t index = memoPlan.nodeAt[static_cast<size_t>(node - programBytes)];
  return index < 0 ? nullptr : &memoPlan.nodes[static_cast<size_t>(index)];
}

const TMemoNode* TBacktracker::RecordedNode(const char* node) const {
  const TMemoNode* memo = MemoNodeAt(node);
  return memo == nullptr || LayoutNow(*memo).firstRow < 0 ? nullptr : memo;
}

bool TBacktracker::OperandTakes(const char* repeat, const char* at) {
  if (at >= inputEnd)
    return false;
  const char* saved = scanPos;
  scanPos = at;
  const bool takes = RegRepeat(RepeatOperandOf(repeat), 1) == 1;
  scanPos = saved;
  return takes;
}

bool TBacktracker::AnyKeyFailed(const TMemoNode& memo, int32_t bitsZeroRow, int32_t pos) {
  // The bits are the key's last digits: the keys with the same counts follow one another.
  for (int32_t bits = 0; bits < (1 << memo.bitCount); ++bits)
    if (FailuresNow().Has(bitsZeroRow + bits, pos))
      return true;
  return false;
}

int32_t TBacktracker::RepeatCountsLeft(const char* node, const char* start) {
  const TMemoNode* memo = RecordedNode(node);
  if (memo == nullptr || !memo->openRepeat)
    return -1;
  const TFailureTable& failures = FailuresNow();
  const int32_t bitsZeroRow = MemoRow(*memo, LayoutNow(*memo), true);
  const auto pos = static_cast<int32_t>(start - inputBegin);
  // Failed here with no bits set (a failure one char earlier, passed on by RecordFailure, say),
  // while this arrival has some (KnownToFail cuts it whole otherwise): every end here but the
  // count min's consumed a char, so had no bit set either, and failed.
  if (failures.Has(bitsZeroRow, pos))
    return 0;
  // The nearest failure d chars further on, where the operand takes the d chars between: every
  // end from there is an end from here, d counts more, so the counts up to min + d - 1 are left,
  // and min + d too when that failure had bits set (its end at min had them, this one none).
  // The walk reads no further than the counts from here would, and stops at the first failure.
  const int32_t last = inputLength;
  for (int32_t d = 1; pos + d <= last && OperandTakes(node, start + d - 1); ++d) {
    if (failures.Has(bitsZeroRow, pos + d))
      return d - 1;
    if (AnyKeyFailed(*memo, bitsZeroRow, pos + d))
      return d;
  }
  return -1;
}

// A failure of an open repeat at pos holds, with no bits set, at every later position up to
// where its operand stops taking chars (the rules above): those are set too, up to the first
// one already set, past which the earlier record has set them. So each position of a row is
// set once, and a later arrival anywhere in the run is cut by one bit test.
void TBacktracker::RecordFailure(const TMemoNode& memo, int32_t row, int32_t pos) {
  TFailureTable& failures = FailuresNow();
  failures.Set(row, pos);
  const TKeyLayout& layout = LayoutNow(memo);
  if (layout.minOnlyLevels != 0)
    RecordLowerCounts(memo, layout, row, pos);
  if (!memo.openRepeat)
    return;
  const int32_t keyBits = 1 << memo.bitCount;
  const int32_t bitsZeroRow = row - (row - layout.firstRow) % keyBits;
  const char* node = programBytes + memo.offset;
  for (int32_t p = pos + 1;
       p <= inputLength && !failures.Has(bitsZeroRow, p) && OperandTakes(node, inputBegin + p - 1);
       ++p)
    failures.Set(bitsZeroRow, p);
}

// A loop that cannot reach its upper bound is decided by its count only where the count is
// compared with min (may it leave?) and with 1 (the empty-iteration test, which count 0, the
// loop's entry, skips). A lower count leaves at fewer places and iterates as a higher one does,
// so every path from a state with a lower count, counts above it shifted by the difference, is
// a path from the higher one: when the higher fails, so does the lower. The entry (count 0 at
// the loop's end node) reads no iteration-start bit of its own loop; it is a lower state only of
// a count whose last iteration consumed (that bit 0), and then of either bit. Each level's lower
// counts are set down to the first already set, as each record sets those below it.
void TBacktracker::RecordLowerCounts(const TMemoNode& memo, const TKeyLayout& layout, int32_t row,
                                     int32_t pos) {
  TFailureTable& failures = FailuresNow();
  const int32_t key = row - layout.firstRow;
  int32_t stride = 1 << memo.bitCount;
  for (int l = memo.countLevels - 1; l >= 0; stride *= layout.countCaps[l--] + 1) {
    if ((layout.minOnlyLevels & (1 << l)) == 0)
      continue;
    const int32_t count = key / stride % (layout.countCaps[l] + 1);
    for (int32_t lower = count - 1; lower >= 0; --lower) {
      const int32_t lowerRow = row - (count - lower) * stride;
      if (failures.Has(lowerRow, pos))
        break;
      if (lower == 0 && l == memo.checkLevel && memo.checkBit >= 0) {
        const int32_t bitStride = 1 << (memo.bitCount - 1 - memo.checkBit);
        if ((key / bitStride) % 2 != 0)
          break;
        failures.Set(lowerRow + bitStride, pos);
      }
      failures.Set(lowerRow, pos);
    }
  }
}
