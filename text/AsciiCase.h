// The ASCII case rule that the byte scans, the wildcard masks and the plain phrase search share:
// A to Z and a to z are each other's other case, and no other byte has one. Header only, below
// every library that uses it. Tests: tests/plugins/ByteScan/ByteRarityTest.cpp (the fold table).
#pragma once

namespace ascii_case {

constexpr bool IsUpper(unsigned char c) {
  return c >= 'A' && c <= 'Z';
}

constexpr bool IsLower(unsigned char c) {
  return c >= 'a' && c <= 'z';
}

constexpr unsigned char ToLower(unsigned char c) {
  return IsUpper(c) ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The other case of a letter; every other byte is its own.
constexpr unsigned char Swapped(unsigned char c) {
  return IsUpper(c)   ? static_cast<unsigned char>(c + ('a' - 'A'))
         : IsLower(c) ? static_cast<unsigned char>(c - ('a' - 'A'))
                      : c;
}

} // namespace ascii_case
