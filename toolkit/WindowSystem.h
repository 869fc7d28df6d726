// The window system's functions for forms: window handles, their lookup and MoveWindow. The
// headless window system (WindowSystemPosix.cpp) keeps a registry of its own; the Win32 one
// (WindowSystemWin32.cpp) puts the real windows and the real MoveWindow behind them.
// Entry points: AllocateWindowHandle, FindForm, MoveWindow. Tests: tests/toolkit/FormsTest.cpp
#pragma once

#include "toolkit/ToolkitApi.h"

#include <cstdint>

class TForm;

// A window handle is a non-zero 32-bit value; 0 means no window. The headless window system
// never reuses a handle, so a stale handle does not reach a newer window; on Win32 it is the
// form's HWND, which Windows may give a later window.
using TWindowHandle = uint32_t;

TOOLKIT_API TWindowHandle AllocateWindowHandle(TForm* form);
TOOLKIT_API void ReleaseWindowHandle(TWindowHandle window);
// The form of a live window, or none.
TOOLKIT_API TForm* FindForm(TWindowHandle window);
// Places and sizes a form's window (its outer rectangle); false for an unknown window. The
// repaint flag has no effect on a headless window.
TOOLKIT_API bool MoveWindow(TWindowHandle window, int x, int y, int width, int height,
                            bool repaint);

// A rectangle of the screen, its right and bottom edges outside it.
struct TScreenArea {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
// The work area (the screen without the task bar) of the monitor nearest to the rectangle at
// x, y of that size; false on the headless window system, which has no screen.
TOOLKIT_API bool WorkAreaNear(int x, int y, int width, int height, TScreenArea& area);
