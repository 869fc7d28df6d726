// Windows's wildcard rules for entry names: a linear-backtracking match over "*" and "?".
// Entry point: MatchesWildcard. Tests: tests/system/WildcardMatchTest.cpp
#include "system/WildcardMatch.h"

#include "text/AsciiCase.h"

namespace {

char FoldAsciiCase(char c) {
  return static_cast<char>(ascii_case::ToLower(static_cast<unsigned char>(c)));
}

// Greedy match that, on a mismatch, lets the last "*" take one more char; each "*" is retried
// from one place only, so the work stays within name length times mask length.
bool MatchesPlain(std::string_view name, std::string_view mask) {
  size_t n = 0;
  size_t m = 0;
  size_t starMask = std::string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() &&
               (mask[m] == '?' || FoldAsciiCase(mask[m]) == FoldAsciiCase(name[n]))) {
      ++m;
      ++n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') {
    ++m;
  }
  return m == mask.size();
}

} // namespace

// Windows reads a name without a dot as one with an empty extension after a dot: so ".*" at the
// mask's end also takes such a name whole ("*.*" takes "Makefile"), and so does a final "."
// ("*." takes exactly the names without an extension).
bool MatchesWildcard(std::string_view name, std::string_view mask) {
  if (mask.empty()) {
    return false;
  }
  if (MatchesPlain(name, mask)) {
    return true;
  }
  if (name.find('.') != std::string_view::npos) {
    return false;
  }
  for (const std::string_view emptyExtension : {".*", "."}) {
    if (mask.size() > emptyExtension.size() && mask.ends_with(emptyExtension)) {
      return MatchesPlain(name, mask.substr(0, mask.size() - emptyExtension.size()));
    }
  }
  return false;
}
