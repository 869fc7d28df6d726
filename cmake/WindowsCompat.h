// Included before every source of the Windows builds (cmake/WindowsBuild.cmake): the one GNU C
// library function that the engine and the text buffer use and mingw-w64's C library lacks.
#pragma once

#include <cstddef>

// The last byte equal to c among the first n bytes at s, or null.
inline void* memrchr(const void* s, int c, size_t n) {
  const auto* bytes = static_cast<const unsigned char*>(s);
  while (n > 0) {
    --n;
    if (bytes[n] == static_cast<unsigned char>(c)) {
      return const_cast<unsigned char*>(bytes + n);
    }
  }
  return nullptr;
}
