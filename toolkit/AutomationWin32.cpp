// The automation interface on Win32: drives the toolkit's real windows with the messages that a
// person's actions send them, and answers message and error boxes (and shows them to an
// observer) from a thread CBT hook. It holds no toolkit objects: the host links it, while the
// windows live in the plug-in's module.
// Entry points: Click, PressKey, SetControlText, SetMessageBoxHandler, SetBoxObserver. Tests:
// tests/toolkit/AutomationTest.cpp
#include "toolkit/Automation.h"
#include "toolkit/WindowHandleWin32.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>

namespace automation {

namespace {

std::string ClassOf(HWND window) {
  char name[256] = {};
  const int length = GetClassNameA(window, name, sizeof name);
  return std::string(name, static_cast<size_t>(std::max(length, 0)));
}

bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool IsForm(HWND window) {
  return window != nullptr && IsWindow(window) && SameName(ClassOf(window), kFormWindowClass);
}

std::string ComponentNameOf(HWND window) {
  const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(window, kNameProperty)));
  if (atom == 0) {
    return {};
  }
  char name[256] = {};
  const UINT length = GlobalGetAtomNameA(atom, name, sizeof name);
  return std::string(name, length);
}

HWND FormWindow(uint32_t window) {
  HWND form = WindowOfHandle(window);
  if (!IsForm(form)) {
    throw EAutomationError("No window with handle " + std::to_string(window));
  }
  return form;
}

struct TNameSearch {
  const std::string& name;
  HWND found;
};

BOOL CALLBACK MatchName(HWND child, LPARAM data) {
  auto* search = reinterpret_cast<TNameSearch*>(data);
  if (!SameName(ComponentNameOf(child), search->name)) {
    return TRUE;
  }
  search->found = child;
  return FALSE;
}

HWND NamedWindow(uint32_t window, const std::string& control) {
  HWND form = FormWindow(window);
  if (!control.empty() && SameName(ComponentNameOf(form), control)) {
    return form;
  }
  TNameSearch search{control, nullptr};
  if (!control.empty()) {
    EnumChildWindows(form, MatchName, reinterpret_cast<LPARAM>(&search));
  }
  if (search.found == nullptr) {
    throw EAutomationError("No control named '" + control + "' in window " +
                           std::to_string(window));
  }
  return search.found;
}

bool IsButtonClass(HWND window) {
  return SameName(ClassOf(window), "Button");
}

HWND NamedCheckBox(uint32_t window, const std::string& control) {
  HWND box = NamedWindow(window, control);
  const auto type = static_cast<DWORD>(GetWindowLongPtrA(box, GWL_STYLE)) & BS_TYPEMASK;
  const bool isCheckBox =
      type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
  if (!IsButtonClass(box) || !isCheckBox) {
    throw EAutomationError("'" + control + "' is not a check box");
  }
  return box;
}

// A person reaches a control only while it and every window around it up to the form is enabled.
bool Reachable(HWND control) {
  for (HWND w = control; w != nullptr; w = GetAncestor(w, GA_PARENT)) {
    if (!IsWindowEnabled(w)) {
      return false;
    }
    if (IsForm(w)) {
      return true;
    }
  }
  return true;
}

std::string WindowText(HWND window) {
  const auto length = static_cast<size_t>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
  std::string text(length + 1, '\0');
  const auto copied = static_cast<size_t>(
      SendMessageA(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data())));
  text.resize(std::min(copied, length));
  return text;
}

// What the box handlers need across the hook: the handlers, the hook, and a failure of a handler,
// which cannot pass through the window system's frames.
struct TBoxAutomation {
  TTextHandler messageBox;
  TTextHandler errorBox;
  TBoxObserver observer;
  HHOOK hook = nullptr;
  int actionDepth = 0;
  std::exception_ptr handlerFailure;
};

TBoxAutomation& Boxes() {
  static TBoxAutomation boxes;
  return boxes;
}

struct TBoxContent {
  std::string text;
  bool hasIcon = false;
  HWND okButton = nullptr;
};

BOOL CALLBACK ReadBoxPart(HWND child, LPARAM data) {
  auto* content = reinterpret_cast<TBoxContent*>(data);
  if (GetDlgCtrlID(child) == IDOK) {
    content->okButton = child;
  } else if (SameName(ClassOf(child), "Static")) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE));
    if ((style & SS_TYPEMASK) == SS_ICON) {
      content->hasIcon = content->hasIcon || SendMessageA(child, STM_GETICON, 0, 0) != 0;
    } else if (content->text.empty()) {
      content->text = WindowText(child);
    }
  }
  return TRUE;
}

// A message box holds an icon (or none), a static text and its buttons.
TBoxContent ReadBox(HWND box) {
  TBoxContent content;
  EnumChildWindows(box, ReadBoxPart, reinterpret_cast<LPARAM>(&content));
  return content;
}

constexpr char kAnsweredProperty[] = "ToolkitAutomationAnswered";
constexpr char kObservedProperty[] = "ToolkitAutomationObserved";

// The toolkit's boxes are owned by one of its forms; the host's own boxes and dialogs are not
// shown to the observer. A box is activated again each time the user comes back to it: the
// observer sees it once.
void ShowToObserver(HWND box, const TBoxContent& content) {
  const TBoxObserver observer = Boxes().observer;
  if (!observer || !IsForm(GetWindow(box, GW_OWNER)) ||
      GetPropA(box, kObservedProperty) != nullptr) {
    return;
  }
  SetPropA(box, kObservedProperty, reinterpret_cast<HANDLE>(1));
  try {
    observer(content.text, content.hasIcon);
  } catch (const std::exception& error) {
    std::cerr << "automation: the box observer failed: " << error.what() << std::endl;
  }
}

// The toolkit's error box carries the error icon, its simple message box none. A box whose
// kind has no handler stays for a person to answer. The handler is copied first, so that one
// that installs another while it runs stays alive until it returns.
void AnswerBox(HWND box) {
  if (!SameName(ClassOf(box), "#32770") || GetPropA(box, kAnsweredProperty) != nullptr) {
    return;
  }
  const TBoxContent content = ReadBox(box);
  if (content.okButton == nullptr) {
    return;
  }
  ShowToObserver(box, content);
  TBoxAutomation& boxes = Boxes();
  const TTextHandler handler = content.hasIcon ? boxes.errorBox : boxes.messageBox;
  if (!handler) {
    return;
  }
  SetPropA(box, kAnsweredProperty, reinterpret_cast<HANDLE>(1));
  try {
    handler(content.text);
  } catch (...) {
    if (boxes.actionDepth > 0) {
      boxes.handlerFailure = std::current_exception();
    } else {
      std::cerr << "automation: a box handler failed on \"" << content.text << "\"" << std::endl;
    }
  }
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(content.okButton));
}

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    AnswerBox(reinterpret_cast<HWND>(wParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook is there exactly while a handler is set.
void UpdateBoxHook() {
  TBoxAutomation& boxes = Boxes();
  const bool wanted = boxes.messageBox || boxes.errorBox || boxes.observer;
  if (wanted && boxes.hook == nullptr) {
    boxes.hook = SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
    if (boxes.hook == nullptr) {
      throw EAutomationError("Cannot watch for message boxes (error " +
                             std::to_string(GetLastError()) + ")");
    }
  } else if (!wanted && boxes.hook != nullptr) {
    UnhookWindowsHookEx(boxes.hook);
    boxes.hook = nullptr;
  }
}

// An action sends its messages and then raises what a box handler raised meanwhile.
template <typename F>
void Act(F&& send) {
  TBoxAutomation& boxes = Boxes();
  ++boxes.actionDepth;
  send();
  --boxes.actionDepth;
  if (boxes.actionDepth == 0 && boxes.handlerFailure) {
    std::exception_ptr failure = boxes.handlerFailure;
    boxes.handlerFailure = nullptr;
    std::rethrow_exception(failure);
  }
}

} // namespace

bool WindowExists(uint32_t window) {
  return IsForm(WindowOfHandle(window));
}

bool WindowVisible(uint32_t window) {
  return IsWindowVisible(FormWindow(window)) != FALSE;
}

TWindowBounds WindowBounds(uint32_t window) {
  RECT outer{};
  GetWindowRect(FormWindow(window), &outer);
  return TWindowBounds{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

std::string ControlText(uint32_t window, const std::string& control) {
  return WindowText(NamedWindow(window, control));
}

// Typing goes into edit controls only; the window text of an edit can be set also while it is
// disabled.
void SetControlText(uint32_t window, const std::string& control, const std::string& text) {
  HWND edit = NamedWindow(window, control);
  if (!SameName(ClassOf(edit), "Edit")) {
    throw EAutomationError("'" + control + "' is not an edit control");
  }
  Act([&] { SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); });
}

std::string ControlCaption(uint32_t window, const std::string& control) {
  return WindowText(NamedWindow(window, control));
}

bool ControlEnabled(uint32_t window, const std::string& control) {
  return IsWindowEnabled(NamedWindow(window, control)) != FALSE;
}

bool ControlChecked(uint32_t window, const std::string& control) {
  return SendMessageA(NamedCheckBox(window, control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A person ticks a box by clicking it, which a disabled box ignores.
void SetControlChecked(uint32_t window, const std::string& control, bool checked) {
  HWND box = NamedCheckBox(window, control);
  const bool current = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (current != checked && Reachable(box)) {
    Act([&] { SendMessageA(box, BM_CLICK, 0, 0); });
  }
}

// Buttons and check boxes are clicked with BM_CLICK; any other window gets the mouse's press and
// release at its centre.
void Click(uint32_t window, const std::string& control) {
  HWND target = NamedWindow(window, control);
  if (!Reachable(target)) {
    return;
  }
  if (IsButtonClass(target)) {
    Act([&] { SendMessageA(target, BM_CLICK, 0, 0); });
    return;
  }
  RECT client{};
  GetClientRect(target, &client);
  const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
  Act([&] {
    SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    SendMessageA(target, WM_LBUTTONUP, 0, centre);
  });
}

// The key's down and up messages reach the control through the thread's message queue, where the
// toolkit's keyboard hook and the dialog manager see them as they see a person's keys; they are
// taken from the queue and handled (with the chars they make) before PressKey returns. What they
// post to other windows waits for the host's message loop, as after a real key.
void PressKey(uint32_t window, const std::string& control, uint16_t key) {
  HWND target = NamedWindow(window, control);
  if (!Reachable(target)) {
    return;
  }
  const auto scanCode = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  const LPARAM down = 1 | (scanCode << 16);
  const LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
  Act([&] {
    PostMessageA(target, WM_KEYDOWN, key, down);
    PostMessageA(target, WM_KEYUP, key, up);
    MSG message{};
    while (PeekMessageA(&message, target, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  });
}

void CloseWindow(uint32_t window) {
  HWND form = FormWindow(window);
  Act([&] { SendMessageA(form, WM_CLOSE, 0, 0); });
}

void SetMessageBoxHandler(TTextHandler handler) {
  Boxes().messageBox = std::move(handler);
  UpdateBoxHook();
}

void SetErrorBoxHandler(TTextHandler handler) {
  Boxes().errorBox = std::move(handler);
  UpdateBoxHook();
}

void SetBoxObserver(TBoxObserver observer) {
  Boxes().observer = std::move(observer);
  UpdateBoxHook();
}

} // namespace automation
