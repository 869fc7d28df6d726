// The engine's default case swap on POSIX: the C library's mappings, which in the C locale that
// the tests run in leave every byte above ASCII as it is. Covers RegexPlatformPosix.cpp.
#include "RegexEngine.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexPlatformPosix, DefaultSwapCaseLeavesBytesAboveAsciiAlone) {
  for (int c = 128; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    EXPECT_EQ(TRegexEngine::DefaultSwapCase(nullptr, ch), ch) << "char " << c;
  }
}

} // namespace
