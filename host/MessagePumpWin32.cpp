// The message pump on Windows: PeekMessage, then the host's filter (MessagePumpWin32.h),
// TranslateMessage and DispatchMessage until the thread's queue is empty. Entry points:
// PumpWindowMessages, SetMessageFilter, DispatchFiltered. Covered by
// tests/host/MessagePumpWin32Test.cpp.
#include "MessagePumpWin32.h"
#include "MessagePump.h"

#include <utility>

namespace quillbox {

namespace {

TMessageFilter& Filter() {
  static TMessageFilter filter;
  return filter;
}

} // namespace

void SetMessageFilter(TMessageFilter filter) {
  Filter() = std::move(filter);
}

// The filter is copied first: one that removes itself while it runs stays alive until it returns.
void DispatchFiltered(MSG& message) {
  if (const TMessageFilter filter = Filter(); filter && filter(message)) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

// A WM_QUIT is left in the queue for the message loop that owns it, so that quitting in the
// middle of a search ends the program once the search has returned.
void PumpWindowMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchFiltered(message);
  }
}

} // namespace quillbox
