// Dialog boxes on Win32: the simple message box and the error box are MessageBoxA boxes owned by
// the tool window, captioned with the name of the module that holds the toolkit.
// Entry points: ShowMessage, ShowErrorBox. Tests: tests/toolkit/WindowSystemWin32Test.cpp
#include "toolkit/Dialogs.h"

#include "toolkit/Forms.h"
#include "toolkit/WindowPeerWin32.h"

#include <iostream>

namespace {

// The module's file name without folder and extension ("FileFind" for FileFind.dll), as the
// boxes of an application are captioned with its title.
std::string BoxCaption() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(ToolkitModule(), path, MAX_PATH);
  std::string name(path, length);
  name = name.substr(name.find_last_of("\\/") + 1);
  return name.substr(0, name.rfind('.'));
}

// The box runs a modal message loop: a form released meanwhile lives until the box is answered.
// When no box can be shown, the text goes to standard error rather than nowhere.
void ShowBox(const std::string& text, UINT icon) {
  const TEventScope scope;
  if (MessageBoxA(BoxOwner(), text.c_str(), BoxCaption().c_str(), MB_OK | icon) == 0) {
    std::cerr << text << std::endl;
  }
}

} // namespace

void ShowMessage(const std::string& text) {
  ShowBox(text, 0);
}

void ShowErrorBox(const std::string& text) {
  ShowBox(text, MB_ICONERROR);
}
