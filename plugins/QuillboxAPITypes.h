// Types shared with the Quillbox host: window handles and the layout of the main window's
// rectangle that qbGetMainWinPos fills. Used by QuillboxAPI.h; covered by
// tests/plugins/ToolWindowTest.cpp
#pragma once

#include <cstdint>

// A window handle: non-zero for a window, 0 for none.
using TQbWindowHandle = uint32_t;

// The main window's rectangle is four signed 32-bit integers, in this order.
enum TQbRectIndex : int {
  qbRectLeft = 0,
  qbRectTop = 1,
  qbRectRight = 2,
  qbRectBottom = 3,
  qbRectSize = 4,
};
