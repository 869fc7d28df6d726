// Windows's wildcard rules for entry names, so that the masks users type match the same names
// on every platform. Entry point: MatchesWildcard. Tests: tests/system/WildcardMatchTest.cpp
#pragma once

#include <string_view>

// "*" matches any run of chars (dots included), "?" exactly one char, letters match regardless
// of ASCII case, and a mask that ends in ".*" also matches a name without a dot that matches the
// mask's part before ".*" (so "*.*" matches every name). An empty mask matches nothing.
bool MatchesWildcard(std::string_view name, std::string_view mask);
