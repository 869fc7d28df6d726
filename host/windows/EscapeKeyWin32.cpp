// The Esc key pressed anywhere in the host's windows, seen through a keyboard hook of the thread.
// Entry point: TEscapeKeyWatch. Covered by tests/host/windows/xinput_test.sh
// (esc-in-main-window-during-regex-search).
#include "EscapeKeyWin32.h"

#include "HostError.h"

#include <string>
#include <utility>

namespace quillbox {

TEscapeKeyWatch::TEscapeKeyWatch(std::function<void()> pressed) : pressed(std::move(pressed)) {
  if (current != nullptr) {
    throw EHostError("a second watch of the Esc key");
  }
  hook = SetWindowsHookExA(WH_KEYBOARD, &KeyboardHook, nullptr, GetCurrentThreadId());
  if (hook == nullptr) {
    throw EHostError("cannot watch the keyboard (error " + std::to_string(GetLastError()) + ")");
  }
  current = this;
}

TEscapeKeyWatch::~TEscapeKeyWatch() {
  UnhookWindowsHookEx(hook);
  current = nullptr;
}

// HC_ACTION: the key message is being taken from the queue (a mere look at it is HC_NOREMOVE).
// Bit 31 of the flags is set for a release, bit 30 for a key held down and repeating. The hook
// runs inside the system's message retrieval, so nothing may unwind out of it: the watcher's
// function raises nothing (TEscapeKeyWatch's contract).
LRESULT CALLBACK TEscapeKeyWatch::KeyboardHook(int code, WPARAM key, LPARAM flags) {
  constexpr LPARAM kReleased = LPARAM{1} << 31;
  constexpr LPARAM kRepeated = LPARAM{1} << 30;
  if (code == HC_ACTION && key == VK_ESCAPE && (flags & (kReleased | kRepeated)) == 0 &&
      current != nullptr && current->pressed) {
    current->pressed();
  }
  return CallNextHookEx(nullptr, code, key, flags);
}

} // namespace quillbox
