// The table of wildcard cases that the Linux build's emulation of Windows's rules answers, shared
// by WildcardMatchTest.cpp (the emulation) and WildcardRulesWin32Test.cpp (Windows' own rules).
// Entry point: kWildcardCases.
#pragma once

struct TWildcardCase {
  const char* name;
  const char* mask;
  bool matches;
};

inline constexpr TWildcardCase kWildcardCases[] = {
    // "*" and "?"
    {"a.txt", "*", true},
    {"a.txt", "*.txt", true},
    {"a.b.txt", "*.txt", true},
    {"a.txt", "a*t", true},
    {"a.txt", "*x*", true},
    {"a.txt", "?.txt", true},
    {"ab.txt", "?.txt", false},
    {".txt", "?.txt", false},
    {"a.txt", "a.t?t", true},
    {"a.tx", "a.tx?", false},
    {"abab", "*ab", true},
    {"aXbXc", "a*b*c", true},
    {"aXbXd", "a*b*c", false},
    {"a", "**a**", true},
    // Letters regardless of ASCII case only
    {"README.TXT", "readme.txt", true},
    {"readme.txt", "*.TXT", true},
    {"\xC4.txt", "\xE4.txt", false},
    // ".*" at the end also takes names without a dot
    {"Makefile", "*.*", true},
    {"Makefile", "Make*.*", true},
    {"Makefile", "Other*.*", false},
    {"a.txt", "*.*", true},
    {".hidden", "*.*", true},
    {"a", "a.*", true},
    {"ab", "a.*", false},
    // "." at the end takes names without a dot (an empty extension), not those with one
    {"Makefile", "*.", true},
    {"a.txt", "*.", false},
    {"Make", "M?ke.", true},
    {"noext", "noext.", true},
    // Exact names, blanks and the empty mask
    {"noext", "noext", true},
    {"noext", "noex", false},
    {" a.txt", " *.txt", true},
    {"a.txt", " *.txt", false},
    {"a.txt", "", false},
};
