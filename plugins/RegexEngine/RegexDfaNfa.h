// The automaton form of a compiled program: a Thompson-style NFA whose states are the matcher's
// places (a node, the char reached inside a literal or the count of a simple repeat, and the
// counts of the complex loops around it), with char edges on 256-bit sets, plain epsilon edges
// and assertion edges that ask the chars around a place. Entry points: BuildNfa, ReversedNfa,
// AssertionHolds. Tests: tests/plugins/RegexEngine/RegexDfaNfaTest.cpp.
#pragma once

#include "RegexCompiledProgram.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace regex_dfa {

// What an epsilon edge asks of the place it is taken at.
enum TAssertion : uint8_t {
  asNone,            // nothing: a plain epsilon edge
  asSubjectStart,    // "\A": the first place of a subject (not of a view after a line break)
  asEnd,             // the end of the subject ("\z", the empty literal of a NUL escape)
  asEndOrSwappedNul, // the empty literal of a NUL escape that folds case: the end, or the char
                     // that SwapCase gives for NUL
  asLineStart,       // a multi-line "^"
  asLineEnd,         // a multi-line "$"
  asWordBoundary,    // "\b"
  asNotWordBoundary, // "\B"
};

// What an assertion may ask of the char before a place (its profile, a bit set) ...
constexpr uint8_t kBeforeStart = 1;        // no char: the first place of the subject or view
constexpr uint8_t kBeforeSubjectStart = 2; // ... and that place starts the subject
constexpr uint8_t kBeforeWord = 4;
constexpr uint8_t kBeforeLineBreak = 8;
constexpr uint8_t kBeforePairedFirst = 16; // the paired separator's first char
// ... and of the char at it.
constexpr uint8_t kAtEnd = 1; // no char: the end of the subject
constexpr uint8_t kAtWord = 2;
constexpr uint8_t kAtLineBreak = 4;
constexpr uint8_t kAtPairedSecond = 8; // the paired separator's second char
constexpr uint8_t kAtSwappedNul = 16;  // the char that SwapCase gives for NUL, when not NUL

// The profile of char c as the char before a place, and as the char at one.
uint8_t BeforeProfileOf(const regex_program::TCharSettings& chars, unsigned char c);
uint8_t AtProfileOf(const regex_program::TCharSettings& chars, unsigned char c);

// Whether the assertion holds at a place whose chars have these profiles. Exact for settings
// that the NFA represents (SettingsRepresentable).
bool AssertionHolds(TAssertion assertion, const regex_program::TCharSettings& chars, uint8_t before,
                    uint8_t at);

// The bits of the two profiles that some assertion of `used` (a bit per TAssertion) reads.
uint8_t BeforeBitsRead(uint32_t used);
uint8_t AtBitsRead(uint32_t used);

// Whether the matcher's line tests read only the char before a place and the one at it: there is
// no paired separator, or its two chars differ and both are line breaks. Otherwise a line start
// or end would depend on a char two places away.
bool SettingsRepresentable(const regex_program::TCharSettings& chars);

struct TNfaEdge {
  uint32_t target;
  TAssertion assertion;
};

struct TNfaCharEdge {
  uint32_t target;
  uint32_t set; // an index into TNfa::sets
};

struct TNfaState {
  std::vector<TNfaEdge> epsilons;
  std::vector<TNfaCharEdge> chars;
  bool accepting = false;
};

struct TNfa {
  bool representable = false;
  // Whether back-references stand for any text of their group's chars (TBackRefs::AsGroupChars):
  // the NFA then accepts every span that the program matches, and more.
  bool superset = false;
  std::string reason; // why not, when not
  std::vector<TNfaState> states;
  std::vector<TRegexCharSet> sets;
  uint32_t start = 0;
  uint32_t assertionsUsed = 0; // bit (1 << a) for each assertion a on some edge
  int32_t loopNesting = 0;     // the most complex loops that one place lies in
};

// The most states an NFA may have: a program whose counted repeats expand to more keeps the
// backtracker.
constexpr size_t kMaxNfaStates = 20000;

// What a back-reference is in the NFA: a reason to refuse the program, or any run of the chars
// that its group can take (in either case where it folds), so that the NFA accepts a superset of
// the program's spans, with the same places where no span is alive any more.
enum class TBackRefs { Refused, AsGroupChars };

// The NFA of the program under its own char settings, or one that is not representable (a
// back-reference that is refused, settings whose line tests read further, more than maxStates
// states).
TNfa BuildNfa(const regex_program::TCompiledProgram& program, size_t maxStates = kMaxNfaStates,
              TBackRefs backRefs = TBackRefs::Refused);

// The NFA of the reversed language: every edge turned round, the one accepting state the start
// and the start the one accepting state. An assertion edge asks the same place as before.
TNfa ReversedNfa(const TNfa& nfa);

} // namespace regex_dfa
