// The stacking rule of owned windows, kept by the owner itself: the windows that the main window
// owns (the tool window, and the boxes that the tool window owns) stay above it whatever brings
// the main window to the front. Entry point: KeepOwnedWindowsAbove. Covered by
// tests/host/windows/MainWindowWin32Test.cpp.
#pragma once

#include <windows.h>

namespace quillbox {

// Moves each visible window that `owner` owns, directly or through another owned window, and
// that lies below it, to just above it; the owned windows keep their order among themselves.
// Does nothing when they are all above it, as the system keeps them on Windows.
void KeepOwnedWindowsAbove(HWND owner);

// Puts the visible windows that `owner` owns on top again also where the system's order has them
// there already but the screen does not show them so (Wine, after a menu of the owner closed).
void RaiseOwnedWindowsOnScreen(HWND owner);

} // namespace quillbox
