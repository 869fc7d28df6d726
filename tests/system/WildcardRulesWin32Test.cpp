// The Linux build's emulation of Windows's wildcard rules (system/WildcardMatch.cpp) against
// Windows' own, FindFirstFileA through FindMatchingEntries, case by case: both answer alike but
// for the two differences named in the test. Covers system/OsServicesWin32.cpp and
// WildcardMatch.cpp.
#include "system/OsServices.h"
#include "system/WildcardMatch.h"

#include "TempFolder.h"
#include "WildcardCases.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

namespace {

bool WindowsMatches(const TWildcardCase& c) {
  TTempFolder folder;
  folder.Write(c.name, "x");
  for (const TDirectoryEntry& entry : FindMatchingEntries(folder / c.mask)) {
    if (entry.Name == c.name) {
      return true;
    }
  }
  return false;
}

TEST(WildcardRulesWin32, TheLinuxEmulationAnswersAsWindowsDoes) {
  std::set<std::pair<std::string, std::string>> differences;
  for (const TWildcardCase& c : kWildcardCases) {
    ASSERT_EQ(MatchesWildcard(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
    if (WindowsMatches(c) != c.matches) {
      differences.emplace(c.name, c.mask);
    }
  }
  // Windows folds the case of every letter of the code page, the emulation only A-Z's; and Wine's
  // "*." takes every name, where Windows' (and the emulation's) takes those without a dot.
  // Names with longer extensions that a three-letter one matches through their 8.3 short names
  // are in OsServicesWin32Test.cpp.
  EXPECT_EQ(differences, (std::set<std::pair<std::string, std::string>>{{"\xC4.txt", "\xE4.txt"},
                                                                        {"a.txt", "*."}}));
}

} // namespace
