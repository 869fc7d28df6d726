// The main window's open editors: a list of file names that the user adds (typed into a field,
// or chosen with the open-file dialog) and removes, and the "Unsaved changes" switch; the host
// answers qbGetEdCount, qbGetEdFileName* and qbFilesModified from them. Entry point:
// TOpenEditorsPane. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quillbox {

class TOpenEditorsPane {
public:
  // The pane's controls, by their offset from the pane's first command identifier.
  enum TControl { kGroup, kList, kNameField, kAddButton, kBrowseButton, kRemoveButton, kSwitch };

  // The pane's controls, children of `parent`, with command identifiers from `firstId` on.
  void Create(HWND parent, int firstId, HFONT font);
  void Move(int left, int top, int width, int height);
  // Carries out a command of one of the pane's controls; false when the command is not the
  // pane's. `changed` tells whether the editors or the switch changed.
  bool HandleCommand(int id, int notification, bool& changed);

  // Commands of the main window's menu and toolbar that the pane carries out.
  void BrowseAndAdd();
  void RemoveSelected();
  void Add(const std::string& name);

  const std::vector<std::string>& Names() const { return names; }
  bool Modified() const;
  HWND Control(TControl which) const;

private:
  void AddTypedName();

  HWND parent = nullptr;
  int firstId = 0;
  std::vector<std::string> names;
};

} // namespace quillbox
