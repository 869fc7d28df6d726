// The main window's stand-in for an editor jumping to a hit: a window owned by the main window
// with a read-only text box that shows the hit's file, its line scrolled into view and the hit
// selected. Entry point: TResultViewer. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#pragma once

#include "HostView.h"

#include <windows.h>

namespace quillbox {

class TResultViewer {
public:
  TResultViewer() = default;
  ~TResultViewer();
  TResultViewer(const TResultViewer&) = delete;
  TResultViewer& operator=(const TResultViewer&) = delete;

  // Reads the hit's file (an EHostError when it cannot be read), shows it in the viewer, which
  // is made on first use, brings the viewer to the front with the hit selected.
  void Open(HWND owner, const TSearchResult& result);
  HWND Handle() const { return window; }
  HWND TextBox() const { return textBox; }

private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Create(HWND owner);
  void FitTextBox();

  HWND window = nullptr;
  HWND textBox = nullptr;
  HFONT font = nullptr;
};

} // namespace quillbox
