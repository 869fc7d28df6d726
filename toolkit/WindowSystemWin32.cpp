// The Win32 window system: forms found by their window handle, the real MoveWindow, the window
// procedure of the toolkit's own windows (clicks, the close box, resizing, the default button),
// and the keyboard hook that gives the forms their key events and dialog navigation inside the
// host's message loop.
// Entry points: AllocateWindowHandle, MoveWindow, ToolkitWindowProc, DialogKeysHook.
// Tests: tests/toolkit/WindowSystemWin32Test.cpp, tests/toolkit/FormsTest.cpp
#include "toolkit/WindowSystem.h"

#include "toolkit/Automation.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/WindowPeerWin32.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

struct TWindowSystemState {
  std::unordered_map<HWND, TWin32WindowPeer*> peers;
  std::unordered_map<HWND, TForm*> forms;
  // The forms whose events are running, innermost last.
  std::vector<HWND> eventForms;
  int users = 0;
  HHOOK keysHook = nullptr;
};

TWindowSystemState& State() {
  static TWindowSystemState state;
  return state;
}

bool IsFormWindow(HWND window) {
  const TWin32WindowPeer* peer = PeerOfWindow(window);
  return peer != nullptr && peer->Kind() == TWindowKind::wkForm;
}

// The form that holds a window: the window itself or its nearest ancestor that is a form.
HWND FormAbove(HWND window) {
  for (HWND w = window; w != nullptr; w = GetAncestor(w, GA_PARENT)) {
    if (IsFormWindow(w)) {
      return w;
    }
  }
  return nullptr;
}

// The event of a control or form runs with its form as the owner of the boxes it shows.
class TEventFormScope {
public:
  explicit TEventFormScope(HWND form) { State().eventForms.push_back(form); }
  ~TEventFormScope() { State().eventForms.pop_back(); }
  TEventFormScope(const TEventFormScope&) = delete;
  TEventFormScope& operator=(const TEventFormScope&) = delete;
};

// A disabled control, or one inside a disabled parent, takes no clicks: the Enter key's command
// reaches the form also when its default button is disabled.
void ClickControl(const TWin32WindowPeer& target) {
  TControl& control = target.Control();
  if (!control.EnabledWithParents()) {
    return;
  }
  const TEventFormScope scope(FormAbove(target.Window()));
  // The control may be gone once the handler returns.
  HandleEvent([&] { control.Click(); });
}

// A check box that ticks itself redraws its box and text without its focus outline; drawn whole
// again, it shows the outline while it has the focus. The box may be gone after its click.
void RedrawFocusOutline(HWND checkBox) {
  if (IsWindow(checkBox) && GetFocus() == checkBox) {
    InvalidateRect(checkBox, nullptr, TRUE);
  }
}

struct TIdSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchId(HWND child, LPARAM data) {
  auto* search = reinterpret_cast<TIdSearch*>(data);
  if (GetDlgCtrlID(child) != search->id) {
    return TRUE;
  }
  search->found = child;
  return FALSE;
}

HWND CommandWindowOf(HWND form, int id) {
  TIdSearch search{id, nullptr};
  EnumChildWindows(form, MatchId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Button clicks and label clicks share the notification code 0 (BN_CLICKED, STN_CLICKED). The
// Enter key's command names the default button by its id, sometimes without its window.
std::optional<LRESULT> Command(HWND window, WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) {
    return std::nullopt;
  }
  HWND sender = reinterpret_cast<HWND>(lParam);
  if (sender == nullptr) {
    sender = CommandWindowOf(FormAbove(window), LOWORD(wParam));
  }
  const TWin32WindowPeer* target = PeerOfWindow(sender);
  if (target == nullptr) {
    return std::nullopt;
  }
  const TWindowKind kind = target->Kind();
  if (kind == TWindowKind::wkButton || kind == TWindowKind::wkCheckBox ||
      kind == TWindowKind::wkLabel) {
    ClickControl(*target);
  }
  if (kind == TWindowKind::wkCheckBox) {
    RedrawFocusOutline(sender);
  }
  return 0;
}

bool WantsFocus(HWND form, HWND control) {
  return control != nullptr && IsWindow(control) && IsChild(form, control) &&
         IsWindowVisible(control) && IsWindowEnabled(control);
}

// Gives the focus to a control, selecting an edit's whole text, as dialog navigation does.
void FocusControl(HWND control) {
  SetFocus(control);
  if ((SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessageA(control, EM_SETSEL, 0, -1);
  }
}

// An activated form gives the focus back to the control that had it, else to its first control
// in tab order.
void RestoreFocus(TWin32WindowPeer& form) {
  HWND target = form.SavedFocus();
  if (!WantsFocus(form.Window(), target)) {
    target = GetNextDlgTabItem(form.Window(), nullptr, FALSE);
  }
  if (target != nullptr) {
    SetFocus(target);
  }
}

// WM_NEXTDLGCTL: the next or previous control in tab order, or the one named.
void MoveFocus(HWND form, WPARAM wParam, LPARAM lParam) {
  HWND target = LOWORD(lParam) != 0
                    ? reinterpret_cast<HWND>(wParam)
                    : GetNextDlgTabItem(form, GetFocus(), wParam != 0 ? TRUE : FALSE);
  if (WantsFocus(form, target)) {
    FocusControl(target);
  }
}

LRESULT DefaultButtonId(const TForm& form) {
  const TButton* button = form.DefaultButton();
  if (button == nullptr || button->WindowPeer() == nullptr) {
    return 0;
  }
  const HWND window = static_cast<TWin32WindowPeer*>(button->WindowPeer())->Window();
  return MAKELRESULT(GetDlgCtrlID(window), DC_HASDEFID);
}

HBRUSH BrushOf(TColor color) {
  // The system colours are the only ones the toolkit names.
  return GetSysColorBrush(static_cast<int>(color & 0xFF));
}

std::optional<LRESULT> FormMessage(TWin32WindowPeer& peer, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
  HWND window = peer.Window();
  auto& form = static_cast<TForm&>(peer.Control());
  switch (message) {
  case WM_CLOSE: {
    const TEventFormScope scope(window);
    HandleEvent([&] { form.Close(); });
    return 0;
  }
  case WM_SIZE:
  case WM_MOVE:
    HandleEvent([&] { peer.FollowWindow(); });
    return 0;
  case DM_GETDEFID:
    return DefaultButtonId(form);
  case WM_GETMINMAXINFO: {
    auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
    limits->ptMinTrackSize.x = std::max<LONG>(limits->ptMinTrackSize.x, form.MinWidth());
    limits->ptMinTrackSize.y = std::max<LONG>(limits->ptMinTrackSize.y, form.MinHeight());
    return 0;
  }
  case WM_NEXTDLGCTL:
    MoveFocus(window, wParam, lParam);
    return 0;
  case WM_CHANGEUISTATE:
  case WM_UPDATEUISTATE:
    // Cues that the keyboard has shown are not hidden again.
    if (LOWORD(wParam) == UIS_SET && peer.KeyboardUsed()) {
      return 0;
    }
    return std::nullopt;
  case WM_ACTIVATE:
    if (LOWORD(wParam) == WA_INACTIVE) {
      HWND focus = GetFocus();
      if (IsChild(window, focus)) {
        peer.SetSavedFocus(focus);
      }
    } else if (HIWORD(wParam) == 0) {
      RestoreFocus(peer);
    }
    return 0;
  case WM_SETFOCUS:
    RestoreFocus(peer);
    return 0;
  case WM_ERASEBKGND: {
    RECT client{};
    GetClientRect(window, &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, BrushOf(form.Color()));
    return 1;
  }
  default:
    return std::nullopt;
  }
}

std::optional<LRESULT> PanelPaint(TWin32WindowPeer& peer) {
  const auto* panel = dynamic_cast<const TPanel*>(&peer.Control());
  if (panel == nullptr || panel->BevelOuter() == TPanelBevel::bvNone) {
    return std::nullopt;
  }
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(peer.Window(), &paint);
  RECT client{};
  GetClientRect(peer.Window(), &client);
  DrawEdge(dc, &client,
           panel->BevelOuter() == TPanelBevel::bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
           BF_RECT);
  EndPaint(peer.Window(), &paint);
  return 0;
}

std::optional<LRESULT> HandleMessage(TWin32WindowPeer& peer, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  if (message == WM_COMMAND) {
    return Command(peer.Window(), wParam, lParam);
  }
  // A click on a form or panel (the controls report theirs with WM_COMMAND).
  if (message == WM_LBUTTONUP) {
    ClickControl(peer);
    return 0;
  }
  if (peer.Kind() == TWindowKind::wkForm) {
    return FormMessage(peer, message, wParam, lParam);
  }
  switch (message) {
  // An edit inside a panel asks its parent for the default button and the next control; the
  // form answers.
  case DM_GETDEFID:
  case WM_NEXTDLGCTL:
    return SendMessageA(FormAbove(peer.Window()), message, wParam, lParam);
  // A multi-line edit that the dialog manager drives posts WM_CLOSE to its parent on Esc, as it
  // would to a dialog box. A panel does not close: DefWindowProc would destroy it with the memo.
  case WM_CLOSE:
    return 0;
  case WM_PAINT:
    return PanelPaint(peer);
  default:
    return std::nullopt;
  }
}

LRESULT CALLBACK ToolkitWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWin32WindowPeer* peer = PeerOfWindow(window);
  if (peer == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // The window may be destroyed by the time the message is handled (a form released in the
  // event): only the result is used afterwards.
  const std::optional<LRESULT> result = HandleMessage(*peer, message, wParam, lParam);
  return result ? *result : DefWindowProcA(window, message, wParam, lParam);
}

// A key pressed while no control has the focus (as after a click on Find, which disables it)
// comes to the active window as WM_SYSKEYDOWN without Alt: it is a plain key-down all the same.
bool IsKeyDown(const MSG& message) {
  constexpr LPARAM kAltDown = 1 << 29;
  return message.message == WM_KEYDOWN ||
         (message.message == WM_SYSKEYDOWN && (message.lParam & kAltDown) == 0);
}

// The toolkit's control whose window (or a window inside it) receives a message.
TWin32WindowPeer* PeerAbove(HWND window) {
  for (HWND w = window; w != nullptr; w = GetAncestor(w, GA_PARENT)) {
    if (TWin32WindowPeer* peer = PeerOfWindow(w)) {
      return peer;
    }
  }
  return nullptr;
}

// A key-down for a form or one of its controls goes to the form's key preview and to the control
// (DeliverKeyDown) before the dialog manager sees it, as a VCL form hands on its keys. True when
// a handler consumed the key, or freed the form, so that nothing more is to be done with it.
bool KeyDownConsumed(HWND form, const MSG& message) {
  if (!IsKeyDown(message)) {
    return false;
  }
  TWin32WindowPeer* peer = PeerAbove(message.hwnd);
  if (peer == nullptr) {
    return false;
  }
  TControl& control = peer->Control();
  auto key = static_cast<uint16_t>(message.wParam);
  {
    const TEventFormScope scope(form);
    HandleEvent([&] { DeliverKeyDown(control, key); });
  }
  return key == 0 || !IsWindow(form);
}

// Ctrl with a key, without Alt, belongs to the host first: its accelerators (Ctrl+F) work while a
// form has the focus, and what they leave reaches the control as usual (Ctrl+C in an edit). The
// dialog manager would hand these keys to the control before the host's loop sees them.
bool IsHostShortcut(const MSG& message) {
  const bool key =
      message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
  return key && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
}

// A menu that is open (the window menu, say) runs its own loop, whose keys are the menu's: it
// opens the window menu with an Enter that it posts itself, which the dialog manager would take
// for a press of the default button.
bool InMenuMode() {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  return GetGUIThreadInfo(GetCurrentThreadId(), &thread) && (thread.flags & GUI_INMENUMODE) != 0;
}

// Alt+Space opens the window menu, which the system does for the window with the focus, and
// which the dialog manager would not let through.
bool OpensWindowMenu(const MSG& message) {
  return (message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP ||
          message.message == WM_SYSCHAR) &&
         (message.wParam == VK_SPACE || message.wParam == ' ');
}

bool IsEditWindow(HWND window) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  return lstrcmpiA(name, "Edit") == 0;
}

// Ctrl+A selects the whole text of an edit or the memo, as in the dialogs of today's Windows.
// It comes as the char that Ctrl+A makes once the host's loop has passed the key on, so that a
// host accelerator on Ctrl+A would still win.
bool SelectsAll(const MSG& message) {
  constexpr WPARAM kCtrlA = 1;
  if (message.message != WM_CHAR || message.wParam != kCtrlA || !IsEditWindow(message.hwnd)) {
    return false;
  }
  SendMessageA(message.hwnd, EM_SETSEL, 0, -1);
  return true;
}

// Once a person has used the keyboard in a form, its focus outline and its controls'
// underlined letters stay shown (the system would hide them again after a click).
void ShowKeyboardCues(HWND form) {
  TWin32WindowPeer* peer = PeerOfWindow(form);
  if (peer == nullptr || peer->KeyboardUsed()) {
    return;
  }
  peer->SetKeyboardUsed();
  SendMessageA(form, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

// The dialog manager takes the default style from every button when the focus moves, and gives
// it back only to a default button that is a direct child of the dialog; the form's is inside a
// panel, so the form gives it back itself.
void KeepDefaultButtonStyle(HWND form) {
  const TWin32WindowPeer* peer = PeerOfWindow(form);
  if (peer == nullptr) {
    return;
  }
  const TButton* button = static_cast<const TForm&>(peer->Control()).DefaultButton();
  if (button == nullptr || button->WindowPeer() == nullptr) {
    return;
  }
  HWND window = static_cast<const TWin32WindowPeer*>(button->WindowPeer())->Window();
  if ((GetWindowLongPtrA(window, GWL_STYLE) & BS_TYPEMASK) != BS_DEFPUSHBUTTON) {
    SendMessageA(window, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

// Enter in a memo that does not want returns is the form's, as in a dialog: its default
// button's command (DefaultButtonId). The system's edit would ask only its own parent for the
// default button and look for the button among that parent's children, and the memo's parent is
// a panel. Ctrl+Enter is left to the memo, which makes a line break of it.
bool PressesDefaultButton(HWND form, const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || GetKeyState(VK_CONTROL) < 0) {
    return false;
  }
  const TWin32WindowPeer* memo = PeerOfWindow(message.hwnd);
  const TWin32WindowPeer* formPeer = PeerOfWindow(form);
  if (memo == nullptr || memo->Kind() != TWindowKind::wkMemo ||
      static_cast<const TMemo&>(memo->Control()).WantReturns() || formPeer == nullptr) {
    return false;
  }
  const LRESULT defaultId = DefaultButtonId(static_cast<const TForm&>(formPeer->Control()));
  if (HIWORD(defaultId) != DC_HASDEFID) {
    return false;
  }
  SendMessageA(form, WM_COMMAND, MAKEWPARAM(LOWORD(defaultId), BN_CLICKED), 0);
  return true;
}

// A key for a form, taken or passed on; true when it was handled here. The form may be gone
// once the dialog manager has handled the key (Enter may press Find, which may free it).
bool HandleFormKey(HWND form, MSG& message) {
  if (InMenuMode() || OpensWindowMenu(message)) {
    return false;
  }
  if (IsHostShortcut(message)) {
    return SelectsAll(message);
  }
  if (KeyDownConsumed(form, message)) {
    return true;
  }
  ShowKeyboardCues(form);
  if (PressesDefaultButton(form, message)) {
    return true;
  }
  const bool handled = IsDialogMessageA(form, &message) != FALSE;
  KeepDefaultButtonStyle(form);
  return handled;
}

// The host's message loop knows nothing of the toolkit's forms: keyboard messages for one of
// them go to the form's key events and then through the dialog manager here, which moves the
// focus with Tab, presses the default button with Enter and a button with its Alt+letter. A
// message that either took is emptied.
LRESULT CALLBACK DialogKeysHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) {
      HWND form = FormAbove(message->hwnd);
      if (form != nullptr && HandleFormKey(form, *message)) {
        message->message = WM_NULL;
      }
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void RegisterWindowClass(const char* name, HBRUSH background) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = ToolkitWindowProc;
  windowClass.hInstance = ToolkitModule();
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  if (RegisterClassExA(&windowClass) == 0) {
    throw std::runtime_error(std::string("Cannot register the window class ") + name + " (error " +
                             std::to_string(GetLastError()) + ")");
  }
}

void StartWindowSystem() {
  // A form paints its own background in its colour.
  RegisterWindowClass(automation::kFormWindowClass, nullptr);
  RegisterWindowClass(kPanelWindowClass, GetSysColorBrush(COLOR_BTNFACE));
  State().keysHook =
      SetWindowsHookExA(WH_GETMESSAGE, DialogKeysHook, nullptr, GetCurrentThreadId());
}

void StopWindowSystem() {
  TWindowSystemState& state = State();
  if (state.keysHook != nullptr) {
    UnhookWindowsHookEx(state.keysHook);
    state.keysHook = nullptr;
  }
  UnregisterClassA(kPanelWindowClass, ToolkitModule());
  UnregisterClassA(automation::kFormWindowClass, ToolkitModule());
}

} // namespace

TWindowSystemUse::TWindowSystemUse() {
  if (State().users == 0) {
    StartWindowSystem();
  }
  ++State().users;
}

TWindowSystemUse::~TWindowSystemUse() {
  if (--State().users == 0) {
    StopWindowSystem();
  }
}

TWin32WindowPeer* PeerOfWindow(HWND window) {
  const auto& peers = State().peers;
  const auto found = peers.find(window);
  return found == peers.end() ? nullptr : found->second;
}

void AddPeer(TWin32WindowPeer& peer) {
  State().peers[peer.Window()] = &peer;
}

void RemovePeer(TWin32WindowPeer& peer) {
  State().peers.erase(peer.Window());
}

HINSTANCE ToolkitModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ToolkitModule), &module);
  return module;
}

HWND BoxOwner() {
  const auto& eventForms = State().eventForms;
  for (auto form = eventForms.rbegin(); form != eventForms.rend(); ++form) {
    if (IsWindow(*form)) {
      return *form;
    }
  }
  HWND active = GetActiveWindow();
  return IsFormWindow(active) ? active : nullptr;
}

TWindowHandle AllocateWindowHandle(TForm* form) {
  const auto* peer = static_cast<const TWin32WindowPeer*>(form->WindowPeer());
  if (peer == nullptr) {
    throw std::runtime_error("The form '" + form->Name() + "' has no window");
  }
  State().forms[peer->Window()] = form;
  return peer->Handle();
}

// The window itself goes with the form's peer, after the windows of its controls.
void ReleaseWindowHandle(TWindowHandle window) {
  State().forms.erase(WindowOfHandle(window));
}

TForm* FindForm(TWindowHandle window) {
  const auto& forms = State().forms;
  const auto found = forms.find(WindowOfHandle(window));
  return found == forms.end() ? nullptr : found->second;
}

bool MoveWindow(TWindowHandle window, int x, int y, int width, int height, bool repaint) {
  if (FindForm(window) == nullptr) {
    return false;
  }
  return ::MoveWindow(WindowOfHandle(window), x, y, width, height, repaint ? TRUE : FALSE) != FALSE;
}

bool WorkAreaNear(int x, int y, int width, int height, TScreenArea& area) {
  const RECT place{x, y, x + width, y + height};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return false;
  }
  const RECT& work = monitor.rcWork;
  area = {static_cast<int>(work.left), static_cast<int>(work.top), static_cast<int>(work.right),
          static_cast<int>(work.bottom)};
  return true;
}
