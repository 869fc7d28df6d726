// The engine's default case swap on Windows: CharUpperA/CharLowerA of the ANSI code page, 1252
// under the tests' pinned LANG, so letters above ASCII swap too and a case-blind search matches
// them. Covers RegexPlatformWin32.cpp.
#include "RegexEngine.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

struct TSwapCase {
  unsigned char from;
  unsigned char to;
};

TEST(RegexPlatformWin32, DefaultSwapCaseFollowsTheAnsiCodePage) {
  ASSERT_EQ(GetACP(), 1252u) << "the tests run with LANG=C.UTF-8";
  // a-umlaut and A-umlaut, y-diaeresis up to Y-diaeresis and back, sharp s has no capital.
  for (const TSwapCase c : {TSwapCase{0xE4, 0xC4}, TSwapCase{0xC4, 0xE4}, TSwapCase{0xFF, 0x9F},
                            TSwapCase{0x9F, 0xFF}, TSwapCase{0xDF, 0xDF}, TSwapCase{0xD7, 0xD7}}) {
    EXPECT_EQ(static_cast<unsigned char>(
                  TRegexEngine::DefaultSwapCase(nullptr, static_cast<char>(c.from))),
              c.to)
        << "char " << int{c.from};
  }
}

TEST(RegexPlatformWin32, CaseBlindSearchMatchesLettersAboveAscii) {
  TRegexEngine engine;
  engine.SetExpression("(?i)\xE4r");
  engine.SetInputString("B\xC4R");
  ASSERT_TRUE(engine.Exec());
  EXPECT_EQ(engine.MatchStart(0), 2);
}

} // namespace
