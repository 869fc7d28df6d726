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
  // The host's rectangle is outside input: the sum is taken in 64 bits and kept within the
  // range of a coordinate, so an edge near the limits cannot overflow.
  const int64_t left = static_cast<int64_t>(rect[qbRectRight]) - width - MainWindowGap;
  const auto x = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
  MoveWindow(form.Handle(), x, 0, width, form.Height(), true);
}
