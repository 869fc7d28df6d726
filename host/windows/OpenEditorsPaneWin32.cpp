// The main window's open editors: a list of file names that the user adds (typed into a field,
// or chosen with the open-file dialog) and removes, and the "Unsaved changes" switch. Entry
// point: TOpenEditorsPane. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#include "OpenEditorsPaneWin32.h"

#include "HostError.h"

#include <commdlg.h>

namespace quillbox {

namespace {

struct TControlKind {
  const char* ClassName;
  const char* Text;
  DWORD Style;
  DWORD ExStyle;
};

TControlKind KindOf(int control) {
  using enum TOpenEditorsPane::TControl;
  constexpr DWORD child = WS_CHILD | WS_VISIBLE;
  switch (control) {
  case kGroup:
    return {"BUTTON", "Open editors", child | BS_GROUPBOX, 0};
  case kList:
    return {"LISTBOX", "", child | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
            WS_EX_CLIENTEDGE};
  case kNameField:
    return {"EDIT", "", child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
  case kAddButton:
    return {"BUTTON", "&Add", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
  case kBrowseButton:
    return {"BUTTON", "&Browse...", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
  case kRemoveButton:
    return {"BUTTON", "&Remove", child | WS_TABSTOP | BS_PUSHBUTTON, 0};
  default:
    return {"BUTTON", "&Unsaved changes", child | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
  }
}

std::string WindowText(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(
      static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

} // namespace

void TOpenEditorsPane::Create(HWND parentWindow, int firstCommandId, HFONT font) {
  parent = parentWindow;
  firstId = firstCommandId;
  for (int control = kGroup; control <= kSwitch; ++control) {
    const TControlKind kind = KindOf(control);
    HWND window =
        CreateWindowExA(kind.ExStyle, kind.ClassName, kind.Text, kind.Style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(firstId + control)),
                        GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) {
      throw EHostError("cannot create the open editors' controls");
    }
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
}

HWND TOpenEditorsPane::Control(TControl which) const {
  return GetDlgItem(parent, firstId + static_cast<int>(which));
}

// The list above; below it the name field with its three buttons, then the switch.
void TOpenEditorsPane::Move(int left, int top, int width, int height) {
  constexpr int margin = 10;
  constexpr int rowHeight = 24;
  constexpr int buttonWidth = 80;
  const int inner = left + margin;
  const int innerWidth = width - 2 * margin;
  const int switchTop = top + height - margin - rowHeight;
  const int fieldTop = switchTop - 6 - rowHeight;
  MoveWindow(Control(kGroup), left, top, width, height, TRUE);
  MoveWindow(Control(kList), inner, top + 22, innerWidth, fieldTop - 6 - (top + 22), TRUE);
  const int fieldWidth = innerWidth - 3 * (buttonWidth + 6);
  MoveWindow(Control(kNameField), inner, fieldTop, fieldWidth, rowHeight, TRUE);
  int buttonLeft = inner + fieldWidth + 6;
  for (const TControl button : {kAddButton, kBrowseButton, kRemoveButton}) {
    MoveWindow(Control(button), buttonLeft, fieldTop, buttonWidth, rowHeight, TRUE);
    buttonLeft += buttonWidth + 6;
  }
  MoveWindow(Control(kSwitch), inner, switchTop, innerWidth, rowHeight, TRUE);
}

bool TOpenEditorsPane::HandleCommand(int id, int notification, bool& changed) {
  changed = false;
  const size_t before = names.size();
  switch (id - firstId) {
  case kAddButton:
    AddTypedName();
    break;
  case kBrowseButton:
    BrowseAndAdd();
    break;
  case kRemoveButton:
    RemoveSelected();
    break;
  case kSwitch:
    // The check box has ticked or cleared itself before it tells its parent of the click.
    changed = notification == BN_CLICKED;
    return true;
  case kList:
  case kNameField:
  case kGroup:
    return true;
  default:
    return false;
  }
  changed = names.size() != before;
  return true;
}

// A typed name need not name an existing file, as with an editor on a file that was deleted.
void TOpenEditorsPane::AddTypedName() {
  const std::string name = WindowText(Control(kNameField));
  if (name.empty()) {
    return;
  }
  Add(name);
  SetWindowTextA(Control(kNameField), "");
}

void TOpenEditorsPane::BrowseAndAdd() {
  char name[MAX_PATH] = "";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = parent;
  dialog.lpstrFilter = "All files (*.*)\0*.*\0";
  dialog.lpstrFile = name;
  dialog.nMaxFile = sizeof name;
  dialog.lpstrTitle = "Open an editor on a file";
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (GetOpenFileNameA(&dialog)) {
    Add(name);
  }
}

void TOpenEditorsPane::Add(const std::string& name) {
  names.push_back(name);
  SendMessageA(Control(kList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void TOpenEditorsPane::RemoveSelected() {
  const LRESULT selected = SendMessageA(Control(kList), LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR || static_cast<size_t>(selected) >= names.size()) {
    return;
  }
  names.erase(names.begin() + selected);
  SendMessageA(Control(kList), LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
}

bool TOpenEditorsPane::Modified() const {
  return SendMessageA(Control(kSwitch), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace quillbox
