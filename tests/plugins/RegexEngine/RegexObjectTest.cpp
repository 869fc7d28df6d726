// Tests of the engine object (RegexObject.cpp): defaults, modifiers and their letters, the paired
// line separator, the settings that discard the compiled program, error texts and how errors are
// raised, and the default case swap.
#include "RegexEngine.h"
#include "support/MatchTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Compiles the stored pattern by searching an empty subject.
void Compile(TRegexEngine& engine) {
  // A compile error thrown by Exec passes out of this helper, so a caller can wrap it in
  // CaughtError. The result of the search is ignored because only the program left behind matters,
  // and the engine's input string stays empty afterwards.
  engine.SetInputString("");
  engine.Exec();
}

// Runs the action and hands back a copy of the ERegexEngine it threw, so a test can check code,
// offset and text together. An exception of another type is not caught here and fails the test by
// itself.
template <class TAction>
ERegexEngine CaughtError(TAction action) {
  try {
    action();
  } catch (const ERegexEngine& error) {
    return error;
  }
  // FAIL() returns from the function without a value and would not compile here, so the failure is
  // recorded without stopping. The caller then gets an error with code 0, which its own checks
  // also reject.
  ADD_FAILURE() << "expected ERegexEngine";
  return ERegexEngine("", 0, 0);
}

TEST(RegexObject, NewObjectHasTheDefaults) {
  TRegexEngine engine;
  // 14 is 2 + 4 + 8, the bits of indexes 2, 3 and 4, which is why exactly these three read true
  // below.
  EXPECT_EQ(engine.ModifierFlags(), 14u);
  const bool expected[] = {false, true, true, true, false, false};
  for (int index = 1; index <= 6; ++index)
    EXPECT_EQ(engine.GetModifierFlag(index), expected[index - 1]) << "index " << index;
  EXPECT_EQ(engine.SpaceCharacters(), std::string(" \t\n\r\f"));
  EXPECT_EQ(engine.WordCharacters(),
            "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_");
  EXPECT_EQ(engine.LineBreakChars(), "\r\n");
  EXPECT_EQ(engine.LinePairedSeparator(), "\r\n");
  EXPECT_EQ(engine.Expression(), "");
  EXPECT_EQ(engine.InputString(), "");
  // Setting up an engine compiles nothing; a program appears only once a search needs it.
  EXPECT_TRUE(engine.CompiledProgram().empty());
  EXPECT_EQ(engine.PatternOffset(), 0);
}

TEST(RegexObject, ModifierIndexesAddressTheirBits) {
  // Index n addresses bit 1 << (n - 1). The XOR below flips just that bit: index 1 gives 14 ^ 1 =
  // 15, index 2 gives 14 ^ 2 = 12.
  const uint32_t bits[] = {1, 2, 4, 8, 16, 32};
  const bool onByDefault[] = {false, true, true, true, false, false};
  for (int index = 1; index <= 6; ++index) {
    // A fresh engine for each index keeps the flips from adding up, so the expected value always
    // starts from 14.
    TRegexEngine engine;
    engine.SetModifierFlag(index, !onByDefault[index - 1]);
    EXPECT_EQ(engine.ModifierFlags(), 14u ^ bits[index - 1]) << "index " << index;
    EXPECT_EQ(engine.GetModifierFlag(index), !onByDefault[index - 1]) << "index " << index;
  }
}

TEST(RegexObject, ModifierIndexOutsideOneToSixIsError1013) {
  TRegexEngine engine;
  for (int index : {0, 7, -1}) {
    // Setter and getter both check the range. Code 1013 has no text of its own, so what() is the
    // fallback text, without a position.
    const ERegexEngine set = CaughtError([&] { engine.SetModifierFlag(index, true); });
    EXPECT_EQ(set.Code, 1013);
    EXPECT_STREQ(set.what(), "Unknown error");
    EXPECT_EQ(set.PatternOffset, 0);
    EXPECT_EQ(CaughtError([&] { engine.GetModifierFlag(index); }).Code, 1013);
  }
  EXPECT_EQ(engine.ModifierFlags(), 14u);
}

// One call of the parser: the flags passed in, the value it returns and the flags it must leave
// behind, which are checked for refused letters too.
struct TLettersCase {
  std::string letters;
  uint32_t before;
  bool result;
  uint32_t after;
};

TEST(RegexObject, ParseModifierLetters) {
  // Letters apply from left to right, in either case, and a "-" makes those after it clear their
  // bits. Traced for "i-sm" from 30: i sets 1, giving 31, then s and m clear 4 and 16, leaving 11.
  // A colon is refused like an unknown letter.
  const std::vector<TLettersCase> cases = {
      {"i-sm", 14 | 16, true, 1 | 2 | 8},
      {"iq", 14, false, 15}, // the letters before the bad one stay applied
      {"qi", 14, false, 14},
      {"", 14, true, 14},
      {"IRSGMX", 0, true, 63},
      {"-i-g", 15, true, 6}, // a second "-" changes nothing
      {"i-", 0, true, 1},
      {"x", 0, true, 32},
      {"-", 63, true, 63},
      {"i:", 0, false, 1},
  };
  for (const TLettersCase& c : cases) {
    // The parser changes this variable in place, so each case needs its own copy of the starting
    // flags.
    uint32_t flags = c.before;
    EXPECT_EQ(TRegexEngine::ParseModifierLetters(c.letters, flags), c.result) << c.letters;
    EXPECT_EQ(flags, c.after) << c.letters;
  }
}

TEST(RegexObject, LinePairedSeparatorRules) {
  TRegexEngine engine;
  engine.SetExpression("a");
  Compile(engine);
  // The program compiled just before makes the next check meaningful: an empty program now can
  // only come from this setter.
  engine.SetLinePairedSeparator("ab");
  EXPECT_EQ(engine.LinePairedSeparator(), "ab");
  EXPECT_TRUE(engine.CompiledProgram().empty());
  Compile(engine);
  engine.SetLinePairedSeparator("ab"); // the pair in force: nothing changes
  EXPECT_FALSE(engine.CompiledProgram().empty());

  // Two equal chars, three chars and one char are all refused. The refusal must come before any
  // change, so the old pair and the program compiled from it both survive the exception.
  for (const std::string bad : {"aa", "abc", "a"}) {
    const ERegexEngine error = CaughtError([&] { engine.SetLinePairedSeparator(bad); });
    EXPECT_EQ(error.Code, 128);
    EXPECT_STREQ(error.what(), "TRegexEngine(comp): LinePairedSeparator must countain two "
                               "different chars or no chars at all (pos 0)");
    EXPECT_EQ(engine.LinePairedSeparator(), "ab");
    EXPECT_FALSE(engine.CompiledProgram().empty());
  }

  // The empty string is a valid value that turns pairing off, and as a real change it discards the
  // program.
  engine.SetLinePairedSeparator("");
  EXPECT_EQ(engine.LinePairedSeparator(), "");
  EXPECT_TRUE(engine.CompiledProgram().empty());
  Compile(engine);
  engine.SetLinePairedSeparator(""); // already off: nothing changes
  EXPECT_FALSE(engine.CompiledProgram().empty());
}

// Each of these settings discards the program, so that the compiled classes, the
// first-character set and the matcher always see the same chars.
TEST(RegexObject, CharacterSettingsDiscardTheProgram) {
  // The pattern is compiled again before each setter; otherwise the program would already be empty
  // and the later checks would pass without testing anything.
  TRegexEngine engine;
  engine.SetExpression("a");
  Compile(engine);
  engine.SetSpaceCharacters(" ");
  EXPECT_TRUE(engine.CompiledProgram().empty());
  Compile(engine);
  engine.SetWordCharacters("ab");
  EXPECT_TRUE(engine.CompiledProgram().empty());
  Compile(engine);
  engine.SetLineBreakChars("\n");
  EXPECT_TRUE(engine.CompiledProgram().empty());
  Compile(engine);
  // Even passing the class's own default function discards the program.
  engine.SetSwapCase(TRegexEngine::DefaultSwapCase, nullptr);
  EXPECT_TRUE(engine.CompiledProgram().empty());
}

TEST(RegexObject, NewLineBreakCharsReachTheFirstCharSetAndTheMatcher) {
  TRegexEngine engine;
  // Index 5 is bit 16, off by default; with it on, "$" also matches before a line break inside the
  // subject.
  engine.SetModifierFlag(5, true);
  engine.SetExpression("$");
  engine.SetInputString("x\vx");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{4, 0}}}));
  EXPECT_FALSE(engine.FirstCharSetHas('\v'));
  // Positions count from 1. Once "\v" is a line break, "$" matches before it at 2 as well as at
  // the end at 4. The first-character set must gain "\v" too, or the search would skip position 2
  // without trying it.
  engine.SetLineBreakChars("\v");
  EXPECT_EQ(EngineMatches(engine), (std::vector<TMatchSpans>{{{2, 0}}, {{4, 0}}}));
  EXPECT_TRUE(engine.FirstCharSetHas('\v'));
}

TEST(RegexObject, ClassesOverEmptyCharSettings) {
  TRegexEngine engine;
  // With both sets empty, \s and \w match nothing and their negations match every char. The
  // subject's "a" and space belong to the default sets, so a setting that was ignored would show
  // up here.
  engine.SetSpaceCharacters("");
  engine.SetWordCharacters("");
  engine.SetInputString("a ");
  const std::vector<std::pair<std::string, std::vector<TMatchSpans>>> cases = {
      {"\\s", {}},
      {"\\w", {}},
      {"[\\s]", {}},
      {"[\\w]", {}},
      {"\\S", {{{1, 1}}, {{2, 1}}}},
      {"\\W", {{{1, 1}}, {{2, 1}}}},
      {"[^\\w]", {{{1, 1}}, {{2, 1}}}},
      {"[a\\s]", {{{1, 1}}}},
  };
  for (const auto& [pattern, matches] : cases) {
    engine.SetExpression(pattern);
    EXPECT_EQ(EngineMatches(engine), matches) << pattern;
  }
}

TEST(RegexObject, ExpressionKeepsTheTextUpToItsFirstNul) {
  TRegexEngine engine;
  // The explicit length 4 carries the NUL and the "c" into the string; built from the bare literal
  // it would already end at "ab".
  engine.SetExpression(std::string("ab\0c", 4));
  EXPECT_EQ(engine.Expression(), "ab");
  engine.SetExpression("");
  EXPECT_EQ(engine.Expression(), "");
}

TEST(RegexObject, ErrorTexts) {
  const TRegexEngine engine;
  const std::vector<std::pair<int, std::string>> texts = {
      {0, "No errors"},
      {100, "TRegexEngine(comp): Null Argument"},
      {101, "TRegexEngine(comp): Regexp Too Big"},
      {102, "TRegexEngine(comp): ParseReg Too Many ()"},
      {103, "TRegexEngine(comp): ParseReg Unmatched ()"},
      {104, "TRegexEngine(comp): ParseReg Unmatched ()"},
      {105, "TRegexEngine(comp): ParseReg Junk On End"},
      {106, "TRegexEngine(comp): *+ Operand Could Be Empty"},
      {107, "TRegexEngine(comp): Nested *?+"},
      {108, "TRegexEngine(comp): Bad Hex Digit"},
      {109, "TRegexEngine(comp): Invalid [] Range"},
      {110, "TRegexEngine(comp): Parse Atom Trailing \\"},
      {111, "TRegexEngine(comp): No Hex Code After \\x"},
      {112, "TRegexEngine(comp): Hex Code After \\x Is Too Big"},
      {113, "TRegexEngine(comp): Unmatched []"},
      {114, "TRegexEngine(comp): Internal Urp"},
      {115, "TRegexEngine(comp): ?+*{ Follows Nothing"},
      {116, "TRegexEngine(comp): Trailing \\"},
      {119, "TRegexEngine(comp): RarseAtom Internal Disaster"},
      {122, "TRegexEngine(comp): BRACES Argument Too Big"},
      {124, "TRegexEngine(comp): BRACE Min Param Greater then Max"},
      {125, "TRegexEngine(comp): Unclosed (?#Comment)"},
      {126, "TRegexEngine(comp): Braces '{min,max}' and non-greedy ops '*?', '+?', '?"
            "?' for "
            "complex cases are switched off in this build"},
      {127, "TRegexEngine(comp): Urecognized Modifier"},
      {128, "TRegexEngine(comp): LinePairedSeparator must countain two different chars or no "
            "chars at all"},
      {1000, "TRegexEngine(exec): RegRepeat Called Inappropriately"},
      {1001, "TRegexEngine(exec): MatchPrim Memory Corruption"},
      {1002, "TRegexEngine(exec): MatchPrim Corrupted Pointers"},
      {1003, "TRegexEngine(exec): Not Assigned Expression Property"},
      {1004, "TRegexEngine(exec): Corrupted Program"},
      {1005, "TRegexEngine(exec): No Input String Specified"},
      {1006, "TRegexEngine(exec): Offset Must Be Greater Then 0"},
      {1007, "TRegexEngine(exec): ExecNext Without Exec[Pos]"},
      {1008, "TRegexEngine(exec): GetInputString Without InputString"},
      {1011, "TRegexEngine(dump): Corrupted Opcode"},
      {1013, "Unknown error"},
      {1014, "TRegexEngine(exec): Loop Stack Exceeded"},
      {1015, "TRegexEngine(exec): Loop Without LoopEntry !"},
      {1016, "TRegexEngine(exec): Backtrack Stack Exhausted"},
      {2000, "TRegexEngine(misc): Bad p-code imported"},
      {117, "Unknown error"},
      {-1, "Unknown error"},
  };
  for (const auto& [code, text] : texts)
    EXPECT_EQ(engine.ErrorText(code), text) << "code " << code;
}

TEST(RegexObject, CompileErrorCarriesItsOffsetWhileTheObjectReadsZero) {
  TRegexEngine engine;
  // The class never closes, so the parser runs to the end of the 7 chars and reports offset 7.
  // That offset travels only in the exception.
  engine.SetExpression("[abcdef");
  const ERegexEngine error = CaughtError([&] { Compile(engine); });
  EXPECT_EQ(error.Code, 113);
  EXPECT_EQ(error.PatternOffset, 7);
  EXPECT_STREQ(error.what(), "TRegexEngine(comp): Unmatched [] (pos 7)");
  EXPECT_EQ(engine.PatternOffset(), 0);
  EXPECT_TRUE(engine.CompiledProgram().empty());
}

// A derived class may replace both virtual operations; every caller of RaiseError then ends
// with its failure result.
class TRecordingEngine : public TRegexEngine {
public:
  // Codes in the order they were raised.
  std::vector<int> raised;

  // Returning instead of throwing lets control go back to the code that raised the error, which
  // must then stop without changing the engine's state.
  void RaiseError(int code) override { raised.push_back(code); }
  std::string ErrorText(int code) const override { return "code " + std::to_string(code); }
};

// Replaces only the text, so the inherited RaiseError still throws and must fetch its message
// through the virtual call.
class TRetextedEngine : public TRegexEngine {
public:
  std::string ErrorText(int code) const override { return "code " + std::to_string(code); }
};

TEST(RegexObject, ErrorsGoThroughTheVirtualOperations) {
  TRecordingEngine recording;
  // No expression was set, so the search raises 1003 and returns false. The two bad indexes and
  // the equal pair follow, giving the recorded order 1003, 1013, 1013, 128 with flags and
  // separator untouched.
  EXPECT_FALSE(recording.Exec());
  EXPECT_FALSE(recording.GetModifierFlag(9));
  recording.SetModifierFlag(0, true);
  EXPECT_EQ(recording.ModifierFlags(), 14u);
  recording.SetLinePairedSeparator("xx");
  EXPECT_EQ(recording.LinePairedSeparator(), "\r\n");
  EXPECT_EQ(recording.raised, (std::vector<int>{1003, 1013, 1013, 128}));

  TRetextedEngine retexted;
  retexted.SetExpression("a)");
  const ERegexEngine error = CaughtError([&] { Compile(retexted); });
  // The unmatched ")" stands at offset 1, counted from 0. The position is appended outside
  // ErrorText, so it follows a replaced text as well.
  EXPECT_STREQ(error.what(), "code 104 (pos 1)");
}

TEST(RegexObject, DefaultSwapCaseSwapsExactlyTheAsciiLetters) {
  EXPECT_EQ(TRegexEngine::DefaultSwapCase(nullptr, 'a'), 'A');
  EXPECT_EQ(TRegexEngine::DefaultSwapCase(nullptr, 'A'), 'a');
  EXPECT_EQ(TRegexEngine::DefaultSwapCase(nullptr, '1'), '1');
  // Covers the 128 ASCII codes, including neighbours of the letter ranges such as "@" and "[",
  // which must come back unchanged; chars above 127 are not checked.
  for (int c = 0; c < 128; ++c) {
    const char ch = static_cast<char>(c);
    char expected = ch;
    if (c >= 'a' && c <= 'z')
      expected = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      expected = static_cast<char>(c - 'A' + 'a');
    EXPECT_EQ(TRegexEngine::DefaultSwapCase(nullptr, ch), expected) << "char " << c;
  }
}

} // namespace
