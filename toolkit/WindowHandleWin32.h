// The one conversion between a window handle as the plug-in interface carries it (32 bits, also
// in a 64-bit process) and a Win32 HWND. Header only, so that the host, the automation and the
// tests use the same rule without linking the toolkit. Tests: tests/toolkit/WindowSystemWin32Test.cpp
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

// Windows keeps the significant bits of a window handle in its low 32 bits, so that 32- and
// 64-bit processes can share handles: the low half is kept on the way to 32 bits, and the value
// is sign-extended on the way back, as LongToHandle does. A handle at or above 0x80000000 thus
// names the same window in both.
inline HWND WindowOfHandle(uint32_t handle) {
  return static_cast<HWND>(LongToHandle(static_cast<LONG>(handle)));
}

inline uint32_t HandleOfWindow(HWND window) {
  return HandleToUlong(window);
}
