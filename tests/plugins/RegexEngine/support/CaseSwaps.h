// Case swaps that the engine's tests set instead of the default one, to show that every part
// compares through the program's own table.
#pragma once

// A case swap that is not its own inverse: a lower-case letter becomes the next upper-case one
// (z becomes A), an upper-case letter its lower case.
inline char SwapToNextLetter(void*, char c) {
  if (c >= 'a' && c <= 'z')
    return static_cast<char>(c == 'z' ? 'A' : c - 'a' + 'B');
  if (c >= 'A' && c <= 'Z')
    return static_cast<char>(c - 'A' + 'a');
  return c;
}
