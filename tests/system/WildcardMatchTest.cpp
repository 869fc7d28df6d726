// Windows's wildcard rules for entry names. Covers system/WildcardMatch.cpp.
#include "system/WildcardMatch.h"

#include "WildcardCases.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchesWildcard, FollowsWindowsRules) {
  for (const TWildcardCase& c : kWildcardCases) {
    EXPECT_EQ(MatchesWildcard(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
  }
}

} // namespace
