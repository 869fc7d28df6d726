// The main window's stand-in for an editor jumping to a hit: a window owned by the main window
// with a read-only text box that shows the lines of the hit's file around it (the whole file when
// it is small), the hit selected and its line in the middle. Esc or the close box hides it.
// Entry point: TResultViewer. Covered by tests/host/windows/MainWindowWin32Test.cpp and
// tests/host/windows/xinput_test.sh (viewer-* cases).
#pragma once

#include "FileExcerpt.h"
#include "HostView.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace quillbox {

class TResultViewer {
public:
  // `closed` runs when a person closes the viewer (Esc, the close box), once it is hidden.
  explicit TResultViewer(std::function<void()> closed) : closed(std::move(closed)) {}
  ~TResultViewer();
  TResultViewer(const TResultViewer&) = delete;
  TResultViewer& operator=(const TResultViewer&) = delete;

  // Shows the hit, from the lines already loaded when they hold it with lines enough around it,
  // or else from its file read anew (an EHostError when it cannot be read), in the viewer, which
  // is made on first use; brings the viewer to the front with the hit selected.
  void Open(HWND owner, const TSearchResult& result);
  // The viewer's own keys, before its windows see them: Esc closes it. True when it took the key.
  bool TakesKey(const MSG& message);
  HWND Handle() const { return window; }
  HWND TextBox() const { return textBox; }

private:
  // What tells whether a file changed since it was loaded.
  struct TFileStamp {
    uint64_t Size = 0;
    FILETIME Written{};
  };

  static std::optional<TFileStamp> StampOf(const std::string& name);
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Create(HWND owner);
  void FitTextBox();
  bool HoldsHit(const TSearchResult& result) const;
  void Load(const TSearchResult& result);
  void SelectHit(const TSearchResult& result);
  void CentreLineOf(size_t charIndex);
  void Close();

  std::function<void()> closed;
  HWND window = nullptr;
  HWND textBox = nullptr;
  HFONT font = nullptr;
  int lineHeight = 1;
  // What the text box holds: the excerpt of `fileName` as its text `text`; none before the first
  // load (fileName empty).
  std::string fileName;
  TFileStamp fileStamp;
  TExcerptPlace place;
  std::string text;
};

} // namespace quillbox
