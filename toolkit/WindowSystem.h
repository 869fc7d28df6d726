// The headless window system: window handles of forms, their lookup and MoveWindow. A Win32
// build puts the real window functions behind the same declarations.
// Entry points: AllocateWindowHandle, FindForm, MoveWindow. Tests: tests/toolkit/FormsTest.cpp
#pragma once

#include "toolkit/ToolkitApi.h"

#include <cstdint>

class TForm;

// A window handle is a non-zero 32-bit value; 0 means no window. Handles are never reused, so
// a stale handle does not reach a newer window.
using TWindowHandle = uint32_t;

TOOLKIT_API TWindowHandle AllocateWindowHandle(TForm* form);
TOOLKIT_API void ReleaseWindowHandle(TWindowHandle window);
// The form of a live window, or none.
TOOLKIT_API TForm* FindForm(TWindowHandle window);
// Places and sizes a window; false for an unknown window. The repaint flag has no effect on a
// headless window.
TOOLKIT_API bool MoveWindow(TWindowHandle window, int x, int y, int width, int height,
                            bool repaint);
