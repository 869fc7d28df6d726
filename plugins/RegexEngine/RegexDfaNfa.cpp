// The NFA of a compiled program (BuildNfa), its reverse (ReversedNfa) and the truth of its
// assertions at a place. The NFA holds the LANGUAGE of the program: which spans match, with the
// chars around them as context; the order in which the matcher tries things is not in it (why
// that loses nothing: Proofs.md, "The automaton's language"). Tests:
// tests/plugins/RegexEngine/RegexDfaNfaTest.cpp.
#include "RegexDfaNfa.h"
#include "RegexProgram.h"
#include "RegexProgramWalk.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace regex_dfa {

using namespace regex_program;

uint8_t BeforeProfileOf(const TCharSettings& chars, unsigned char c) {
  uint8_t profile = 0;
  if (chars.wordChars.Has(c))
    profile |= kBeforeWord;
  if (chars.lineBreaks.Has(c))
    profile |= kBeforeLineBreak;
  if (chars.pairedSeparatorSet && static_cast<char>(c) == chars.pairedSeparatorFirst)
    profile |= kBeforePairedFirst;
  return profile;
}

uint8_t AtProfileOf(const TCharSettings& chars, unsigned char c) {
  uint8_t profile = 0;
  if (chars.wordChars.Has(c))
    profile |= kAtWord;
  if (chars.lineBreaks.Has(c))
    profile |= kAtLineBreak;
  if (chars.pairedSeparatorSet && static_cast<char>(c) == chars.pairedSeparatorSecond)
    profile |= kAtPairedSecond;
  if (chars.SwapCase('\0') != '\0' && static_cast<char>(c) == chars.SwapCase('\0'))
    profile |= kAtSwappedNul;
  return profile;
}

bool SettingsRepresentable(const TCharSettings& chars) {
  if (!chars.pairedSeparatorSet)
    return true;
  const auto first = static_cast<unsigned char>(chars.pairedSeparatorFirst);
  const auto second = static_cast<unsigned char>(chars.pairedSeparatorSecond);
  return first != second && chars.lineBreaks.Has(first) && chars.lineBreaks.Has(second);
}

// The matcher's AtLineStart, AtLineEnd and AtWordBoundary read with the chars around the place
// as profiles. With both chars of the paired separator among the line breaks, the place two
// chars away that the matcher may read never changes the answer (SettingsRepresentable).
bool AssertionHolds(TAssertion assertion, const TCharSettings& chars, uint8_t before, uint8_t at) {
  const bool paired = chars.pairedSeparatorSet;
  switch (assertion) {
  case asNone:
    return true;
  case asSubjectStart:
    return (before & kBeforeSubjectStart) != 0;
  case asEnd:
    return (at & kAtEnd) != 0;
  case asEndOrSwappedNul:
    return (at & (kAtEnd | kAtSwappedNul)) != 0;
  case asLineStart:
    // Not between the two chars of the paired separator.
    return (before & kBeforeStart) != 0 ||
           ((before & kBeforeLineBreak) != 0 &&
            !(paired && (before & kBeforePairedFirst) != 0 && (at & kAtPairedSecond) != 0));
  case asLineEnd:
    return (at & kAtEnd) != 0 ||
           ((at & kAtLineBreak) != 0 &&
            !(paired && (at & kAtPairedSecond) != 0 && (before & kBeforeStart) == 0 &&
              (before & kBeforePairedFirst) != 0));
  case asWordBoundary:
  case asNotWordBoundary: {
    const bool prevWord = (before & (kBeforeStart | kBeforeWord)) == kBeforeWord;
    const bool curWord = (at & (kAtEnd | kAtWord)) == kAtWord;
    return (prevWord != curWord) == (assertion == asWordBoundary);
  }
  }
  return false;
}

uint8_t BeforeBitsRead(uint32_t used) {
  uint8_t bits = 0;
  if (used & (1u << asSubjectStart))
    bits |= kBeforeStart | kBeforeSubjectStart;
  if (used & ((1u << asLineStart) | (1u << asLineEnd)))
    bits |= kBeforeStart | kBeforeLineBreak | kBeforePairedFirst;
  if (used & ((1u << asWordBoundary) | (1u << asNotWordBoundary)))
    bits |= kBeforeStart | kBeforeWord;
  return bits;
}

uint8_t AtBitsRead(uint32_t used) {
  uint8_t bits = 0;
  if (used & ((1u << asEnd) | (1u << asEndOrSwappedNul)))
    bits |= kAtEnd;
  if (used & (1u << asEndOrSwappedNul))
    bits |= kAtSwappedNul;
  if (used & ((1u << asLineStart) | (1u << asLineEnd)))
    bits |= kAtEnd | kAtLineBreak | kAtPairedSecond;
  if (used & ((1u << asWordBoundary) | (1u << asNotWordBoundary)))
    bits |= kAtEnd | kAtWord;
  return bits;
}

namespace {

// A place of the matcher: the node, the chars of a literal already taken or the count of a
// simple repeat, and the count of each complex loop that the node lies in, the outermost first.
// A count that can no longer change what may follow is kept at its least such value, so that
// the places are finitely many: an unbounded repeat's count stops at its min.
struct TPlace {
  int32_t node = 0;
  int32_t sub = 0;
  std::vector<int32_t> loops;

  std::string Key() const {
    std::string key(reinterpret_cast<const char*>(&node), sizeof node);
    key.append(reinterpret_cast<const char*>(&sub), sizeof sub);
    key.append(reinterpret_cast<const char*>(loops.data()), loops.size() * sizeof(int32_t));
    return key;
  }
};

class TNfaBuilder {
public:
  TNfaBuilder(const TCompiledProgram& program, size_t maxStates, TBackRefs backRefs)
      : program(program), bytes(program.Bytes()), maxStates(maxStates), backRefs(backRefs) {}

  TNfa Build() {
    if (!SettingsRepresentable(program.chars))
      return Refuse("the paired separator is not two distinct line-break chars");
    nfa.start = Intern({1, 0, {}});
    while (!pending.empty() && nfa.representable) {
      const uint32_t id = pending.back();
      pending.pop_back();
      Expand(id);
    }
    if (nfa.representable)
      nfa.reason.clear();
    else
      nfa.states.clear();
    return std::move(nfa);
  }

private:
  const TCompiledProgram& program;
  const char* bytes;
  size_t maxStates;
  TBackRefs backRefs;
  TNfa nfa{true, false, {}, {}, {}, 0, 0, 0};
  std::unordered_map<int, TRegexCharSet> groupChars; // by group, once asked for
  std::vector<TPlace> places;                        // by state id
  std::unordered_map<std::string, uint32_t> ids;
  std::vector<uint32_t> pending;
  std::unordered_map<std::string, uint32_t> setIds;

  TNfa Refuse(const char* reason) {
    nfa.representable = false;
    nfa.reason = reason;
    return std::move(nfa);
  }

  void Fail(const char* reason) {
    if (nfa.representable) {
      nfa.representable = false;
      nfa.reason = reason;
    }
  }

  uint32_t Intern(const TPlace& place) {
    const std::string key = place.Key();
    if (const auto found = ids.find(key); found != ids.end())
      return found->second;
    if (nfa.states.size() >= maxStates) {
      Fail("its counted repeats expand to too many states");
      return 0;
    }
    const auto id = static_cast<uint32_t>(nfa.states.size());
    ids.emplace(key, id);
    nfa.loopNesting = std::max(nfa.loopNesting, static_cast<int32_t>(place.loops.size()));
    nfa.states.emplace_back();
    places.push_back(place);
    pending.push_back(id);
    return id;
  }

  uint32_t SetId(const TRegexCharSet& set) {
    const std::string key(reinterpret_cast<const char*>(set.bits), sizeof set.bits);
    if (const auto found = setIds.find(key); found != setIds.end())
      return found->second;
    const auto id = static_cast<uint32_t>(nfa.sets.size());
    setIds.emplace(key, id);
    nfa.sets.push_back(set);
    return id;
  }

  int32_t OffsetOf(const char* node) const { return static_cast<int32_t>(node - bytes); }
  bool Inside(const char* node) const {
    return node != nullptr && node > bytes && node < bytes + program.size;
  }

  TPlace At(const char* node, int32_t sub, const std::vector<int32_t>& loops) const {
    return {OffsetOf(node), sub, loops};
  }

  void Epsilon(uint32_t from, const TPlace& to, TAssertion assertion = asNone) {
    if (!Inside(bytes + to.node)) {
      Fail("a node leads outside the program");
      return;
    }
    const uint32_t target = Intern(to);
    if (!nfa.representable)
      return;
    nfa.states[from].epsilons.push_back({target, assertion});
    nfa.assertionsUsed |= 1u << assertion;
  }

  void CharEdge(uint32_t from, const TRegexCharSet& set, const TPlace& to) {
    if (!Inside(bytes + to.node)) {
      Fail("a node leads outside the program");
      return;
    }
    const uint32_t target = Intern(to);
    if (!nfa.representable)
      return;
    nfa.states[from].chars.push_back({target, SetId(set)});
  }

  // The chars that a one-char node or opAnyButSeparator takes (the paired separator's chars are
  // line breaks: SettingsRepresentable); the subject never holds NUL, so no set does.
  TRegexCharSet OneCharSetOf(const char* node) const {
    TRegexCharSet set;
    const uint8_t op = OpcodeOf(node);
    const TCharTest test = FactsOf(op).charTest;
    for (int c = 1; c < 256; ++c) {
      const auto u = static_cast<unsigned char>(c);
      if (test != ctNone ? CharTestTakes(test, OperandOf(node), u)
                         : !program.chars.lineBreaks.Has(u))
        set.Add(u);
    }
    return set;
  }

  // The chars that the char at `index` of a literal takes: itself, and SwapCase of it when the
  // literal folds (never NUL: MatchLiteralNoCase refuses the subject's end there).
  TRegexCharSet LiteralCharSet(const char* node, int32_t index) const {
    TRegexCharSet set;
    const char c = OperandOf(node)[index];
    set.Add(static_cast<unsigned char>(c));
    const char other = program.chars.SwapCase(c);
    if (FoldsCase(OpcodeOf(node)) && other != '\0')
      set.Add(static_cast<unsigned char>(other));
    return set;
  }

  static TRegexCharSet AnyChar() {
    TRegexCharSet set;
    for (int c = 1; c < 256; ++c)
      set.Add(static_cast<unsigned char>(c));
    return set;
  }

  // The chars that the nodes of group n can take: a walk from its open mark to its close marks.
  // A back-reference inside it, or a group that the program lacks, may take any char.
  TRegexCharSet CharsOfGroup(int group) {
    if (const auto found = groupChars.find(group); found != groupChars.end())
      return found->second;
    TRegexCharSet set;
    const char* open = nullptr;
    ForEachNode(bytes, program.size, [&](const char* node) {
      if (open == nullptr && OpcodeOf(node) == opOpen + group)
        open = node;
    });
    if (open == nullptr)
      set = AnyChar();
    TReachWalk walk(bytes, program.size);
    walk.Push(open == nullptr ? nullptr : NextNodeOf(open));
    walk.Run([&](const char* node) {
      const uint8_t op = OpcodeOf(node);
      if (op == opClose + group)
        return;
      if (FactsOf(op).charTest != ctNone || op == opAnyButSeparator) {
        set |= OneCharSetOf(node);
      } else if (op == opLiteral || op == opLiteralNoCase) {
        for (int32_t i = 0; OperandOf(node)[i] != '\0'; ++i)
          set |= LiteralCharSet(node, i);
      } else if (IsBackRef(op)) {
        set = AnyChar();
      }
      ForEachSuccessor(node, [&](const char* successor, TEdge) { walk.Push(successor); });
    });
    groupChars.emplace(group, set);
    return set;
  }

  // A back-reference (or a simple repeat of one) as any run of its group's chars, in either case
  // where it folds: the place itself takes them, and goes on to `next` without a char.
  void ExpandBackRefAsRun(uint32_t id, const char* backRef, const char* next, const TPlace& place) {
    if (backRefs == TBackRefs::Refused) {
      Fail("it has a back-reference");
      return;
    }
    nfa.superset = true;
    TRegexCharSet set = CharsOfGroup(static_cast<unsigned char>(OperandOf(backRef)[0]));
    if (FoldsCase(OpcodeOf(backRef))) {
      TRegexCharSet folded = set;
      set.ForEach([&](unsigned char c) {
        const char other = program.chars.SwapCase(static_cast<char>(c));
        if (other != '\0')
          folded.Add(static_cast<unsigned char>(other));
      });
      set = folded;
    }
    Epsilon(id, At(next, 0, place.loops));
    CharEdge(id, set, At(bytes + place.node, place.sub, place.loops));
  }

  // The chars that a simple repeat's operand takes once, or false for a back-reference.
  bool RepeatOperandSet(const char* operand, TRegexCharSet& set) const {
    const uint8_t op = OpcodeOf(operand);
    if (op == opLiteral || op == opLiteralNoCase) {
      if (std::strlen(OperandOf(operand)) != 1)
        return false;
      set = LiteralCharSet(operand, 0);
      return true;
    }
    if (FactsOf(op).charTest != ctNone || op == opAnyButSeparator) {
      set = OneCharSetOf(operand);
      return true;
    }
    return false;
  }

  void Expand(uint32_t id) {
    const TPlace place = places[id];
    const char* node = bytes + place.node;
    const uint8_t op = OpcodeOf(node);
    const char* next = NextNodeOf(node);
    const auto& loops = place.loops;
    if (op == opEnd) {
      nfa.states[id].accepting = true;
      return;
    }
    if (next == nullptr && op != opAlternative) {
      Fail("a chain ends without opEnd");
      return;
    }
    switch (op) {
    case opAlternative:
      // A list of alternatives, or a lone one that goes on into its own chain.
      if (!IsAlternative(next))
        Epsilon(id, At(OperandOf(node), 0, loops));
      else
        for (const char* alt = node; IsAlternative(alt); alt = NextNodeOf(alt))
          Epsilon(id, At(OperandOf(alt), 0, loops));
      return;
    case opInputStart:
      return Epsilon(id, At(next, 0, loops), asSubjectStart);
    case opInputEnd:
      return Epsilon(id, At(next, 0, loops), asEnd);
    case opLineStart:
      return Epsilon(id, At(next, 0, loops), asLineStart);
    case opLineEnd:
      return Epsilon(id, At(next, 0, loops), asLineEnd);
    case opWordBoundary:
      return Epsilon(id, At(next, 0, loops), asWordBoundary);
    case opNotWordBoundary:
      return Epsilon(id, At(next, 0, loops), asNotWordBoundary);
    case opLiteral:
    case opLiteralNoCase:
      return ExpandLiteral(id, node, next, place);
    case opAnyButSeparator:
      return CharEdge(id, OneCharSetOf(node), At(next, 0, loops));
    case opLoopEntry: {
      std::vector<int32_t> inner = loops;
      inner.push_back(0);
      return Epsilon(id, At(next, 0, inner));
    }
    case opLoop:
    case opLoopLazy:
      return ExpandLoopEnd(id, node, next, place);
    default:
      break;
    }
    if (FactsOf(op).charTest != ctNone)
      return CharEdge(id, OneCharSetOf(node), At(next, 0, loops));
    if (IsSimpleRepeat(op))
      return ExpandSimpleRepeat(id, node, next, place);
    // opJumpBack's checks of an empty iteration, opEmpty, opComment and the group marks leave
    // the language as it is.
    if (op == opJumpBack || op == opEmpty || op == opComment || IsGroupOpen(op) || IsGroupClose(op))
      return Epsilon(id, At(next, 0, loops));
    if (IsBackRef(op))
      return ExpandBackRefAsRun(id, node, next, place);
    Fail("it holds an unknown node");
  }

  void ExpandLiteral(uint32_t id, const char* node, const char* next, const TPlace& place) {
    const auto length = static_cast<int32_t>(std::strlen(OperandOf(node)));
    if (length == 0) {
      // MatchLiteralNoCase compares the subject's char with SwapCase of the terminator too.
      Epsilon(id, At(next, 0, place.loops), FoldsCase(OpcodeOf(node)) ? asEndOrSwappedNul : asEnd);
      return;
    }
    const TPlace to =
        place.sub + 1 < length ? At(node, place.sub + 1, place.loops) : At(next, 0, place.loops);
    CharEdge(id, LiteralCharSet(node, place.sub), to);
  }

  void ExpandSimpleRepeat(uint32_t id, const char* node, const char* next, const TPlace& place) {
    const TSimpleRepeat repeat = SimpleRepeatOf(node);
    TRegexCharSet set;
    if (!RepeatOperandSet(repeat.operand, set)) {
      // Any count of a back-reference's text is a run of its group's chars.
      ExpandBackRefAsRun(id, repeat.operand, next, place);
      return;
    }
    const int32_t count = place.sub;
    if (count >= repeat.min)
      Epsilon(id, At(next, 0, place.loops));
    if (count < repeat.max) {
      const bool unbounded = repeat.max >= kUnboundedMax;
      const int32_t after = unbounded ? std::min(count + 1, repeat.min) : count + 1;
      CharEdge(id, set, At(node, after, place.loops));
    }
  }

  // A loop end node with the count of iterations begun: one more iteration while below max, and
  // leaving from min on. An iteration that consumed nothing, which the matcher stops the loop
  // at, adds no span: it can be repeated in place up to any count.
  void ExpandLoopEnd(uint32_t id, const char* node, const char* next, const TPlace& place) {
    if (place.loops.empty()) {
      Fail("a loop end stands outside its loop");
      return;
    }
    const int32_t count = place.loops.back();
    const int32_t min = ReadInt32(node + kLoopMinOffset);
    const int32_t max = ReadInt32(node + kLoopMaxOffset);
    if (count < max) {
      std::vector<int32_t> again = place.loops;
      again.back() = max >= kUnboundedMax ? std::min(count + 1, min) : count + 1;
      Epsilon(id, At(LoopBodyOf(node), 0, again));
    }
    if (count >= min) {
      std::vector<int32_t> outer = place.loops;
      outer.pop_back();
      Epsilon(id, At(next, 0, outer));
    }
  }
};

} // namespace

TNfa BuildNfa(const TCompiledProgram& program, size_t maxStates, TBackRefs backRefs) {
  return TNfaBuilder(program, maxStates, backRefs).Build();
}

TNfa ReversedNfa(const TNfa& nfa) {
  TNfa reversed;
  reversed.representable = nfa.representable;
  reversed.superset = nfa.superset;
  reversed.reason = nfa.reason;
  reversed.sets = nfa.sets;
  reversed.assertionsUsed = nfa.assertionsUsed;
  if (!nfa.representable)
    return reversed;
  reversed.states.resize(nfa.states.size() + 1);
  // A new start leads to every accepting state of the forward NFA.
  const auto start = static_cast<uint32_t>(nfa.states.size());
  reversed.start = start;
  for (uint32_t id = 0; id < nfa.states.size(); ++id) {
    const TNfaState& state = nfa.states[id];
    if (state.accepting)
      reversed.states[start].epsilons.push_back({id, asNone});
    for (const TNfaEdge& edge : state.epsilons)
      reversed.states[edge.target].epsilons.push_back({id, edge.assertion});
    for (const TNfaCharEdge& edge : state.chars)
      reversed.states[edge.target].chars.push_back({id, edge.set});
  }
  reversed.states[nfa.start].accepting = true;
  return reversed;
}

} // namespace regex_dfa
