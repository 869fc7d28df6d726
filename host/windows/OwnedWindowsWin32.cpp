// The stacking rule of owned windows, kept by the owner itself: the windows that the main window
// owns (the tool window, and the boxes that the tool window owns) stay above it whatever brings
// the main window to the front. Entry point: KeepOwnedWindowsAbove. Covered by
// tests/host/windows/MainWindowWin32Test.cpp.
#include "OwnedWindowsWin32.h"

#include <algorithm>
#include <vector>

namespace quillbox {

namespace {

// How many owners up `owner` is from `window`: 1 for a window that it owns itself, 2 for one
// owned by such a window, ...; 0 when `owner` does not own it.
int OwnershipDepth(HWND window, HWND owner) {
  int depth = 1;
  for (HWND above = GetWindow(window, GW_OWNER); above != nullptr;
       above = GetWindow(above, GW_OWNER), ++depth) {
    if (above == owner) {
      return depth;
    }
  }
  return 0;
}

struct TOwnedWindow {
  HWND Window;
  int Depth;
};

// The visible windows that `owner` owns, from the bottom of the stacking order up, and whether
// one of them lies below it.
struct TOwnedWindows {
  std::vector<TOwnedWindow> FromBottom;
  bool AnyBelowOwner = false;
};

TOwnedWindows OwnedWindowsOf(HWND owner) {
  TOwnedWindows owned;
  bool belowOwner = false;
  for (HWND window = GetTopWindow(nullptr); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    if (window == owner) {
      belowOwner = true;
    } else if (const int depth = OwnershipDepth(window, owner);
               depth > 0 && IsWindowVisible(window)) {
      owned.FromBottom.insert(owned.FromBottom.begin(), {window, depth});
      owned.AnyBelowOwner = owned.AnyBelowOwner || belowOwner;
    }
  }
  return owned;
}

constexpr UINT kRestackFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

} // namespace

// The owner was raised over them (that is how an owned window ends up below its owner), so they
// go to the top: the tool window first, then what it owns, each group from its lowest window up,
// so that they keep their order. Wine's X11 driver moves a window on the screen only when it
// becomes the topmost window, which a window never is while a window that it owns is shown (the
// tool window under its message box): such owned-owned windows are hidden while their owners
// go up and shown again on top. No activation changes: the window that the user clicked keeps
// the focus.
void KeepOwnedWindowsAbove(HWND owner) {
  TOwnedWindows owned = OwnedWindowsOf(owner);
  if (!owned.AnyBelowOwner) {
    return;
  }
  for (const TOwnedWindow& window : owned.FromBottom) {
    if (window.Depth > 1) {
      SetWindowPos(window.Window, nullptr, 0, 0, 0, 0,
                   kRestackFlags | SWP_NOZORDER | SWP_HIDEWINDOW);
    }
  }
  std::stable_sort(owned.FromBottom.begin(), owned.FromBottom.end(),
                   [](const TOwnedWindow& a, const TOwnedWindow& b) { return a.Depth < b.Depth; });
  for (const TOwnedWindow& window : owned.FromBottom) {
    SetWindowPos(window.Window, HWND_TOP, 0, 0, 0, 0,
                 kRestackFlags | (window.Depth > 1 ? SWP_SHOWWINDOW : 0));
  }
}

// Wine's X11 driver carries a window's place in the order to the screen only when the order
// changes: a window on top already is not restacked by going to the top again. While the owner's
// menu is open, the raise that the owner's restack answers is placed on the screen relative to
// the menu's own window, which the screen does not stack with the others, and the owned windows
// stay under the owner there. Each of the owner's own windows is moved below it first, so that
// going back above it is a change that reaches the screen.
void RaiseOwnedWindowsOnScreen(HWND owner) {
  for (const TOwnedWindow& window : OwnedWindowsOf(owner).FromBottom) {
    if (window.Depth == 1) {
      SetWindowPos(window.Window, owner, 0, 0, 0, 0, kRestackFlags);
    }
  }
  KeepOwnedWindowsAbove(owner);
}

} // namespace quillbox
