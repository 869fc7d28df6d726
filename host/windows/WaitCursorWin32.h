// The wait cursor over a load that holds the thread: the pointer shows it while the load runs,
// and the clicks made meanwhile are dropped afterwards rather than applied to what the screen
// shows then. Entry point: TWaitCursor. Covered by tests/host/windows/xinput_test.sh
// (viewer-* cases).
#pragma once

#include <windows.h>

namespace quillbox {

// While it lives the pointer is the wait cursor; at its end the thread's queued mouse input
// (buttons and moves, in windows and on their frames) is dropped, keys are kept, and the
// pointer is as before.
class TWaitCursor {
public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
  HCURSOR previous;
};

} // namespace quillbox
