// The lazy DFA: its state cache, the forward scan for the end of a match of the leftmost start
// and the reverse scan for that start (why the two give the backtracker's match: Proofs.md,
// "The automaton's two scans"). Entry points: TLazyDfa (RegexLazyDfa.h).
// Tests: tests/plugins/RegexEngine/RegexLazyDfaTest.cpp.
//
// A forward state is the profile of the char before its place, whether starts are still added,
// and an ordered list of classes of NFA states, one per start still alive, the earliest start
// first; each NFA state stands only in the earliest class that holds it. A reverse state is the
// profile of the char at its place and a set of NFA states of the reversed NFA. Assertions are
// resolved in the step, when the char at the place is known: a match is seen one char late, and
// at the end by the end's own step.
#include "RegexLazyDfa.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace regex_dfa {

namespace {

// A table entry: the target state in the low bits, the event of the step in the high ones.
constexpr uint32_t kUnknown = 0xFFFFFFFF;
constexpr uint32_t kIdMask = 0x0FFFFFFF;
// A forward entry whose target is quiet has this bit; one that leaves a quiet state for an alive
// one, or whose target is finished, this one; an event sets a higher one, and an unknown entry
// has all. The scan's loop tells its plain steps by one comparison: below kQuietTarget when it
// skips ahead from quiet states, below kNotableStep when it steps through them.
constexpr uint32_t kQuietTarget = 0x10000000;
constexpr uint32_t kNotableStep = 0x20000000;
constexpr int kEventShift = 30;
constexpr uint32_t kNoState = 0xFFFFFFFF;

// What a forward step saw at its place.
enum TForwardEvent : uint32_t {
  evNone = 0,
  evMatchNow = 1,       // the earliest alive start has a match that ends here
  evLaterMatch = 2,     // a later start has: the starts after it are dropped, this end kept
  evMatchFromQuiet = 3, // as evMatchNow, and that start is the place where the scan was last quiet
};
constexpr uint32_t kReverseMatched = 1u << 31; // the reverse step: a match starts here

enum TStateKind : uint8_t {
  skAlive,    // some start alive
  skQuiet,    // forward: no start alive, starts still added
  skFinished, // forward: no start alive, none added: the kept end is the answer
  skDead,     // reverse: no state left
};

// Forward contents: [before key, starts stopped, earliest from quiet, then per class: its size,
// its states]. "Earliest from quiet" says that the earliest alive class began where the scan was
// last quiet (a quiet state has it: its next class begins there), so a match of it needs no
// reverse scan for its start.
constexpr size_t kForwardHeader = 3;

// The steps in one state after which the walk back looks for the chars that leave it.
constexpr int32_t kStepsBeforeSkip = 8;

// The last place in [from, to) that holds one of the bytes, or from - 1.
int64_t LastOfBytes(const unsigned char* chars, int64_t from, int64_t to,
                    const unsigned char* bytes, int count) {
  int64_t last = from - 1;
  for (int k = 0; k < count; ++k) {
    const auto length = static_cast<size_t>(to - (last + 1));
    const void* found = length == 0 ? nullptr : memrchr(chars + last + 1, bytes[k], length);
    if (found != nullptr)
      last = static_cast<const unsigned char*>(found) - chars;
  }
  return last;
}

} // namespace

struct TLazyDfa::TCache {
  int stride = 0;
  size_t capBytes = 0;
  size_t usedBytes = 0;
  uint64_t generation = 1;
  TDfaStats stats;
  // The chars scanned with this cache, and their count at its last clear: the thrash rule's
  // measure.
  uint64_t scanned = 0;
  uint64_t scannedAtClear = 0;
  std::vector<uint32_t> table;
  std::vector<uint8_t> kind;
  std::vector<std::vector<uint32_t>> contents;
  std::unordered_map<std::string, uint32_t> ids;
  uint32_t quiet[32];

  explicit TCache(int stride) : stride(stride) { Clear(); }

  size_t Count() const { return contents.size(); }

  void Clear() {
    table.clear();
    kind.clear();
    contents.clear();
    ids.clear();
    usedBytes = 0;
    ++generation;
    std::fill(std::begin(quiet), std::end(quiet), kNoState);
  }

  // The id of the state of these contents, kNoState when a new one would pass the cap.
  uint32_t Intern(const std::vector<uint32_t>& content, TStateKind stateKind) {
    std::string key(reinterpret_cast<const char*>(content.data()), content.size() * 4);
    if (const auto found = ids.find(key); found != ids.end())
      return found->second;
    const size_t cost = 2 * key.size() + static_cast<size_t>(stride) * 4 + 96;
    if (usedBytes + cost > capBytes ||
        (contents.size() + 1) * static_cast<size_t>(stride) >= kIdMask)
      return kNoState;
    usedBytes += cost;
    const auto id = static_cast<uint32_t>(contents.size());
    ids.emplace(std::move(key), id);
    contents.push_back(content);
    kind.push_back(stateKind);
    table.resize(table.size() + static_cast<size_t>(stride), kUnknown);
    ++stats.statesMade;
    return id;
  }

  // Whether a cache full after so few chars for the states it holds thrashes; otherwise it is
  // cleared, to go on.
  bool ThrashesOrClears(int32_t minCharsPerState) {
    ++stats.clears;
    if (scanned - scannedAtClear <
        static_cast<uint64_t>(Count()) * static_cast<uint64_t>(minCharsPerState))
      return true;
    Clear();
    scannedAtClear = scanned;
    return false;
  }

  uint32_t& Entry(uint32_t state, int symbol) {
    return table[static_cast<size_t>(state) * static_cast<size_t>(stride) +
                 static_cast<size_t>(symbol)];
  }
};

TLazyDfa::~TLazyDfa() = default;

std::unique_ptr<TLazyDfa> TLazyDfa::Make(const regex_program::TCompiledProgram& program,
                                         std::string& reason, TBackRefs backRefs) {
  TNfa nfa = BuildNfa(program, kMaxNfaStates, backRefs);
  if (!nfa.representable) {
    reason = nfa.reason;
    return nullptr;
  }
  std::unique_ptr<TLazyDfa> dfa(new TLazyDfa);
  dfa->chars = &program.chars;
  dfa->reverse = ReversedNfa(nfa);
  dfa->forward = std::move(nfa);
  const uint32_t used = dfa->forward.assertionsUsed;
  dfa->beforeMask = BeforeBitsRead(used);
  dfa->atMask = AtBitsRead(used);
  dfa->classes = ByteClassesOf(dfa->forward.sets, ProfileSetsOf(program.chars, used));
  const int count = dfa->classes.Count();
  for (int k = 0; k < count; ++k) {
    const uint8_t c = dfa->classes.representative[static_cast<size_t>(k)];
    dfa->beforeKeyOfClass.push_back(BeforeProfileOf(program.chars, c) & dfa->beforeMask);
    dfa->atKeyOfClass.push_back(AtProfileOf(program.chars, c) & dfa->atMask);
  }
  dfa->atKeyOfClass.push_back(kAtEnd & dfa->atMask);
  // Forward symbols: the classes and the end; reverse: the classes and the two kinds of start.
  dfa->forwardCache = std::make_unique<TCache>(count + 1);
  dfa->reverseCache = std::make_unique<TCache>(count + 2);
  dfa->SetLimits({});
  dfa->closureMark.assign(dfa->reverse.states.size(), 0);
  dfa->stepMark.assign(dfa->reverse.states.size(), 0);
  return dfa;
}

void TLazyDfa::SetLimits(const TDfaLimits& newLimits) {
  limits = newLimits;
  for (TCache* cache : {forwardCache.get(), reverseCache.get()}) {
    cache->capBytes = limits.cacheBytes;
    cache->Clear();
  }
}

TDfaStats TLazyDfa::Stats() const {
  TDfaStats sum = forwardCache->stats;
  sum.clears += reverseCache->stats.clears;
  sum.statesMade += reverseCache->stats.statesMade;
  return sum;
}

uint8_t TLazyDfa::StartKey(bool subjectStart) const {
  return (kBeforeStart | (subjectStart ? kBeforeSubjectStart : 0)) & beforeMask;
}

// The epsilon closure of the states at a place with these profiles, past the states that an
// earlier class of the same step holds; true when it holds an accepting state.
bool TLazyDfa::Closure(const TNfa& nfa, const uint32_t* ids, size_t count, uint8_t before,
                       uint8_t at, std::vector<uint32_t>& closure) {
  bool accepting = false;
  work.assign(ids, ids + count);
  while (!work.empty()) {
    const uint32_t id = work.back();
    work.pop_back();
    if (closureMark[id] == markGeneration)
      continue;
    closureMark[id] = markGeneration;
    closure.push_back(id);
    const TNfaState& state = nfa.states[id];
    accepting = accepting || state.accepting;
    for (const TNfaEdge& edge : state.epsilons)
      if (closureMark[edge.target] != markGeneration &&
          AssertionHolds(edge.assertion, *chars, before, at))
        work.push_back(edge.target);
  }
  return accepting;
}

// The states that the char edges of `closure` lead to over the class's char, past those that an
// earlier class of the same step reached; sorted, so equal sets give equal contents.
void TLazyDfa::StepOver(const TNfa& nfa, const std::vector<uint32_t>& closure, int symbol,
                        std::vector<uint32_t>& targets) {
  targets.clear();
  const unsigned char c = classes.representative[static_cast<size_t>(symbol)];
  for (const uint32_t id : closure)
    for (const TNfaCharEdge& edge : nfa.states[id].chars)
      if (stepMark[edge.target] != markGeneration && nfa.sets[edge.set].Has(c)) {
        stepMark[edge.target] = markGeneration;
        targets.push_back(edge.target);
      }
  std::sort(targets.begin(), targets.end());
}

// The forward step from `state` over the symbol (a class, or the end): the table entry.
uint32_t TLazyDfa::ForwardStep(uint32_t state, int symbol) {
  const std::vector<uint32_t> content = forwardCache->contents[state];
  const auto before = static_cast<uint8_t>(content[0]);
  const bool stopped = content[1] != 0;
  const bool fromQuiet = content[2] != 0;
  const bool atEnd = symbol == classes.Count();
  const uint8_t at = atKeyOfClass[static_cast<size_t>(symbol)];
  ++markGeneration;
  std::vector<uint32_t> next = {atEnd ? 0u : beforeKeyOfClass[static_cast<size_t>(symbol)], 0u, 0u};
  int firstSource = -1; // the index of the class that the new earliest one comes from
  std::vector<uint32_t> closure;
  std::vector<uint32_t> targets;
  int matched = -1;
  int index = 0;
  const auto stepClass = [&](const uint32_t* ids, size_t count) {
    closure.clear();
    if (Closure(forward, ids, count, before, at, closure)) {
      matched = index;
      return;
    }
    ++index;
    if (atEnd)
      return;
    StepOver(forward, closure, symbol, targets);
    if (targets.empty())
      return;
    if (firstSource < 0)
      firstSource = index - 1;
    next.push_back(static_cast<uint32_t>(targets.size()));
    next.insert(next.end(), targets.begin(), targets.end());
  };
  for (size_t at2 = kForwardHeader; at2 < content.size() && matched < 0;) {
    const uint32_t size = content[at2];
    stepClass(content.data() + at2 + 1, size);
    at2 += 1 + size;
  }
  // The unanchored start: a class for a match that begins here.
  if (!stopped && matched < 0)
    stepClass(&forward.start, 1);
  // A later start that matched first: the starts after it are dropped, and none is added.
  next[1] = stopped || matched > 0 ? 1 : 0;
  const bool empty = next.size() == kForwardHeader;
  const TStateKind kind = !empty ? skAlive : (next[1] != 0 ? skFinished : skQuiet);
  next[2] = kind == skQuiet || (firstSource == 0 && fromQuiet) ? 1 : 0;
  const uint32_t event = matched == 0 ? (fromQuiet ? evMatchFromQuiet : evMatchNow)
                                      : (matched > 0 ? evLaterMatch : evNone);
  uint32_t target = forwardCache->Intern(next, kind);
  if (target == kNoState)
    return kNoState;
  const bool notable = kind == skFinished || (kind == skAlive && content.size() == kForwardHeader);
  return target | (kind == skQuiet ? kQuietTarget : 0) | (notable ? kNotableStep : 0) |
         (event << kEventShift);
}

// The entry of the step, made when unknown; a full cache is cleared and the scan goes on, or
// gives up when the cache thrashes.
// The forward table holds its targets as the offsets of their rows (id times the stride), so the
// scan's step is one addition and one load.
uint32_t TLazyDfa::RowEntry(uint32_t entry) const {
  const auto stride = static_cast<uint32_t>(forwardCache->stride);
  return (entry & kIdMask) * stride | (entry & ~kIdMask);
}

uint32_t TLazyDfa::ForwardEntry(uint32_t state, int symbol, bool& gaveUp) {
  TCache& cache = *forwardCache;
  uint32_t entry = ForwardStep(state, symbol);
  if (entry != kNoState) {
    cache.Entry(state, symbol) = RowEntry(entry);
    return RowEntry(entry);
  }
  // The source's contents outlive the clear: the step is made again from them.
  const std::vector<uint32_t> content = cache.contents[state];
  const auto kind = static_cast<TStateKind>(cache.kind[state]);
  if (cache.ThrashesOrClears(limits.minCharsPerState)) {
    gaveUp = true;
    return kUnknown;
  }
  const uint32_t again = cache.Intern(content, kind);
  entry = again == kNoState ? kNoState : ForwardStep(again, symbol);
  if (entry == kNoState) {
    gaveUp = true; // one state does not fit the cap
    return kUnknown;
  }
  cache.Entry(again, symbol) = RowEntry(entry);
  return RowEntry(entry);
}

uint32_t TLazyDfa::QuietState(uint8_t beforeKey) {
  TCache& cache = *forwardCache;
  if (cache.quiet[beforeKey] == kNoState)
    cache.quiet[beforeKey] = cache.Intern({beforeKey, 0, 1}, skQuiet);
  return cache.quiet[beforeKey];
}

void TLazyDfa::BeginForward(TForwardScan& scan, int64_t offset, int before) {
  const uint8_t key = before < 0 ? StartKey(before == -2)
                                 : beforeKeyOfClass[classes.classOf[static_cast<size_t>(before)]];
  scan = {};
  scan.offset = offset;
  scan.quietAt = offset;
  scan.saved = {key, 0, 1};
  scan.generation = 0; // the state is made from `saved`
}

// A state of an earlier cache is made again from its contents.
void TLazyDfa::Restore(TForwardScan& scan) {
  TCache& cache = *forwardCache;
  if (scan.generation == cache.generation)
    return;
  const bool empty = scan.saved.size() == kForwardHeader;
  const TStateKind kind = !empty ? skAlive : (scan.saved[1] != 0 ? skFinished : skQuiet);
  uint32_t id = cache.Intern(scan.saved, kind);
  if (id == kNoState) {
    cache.Clear();
    id = cache.Intern(scan.saved, kind);
  }
  scan.state = id;
  scan.generation = cache.generation;
}

bool TLazyDfa::Quiet(const TForwardScan& scan) {
  const bool empty = scan.saved.size() == kForwardHeader;
  return empty && scan.saved[1] == 0;
}

TForwardStop TLazyDfa::ScanForward(TForwardScan& scan, const char* text, size_t count,
                                   bool endsSubject, const TStartSkip& skip) {
  Restore(scan);
  TCache& cache = *forwardCache;
  if (scan.state == kNoState)
    return TForwardStop::GaveUp;
  const auto stride = static_cast<uint32_t>(cache.stride);
  uint32_t state = scan.state * stride; // the offset of the state's row
  const int64_t base = scan.offset;
  const auto* chars = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  size_t counted = 0; // the chars of this call added to the cache's count
  const auto leave = [&](TForwardStop stop) {
    cache.scanned += i - counted;
    scan.state = state / stride;
    scan.generation = cache.generation;
    scan.saved = cache.contents[scan.state];
    return stop;
  };
  // The step at place i whose entry is unknown, has an event or leads to a state with no start
  // alive; false when the scan stops there.
  const auto slowStep = [&](uint32_t entry, int symbol, TForwardStop& stop) {
    // A step from a quiet state: the place it leaves is the last one at which the scan was quiet
    // (the plain steps between quiet states leave quietAt behind, which stays true).
    if (cache.kind[state / stride] == skQuiet)
      scan.quietAt = base + static_cast<int64_t>(i);
    if (entry == kUnknown) {
      cache.scanned += i - counted;
      counted = i;
      bool gaveUp = false;
      entry = ForwardEntry(state / stride, symbol, gaveUp);
      if (gaveUp) {
        stop = TForwardStop::GaveUp;
        return false;
      }
    }
    state = entry & kIdMask;
    const uint32_t event = entry >> kEventShift;
    if (event != evNone) {
      scan.matchEnd = base + static_cast<int64_t>(i);
      scan.startKnown = event == evMatchFromQuiet;
    }
    const uint8_t kind = cache.kind[state / stride];
    if (event == evMatchNow || event == evMatchFromQuiet || kind == skFinished) {
      stop = TForwardStop::Found;
      return false;
    }
    if (kind == skQuiet)
      scan.quietAt = base + static_cast<int64_t>(i) + 1;
    return true;
  };
  // No start is alive after place i: the scan goes on at the next place where one can start.
  const auto skipAhead = [&] {
    const char* found = skip.next(skip.context, text + i + 1, text + count);
    const size_t to = found == nullptr ? count : static_cast<size_t>(found - text);
    if (to <= i + 1)
      return;
    const uint8_t key = beforeKeyOfClass[classes.classOf[chars[to - 1]]];
    uint32_t quiet = QuietState(key);
    if (quiet == kNoState) {
      cache.Clear();
      quiet = QuietState(key);
    }
    state = quiet * stride;
    scan.quietAt = base + static_cast<int64_t>(to);
    i = to - 1;
  };
  const uint32_t* table = cache.table.data(); // again after each slow step, which may grow it
  const uint32_t plainBelow = skip.next != nullptr ? kQuietTarget : kNotableStep;
  TForwardStop stop = TForwardStop::PieceEnd;
  while (i < count) {
    const size_t chunkEnd = std::min(count, i + kProgressChars);
    for (; i < chunkEnd; ++i) {
      const int symbol = classes.classOf[chars[i]];
      const uint32_t entry = table[state + static_cast<uint32_t>(symbol)];
      if (entry < plainBelow) [[likely]] {
        state = entry & kIdMask;
        continue;
      }
      if (!slowStep(entry, symbol, stop))
        return leave(stop);
      if (skip.next != nullptr && cache.kind[state / stride] == skQuiet && i + 1 < count)
        skipAhead();
      table = cache.table.data();
    }
    if (i < count && progress != nullptr && *progress)
      (*progress)();
  }
  if (!endsSubject) {
    scan.offset = base + static_cast<int64_t>(count);
    return leave(TForwardStop::PieceEnd);
  }
  const int symbol = classes.Count();
  if (!slowStep(cache.table[state + static_cast<uint32_t>(symbol)], symbol, stop))
    return leave(stop);
  return leave(scan.matchEnd >= 0 ? TForwardStop::Found : TForwardStop::NoMatch);
}

// The reverse step from `state` over the symbol (the class of the char before the place, or one
// of the two kinds of start): the table entry.
uint32_t TLazyDfa::ReverseStep(uint32_t state, int symbol) {
  const std::vector<uint32_t> content = reverseCache->contents[state];
  const int count = classes.Count();
  const bool atStart = symbol >= count;
  const uint8_t before =
      atStart ? StartKey(symbol == count + 1) : beforeKeyOfClass[static_cast<size_t>(symbol)];
  ++markGeneration;
  std::vector<uint32_t> closure;
  const bool matched = Closure(reverse, content.data() + 1, content.size() - 1, before,
                               static_cast<uint8_t>(content[0]), closure);
  std::vector<uint32_t> next = {atStart ? 0u : atKeyOfClass[static_cast<size_t>(symbol)]};
  if (!atStart) {
    std::vector<uint32_t> targets;
    StepOver(reverse, closure, symbol, targets);
    next.insert(next.end(), targets.begin(), targets.end());
  }
  const uint32_t target = reverseCache->Intern(next, next.size() == 1 ? skDead : skAlive);
  if (target == kNoState)
    return kNoState;
  return target | (matched ? kReverseMatched : 0);
}

int64_t TLazyDfa::LeftmostStart(const char* text, int64_t length, bool startsSubject, int64_t from,
                                int64_t end) {
  const auto* chars = reinterpret_cast<const unsigned char*>(text);
  const uint32_t atEnd =
      end < length ? atKeyOfClass[classes.classOf[chars[end]]] : atKeyOfClass.back();
  return ReverseScan(text, {atEnd, reverse.start}, startsSubject, from, end);
}

// A path alive at the view's end may be at any forward state there, whatever char follows: the
// walk back begins with all of them (the profile of the char at the end plays no part, as the
// closure of every state adds none).
int64_t TLazyDfa::EarliestStartAliveAtEnd(const char* text, int64_t length, bool startsSubject,
                                          int64_t from) {
  std::vector<uint32_t> first = {0};
  for (uint32_t id = 0; id < forward.states.size(); ++id)
    first.push_back(id);
  return ReverseScan(text, first, startsSubject, from, length);
}

// The walk back from place `end` to `from` over the reversed NFA, from the states of `first`
// (the profile of the char at `end`, then the states): the smallest place where a match of the
// forward NFA starts, -1 when none does, -2 when the cache thrashed.
int64_t TLazyDfa::ReverseScan(const char* text, const std::vector<uint32_t>& first,
                              bool startsSubject, int64_t from, int64_t end) {
  TCache& cache = *reverseCache;
  const auto* chars = reinterpret_cast<const unsigned char*>(text);
  uint32_t state = cache.Intern(first, skAlive);
  if (state == kNoState) {
    cache.Clear();
    state = cache.Intern(first, skAlive);
    if (state == kNoState)
      return -2;
  }
  const int startSymbol = classes.Count() + (startsSubject ? 1 : 0);
  int64_t best = -1;
  int32_t stayed = 0; // the steps for which the state has not changed
  for (int64_t i = end;; --i) {
    // A state that stays over a stretch is passed over to the last char that leaves it.
    if (stayed >= kStepsBeforeSkip && i - from > kStepsBeforeSkip) {
      const TReverseSkip& skip = ReverseSkipOf(state);
      if (skip.count >= 0 && skip.count <= kMaxSkipBytes) {
        const int64_t to = LastOfBytes(chars, from, i, skip.bytes, skip.count) + 1;
        const int64_t landing = std::max(to, from);
        cache.scanned += static_cast<uint64_t>(i - landing);
        i = landing;
      }
      stayed = 0;
    }
    const int symbol = i > 0 ? classes.classOf[chars[i - 1]] : startSymbol;
    uint32_t entry = cache.Entry(state, symbol);
    if (entry == kUnknown) {
      entry = ReverseStep(state, symbol);
      if (entry == kNoState) {
        const std::vector<uint32_t> content = cache.contents[state];
        if (cache.ThrashesOrClears(limits.minCharsPerState))
          return -2;
        state = cache.Intern(content, skAlive);
        entry = state == kNoState ? kNoState : ReverseStep(state, symbol);
        if (entry == kNoState)
          return -2;
      }
      cache.Entry(state, symbol) = entry;
    }
    ++cache.scanned;
    if ((entry & kReverseMatched) != 0)
      best = i;
    stayed = entry == state ? stayed + 1 : 0;
    state = entry & ~kReverseMatched;
    if (i == from || cache.kind[state] == skDead)
      break;
  }
  return best;
}

// The bytes whose step leaves the state or marks a start there, found once per state and cache
// generation by making every step of the state; none when a step does not fit the cache.
const TLazyDfa::TReverseSkip& TLazyDfa::ReverseSkipOf(uint32_t state) {
  TCache& cache = *reverseCache;
  if (reverseSkipsGeneration != cache.generation) {
    reverseSkips.clear();
    reverseSkipsGeneration = cache.generation;
  }
  if (reverseSkips.size() <= state)
    reverseSkips.resize(state + 1);
  if (reverseSkips[state].count >= 0)
    return reverseSkips[state];
  TReverseSkip skip;
  skip.count = 0;
  for (int symbol = 0; symbol < classes.Count() && skip.count <= kMaxSkipBytes; ++symbol) {
    uint32_t entry = cache.Entry(state, symbol);
    if (entry == kUnknown) {
      // A step only adds states (it never clears the cache); one that does not fit leaves
      // the state without a skip.
      entry = ReverseStep(state, symbol);
      if (entry == kNoState) {
        skip.count = kMaxSkipBytes + 1;
        break;
      }
      cache.Entry(state, symbol) = entry;
    }
    if (entry == state)
      continue;
    // The subject holds no NUL, so its class's bytes other than NUL count.
    for (int b = 1; b < 256 && skip.count <= kMaxSkipBytes; ++b)
      if (classes.classOf[static_cast<size_t>(b)] == symbol) {
        if (skip.count < kMaxSkipBytes)
          skip.bytes[skip.count] = static_cast<unsigned char>(b);
        ++skip.count;
      }
  }
  reverseSkips[state] = skip;
  return reverseSkips[state];
}

} // namespace regex_dfa
