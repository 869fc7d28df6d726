// The helpers over the host's functions: reading an editor's file name and placing the tool
// window beside the main window. Entry points: GetEditorFileName, PlaceBesideMainWindow.
// Tests: tests/plugins/ToolWindowTest.cpp, tests/plugins/TargetFilesTest.cpp
#include "plugins/QuillboxAPI.h"

#include "toolkit/Forms.h"
#include "toolkit/WindowSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int MainWindowGap = 10;

// The place moved only as far as needed for the window to lie within [low, high); a window
// larger than that starts at low, where its caption begins.
int32_t MovedOnto(int32_t place, int size, int low, int high) {
  return static_cast<int32_t>(
      std::max<int64_t>(low, std::min<int64_t>(place, static_cast<int64_t>(high) - size)));
}

} // namespace

std::string GetEditorFileName(int32_t index) {
  if (index < 0) {
    return {};
  }
  const int32_t length = qbGetEdFileNameLen(index);
  if (length < 1 || length == INT32_MAX) {
    return {};
  }
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  qbGetEdFileName(index, buffer.data(), length + 1);
  // The host writes at most the size it was given; the last char stays the terminator.
  buffer[static_cast<size_t>(length)] = '\0';
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

void PlaceBesideMainWindow(TForm& form) {
  int32_t rect[qbRectSize] = {};
  qbGetMainWinPos(rect);
  const int width = form.Width();
  const int height = form.Height();
  // The host's rectangle is outside input: the sum is taken in 64 bits and kept within the
  // range of a coordinate, so an edge near the limits cannot overflow.
  const int64_t left = static_cast<int64_t>(rect[qbRectRight]) - width - MainWindowGap;
  auto x = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
  int32_t y = 0;
  // A main window dragged partly off the screen would take the tool window's caption and close
  // box with it.
  if (TScreenArea work; WorkAreaNear(x, y, width, height, work)) {
    x = MovedOnto(x, width, work.Left, work.Right);
    y = MovedOnto(y, height, work.Top, work.Bottom);
  }
  MoveWindow(form.Handle(), x, y, width, height, true);
}
