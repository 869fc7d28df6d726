// The wait cursor over a load that holds the thread, and the mouse input of meanwhile dropped.
// Entry point: TWaitCursor. Covered by tests/host/windows/xinput_test.sh (viewer-* cases).
#include "WaitCursorWin32.h"

namespace quillbox {

namespace {

// The mouse messages in a window's client area, and those on its frame (WM_NCMOUSEMOVE to
// WM_NCXBUTTONDBLCLK).
constexpr UINT kFrameMouseFirst = 0x00A0;
constexpr UINT kFrameMouseLast = 0x00AD;

void DropQueuedMouseInput() {
  MSG message;
  while (PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) ||
         PeekMessageA(&message, nullptr, kFrameMouseFirst, kFrameMouseLast, PM_REMOVE)) {
  }
}

} // namespace

TWaitCursor::TWaitCursor()
    : previous(SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)))) {}

TWaitCursor::~TWaitCursor() {
  DropQueuedMouseInput();
  SetCursor(previous);
}

} // namespace quillbox
