// The engine's platform service on Windows: the default case swap of the active ANSI code page.
// Entry point: DefaultSwapCase. Tests: tests/plugins/RegexEngine/RegexObjectTest.cpp
#include "RegexEngine.h"

#include <windows.h>

namespace {

// CharUpperA and CharLowerA map one char when its code is passed in place of a string pointer.
char MapOneChar(LPSTR(WINAPI* map)(LPSTR), char c) {
  const auto code = static_cast<ULONG_PTR>(static_cast<unsigned char>(c));
  return static_cast<char>(reinterpret_cast<ULONG_PTR>(map(reinterpret_cast<LPSTR>(code))));
}

} // namespace

char TRegexEngine::DefaultSwapCase(void* /*context*/, char c) {
  const char upper = MapOneChar(CharUpperA, c);
  if (upper != c)
    return upper;
  return MapOneChar(CharLowerA, c);
}
