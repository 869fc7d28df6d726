// The Esc key pressed anywhere in the host's windows, seen before any window or dialog manager
// takes it: the main window stops a running search with it also where the tool window's own
// handling of Esc does not reach. Entry point: TEscapeKeyWatch. Covered by
// tests/host/windows/xinput_test.sh (esc-in-main-window-during-regex-search).
#pragma once

#include <windows.h>

#include <functional>

namespace quillbox {

// While it lives, `pressed` runs at each press of Esc that this thread reads from its input
// (a keyboard hook of the thread), whichever of its windows has the focus; it raises nothing,
// since it runs inside the system's message retrieval. One watch at a time.
class TEscapeKeyWatch {
public:
  explicit TEscapeKeyWatch(std::function<void()> pressed);
  ~TEscapeKeyWatch();
  TEscapeKeyWatch(const TEscapeKeyWatch&) = delete;
  TEscapeKeyWatch& operator=(const TEscapeKeyWatch&) = delete;

private:
  static LRESULT CALLBACK KeyboardHook(int code, WPARAM key, LPARAM flags);

  std::function<void()> pressed;
  HHOOK hook = nullptr;
  static inline TEscapeKeyWatch* current = nullptr;
};

} // namespace quillbox
