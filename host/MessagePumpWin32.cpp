// The message pump on Windows: PeekMessage, TranslateMessage and DispatchMessage until the
// thread's queue is empty. Entry point: PumpWindowMessages. Covered by
// tests/host/MessagePumpWin32Test.cpp.
#include "MessagePump.h"

#include <windows.h>

namespace quillbox {

// A WM_QUIT is left in the queue for the message loop that owns it, so that quitting in the
// middle of a search ends the program once the search has returned.
void PumpWindowMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

} // namespace quillbox
