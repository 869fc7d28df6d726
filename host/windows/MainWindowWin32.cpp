// The Windows host's main window, a small editor-like window for trying the plug-in by hand: the
// "File Find" command (menu and toolbar) calls plgShow, the results list fills while a search
// runs and opens a hit in the viewer, the open editors answer the plug-in's questions, the status
// bar says how each run ended, and closing the window frees the tool window. Entry points:
// TMainWindow, RunMainWindow. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#include "MainWindowWin32.h"

#include "HostError.h"
#include "MessagePumpWin32.h"
#include "OwnedWindowsWin32.h"
#include "toolkit/WindowHandleWin32.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

namespace quillbox {

namespace {

constexpr const char* kClassName = "QuillboxMainWindow";
constexpr const char* kTitle = "Quillbox";

// Identifiers of the controls that take no commands.
enum : int {
  kToolBarId = 110,
  kStatusBarId,
  kResultsLabelId,
  kResultsListId,
};

// The open editors' pane at the top left; the tool window takes its place at the top right,
// so the results list below both stays in view.
constexpr int kMargin = 8;
constexpr int kEditorsWidth = 560;
constexpr int kEditorsHeight = 240;
constexpr int kLabelHeight = 18;

// The main window's timers. The results list shows new rows at most once per flush interval, so
// that a search with many hits spends its time searching, not repainting.
enum : UINT_PTR {
  kFlushTimer = 1,
  kRestackTimer,
};
constexpr UINT kFlushIntervalMs = 100;
// How often and how long the stacking of the owned windows is checked after the main window was
// activated or moved: every 50 ms for 400 ms.
constexpr UINT kRestackIntervalMs = 50;
constexpr int kRestackChecks = 8;

int HeightOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}

// The font that the system uses for message boxes, which reads better than the old GUI font.
HFONT CreateMessageFont() {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    if (HFONT font = CreateFontIndirectA(&metrics.lfMessageFont)) {
      return font;
    }
  }
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_XBUTTONDOWN;
}

HACCEL CreateAccelerators() {
  ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'F', kFileFindCommand},
                  {FVIRTKEY | FCONTROL, 'O', kOpenEditorCommand},
                  {FVIRTKEY, VK_F4, kNextResultCommand},
                  {FVIRTKEY | FSHIFT, VK_F4, kPreviousResultCommand}};
  return CreateAcceleratorTableA(keys, static_cast<int>(std::size(keys)));
}

void RegisterWindowClass() {
  static bool registered = false;
  if (registered) {
    return;
  }
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExA(&windowClass) == 0) {
    throw EHostError("cannot register the main window's class");
  }
  registered = true;
}

void InitCommonControlClasses() {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
}

// The text of the exception in flight, for a message that cannot go anywhere but the screen.
std::string CurrentFailure() {
  try {
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown failure";
  }
}

} // namespace

TMainWindow::TMainWindow(const TPluginLibrary& plugin, const RECT& place)
    : plugin(plugin), session({{}, {}, false, kRowTextWidth}, *this), current(session),
      viewer([this] { ViewerClosed(); }) {
  InitCommonControlClasses();
  RegisterWindowClass();
  font = CreateMessageFont();
  accelerators = CreateAccelerators();
  window = CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) {
    throw EHostError("cannot create the main window");
  }
  // From here on the window procedure reaches this object.
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcedure));
  try {
    CreateMenuBar();
    CreateControls();
  } catch (...) {
    Release();
    throw;
  }
  LayOut();
  SendPlaceToSession();
  SetMessageFilter([this](MSG& message) { return FilterMessage(message); });
  escapeWatch.emplace([this]() noexcept { EscapePressed(); });
  ShowStatus("Ready: Tools > File Find (Ctrl+F) shows the tool window");
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
}

TMainWindow::~TMainWindow() {
  if (window != nullptr) {
    plugin.WinFree();
  }
  Release();
}

// A window still there is destroyed without reaching this object any more.
void TMainWindow::Release() {
  SetMessageFilter({});
  escapeWatch.reset();
  if (window != nullptr) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
    DestroyWindow(std::exchange(window, nullptr));
  }
  DestroyAcceleratorTable(std::exchange(accelerators, nullptr));
  DeleteObject(std::exchange(font, nullptr));
}

void TMainWindow::CreateMenuBar() {
  HMENU fileMenu = CreatePopupMenu();
  AppendMenuA(fileMenu, MF_STRING, kOpenEditorCommand, "&Open Editor...\tCtrl+O");
  AppendMenuA(fileMenu, MF_STRING, kCloseEditorCommand, "&Close Editor");
  AppendMenuA(fileMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(fileMenu, MF_STRING, kExitCommand, "E&xit");
  HMENU toolsMenu = CreatePopupMenu();
  AppendMenuA(toolsMenu, MF_STRING, kFileFindCommand, "&File Find\tCtrl+F");
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(fileMenu), "&File");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(toolsMenu), "&Tools");
  SetMenu(window, bar);
}

// Text buttons only: the commands read as they do in the menu.
void TMainWindow::CreateToolBar() {
  toolBar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                            WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_TOP, 0, 0, 0,
                            0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kToolBarId)),
                            GetModuleHandleA(nullptr), nullptr);
  if (toolBar == nullptr) {
    throw EHostError("cannot create the toolbar");
  }
  SendMessageA(toolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(toolBar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
  const struct {
    int Command;
    const char* Text;
  } commands[] = {{kFileFindCommand, "File Find"},
                  {kOpenEditorCommand, "Open Editor..."},
                  {kCloseEditorCommand, "Close Editor"}};
  for (const auto& command : commands) {
    TBBUTTON button{};
    button.iBitmap = I_IMAGENONE;
    button.idCommand = command.Command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
    button.iString = reinterpret_cast<INT_PTR>(command.Text);
    SendMessageA(toolBar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
  }
  SendMessageA(toolBar, TB_AUTOSIZE, 0, 0);
}

void TMainWindow::CreateControls() {
  CreateToolBar();
  statusBar =
      CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                      window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)),
                      GetModuleHandleA(nullptr), nullptr);
  resultsLabel =
      CreateWindowExA(0, "STATIC", "Search results", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kResultsLabelId)),
                      GetModuleHandleA(nullptr), nullptr);
  if (statusBar == nullptr || resultsLabel == nullptr) {
    throw EHostError("cannot create the main window's controls");
  }
  for (HWND control : {toolBar, statusBar, resultsLabel}) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  editors.Create(window, kEditorsFirstId, font);
  results.Create(window, kResultsListId, font);
}

void TMainWindow::LayOut() {
  if (toolBar == nullptr) {
    return;
  }
  SendMessageA(toolBar, TB_AUTOSIZE, 0, 0);
  SendMessageA(statusBar, WM_SIZE, 0, 0);
  RECT client{};
  GetClientRect(window, &client);
  const int top = HeightOf(toolBar) + kMargin;
  const int bottom = client.bottom - HeightOf(statusBar) - kMargin;
  const int width = client.right - 2 * kMargin;
  editors.Move(kMargin, top, std::min(kEditorsWidth, width), kEditorsHeight);
  const int labelTop = top + kEditorsHeight + kMargin;
  MoveWindow(resultsLabel, kMargin, labelTop, width, kLabelHeight, TRUE);
  const int listTop = labelTop + kLabelHeight;
  results.Move(kMargin, listTop, width, std::max(0, bottom - listTop));
}

LRESULT CALLBACK TMainWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  auto* self = reinterpret_cast<TMainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // Nothing may unwind through the system's frames that called this procedure.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    const std::string failure = CurrentFailure();
    self->ShowStatus("Error: " + failure);
    MessageBoxA(window, failure.c_str(), kTitle, MB_OK | MB_ICONERROR);
    return 0;
  }
}

LRESULT TMainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_SIZE:
    LayOut();
    SendPlaceToSession();
    return 0;
  case WM_MOVE:
    SendPlaceToSession();
    return 0;
  case WM_COMMAND:
    RunCommand(LOWORD(wParam), HIWORD(wParam));
    return 0;
  case WM_NOTIFY: {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->idFrom != kResultsListId) {
      break;
    }
    if (header->code == LVN_GETDISPINFOA) {
      results.FillCell(*reinterpret_cast<NMLVDISPINFOA*>(lParam));
      return 0;
    }
    if (header->code == NM_DBLCLK || header->code == NM_RETURN) {
      OpenFocusedResult();
      return 0;
    }
    break;
  }
  case WM_TIMER:
    HandleTimer(wParam);
    return 0;
  // Under Wine each press of a mouse button on a window raises it, also when it is active
  // already: a press anywhere on the main window (a control, its client area, its frame) and
  // each activation or move is followed by a look at the order of its owned windows.
  case WM_PARENTNOTIFY:
    if (IsButtonDown(LOWORD(wParam))) {
      ScheduleRestack();
    }
    break;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
  case WM_NCLBUTTONDOWN:
  case WM_NCRBUTTONDOWN:
  case WM_NCMBUTTONDOWN:
  case WM_ACTIVATE:
  case WM_WINDOWPOSCHANGED:
    ScheduleRestack();
    break;
  // The menu bar's menus: the owned windows are put back on the screen once the menu is gone.
  case WM_EXITMENULOOP:
    menuClosed = true;
    ScheduleRestack();
    break;
  case WM_CLOSE:
    Close();
    return 0;
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  case WM_NCDESTROY: {
    // The last message: from here on the handle names no window of this object.
    HWND destroyed = std::exchange(window, nullptr);
    SetWindowLongPtrA(destroyed, GWLP_USERDATA, 0);
    return DefWindowProcA(destroyed, message, wParam, lParam);
  }
  default:
    break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void TMainWindow::RunCommand(int id, int notification) {
  switch (id) {
  case kFileFindCommand:
    ShowFileFind();
    return;
  case kOpenEditorCommand:
    editors.BrowseAndAdd();
    SendEditorsToSession();
    return;
  case kCloseEditorCommand:
    editors.RemoveSelected();
    SendEditorsToSession();
    return;
  case kExitCommand:
    Close();
    return;
  case kNextResultCommand:
    OpenNeighbourResult(1);
    return;
  case kPreviousResultCommand:
    OpenNeighbourResult(-1);
    return;
  default:
    break;
  }
  bool changed = false;
  if (editors.HandleCommand(id, notification, changed) && changed) {
    SendEditorsToSession();
  }
}

void TMainWindow::ShowFileFind() {
  const uint32_t toolWindow = plugin.Show();
  session.RaiseKeptFailure();
  if (toolWindow == 0) {
    throw EHostError("the plug-in showed no window (plgShow returned 0)");
  }
}

void TMainWindow::SendEditorsToSession() {
  session.SetOpenEditors(editors.Names());
  session.SetModified(editors.Modified());
  ShowStatus(std::to_string(editors.Names().size()) + " open editor(s)" +
             (editors.Modified() ? ", with unsaved changes" : ""));
}

void TMainWindow::SendPlaceToSession() {
  RECT place{};
  if (window != nullptr && GetWindowRect(window, &place)) {
    session.SetMainWindow({static_cast<int32_t>(place.left), static_cast<int32_t>(place.top),
                           static_cast<int32_t>(place.right), static_cast<int32_t>(place.bottom)});
  }
}

// The tool window's owner is the main window: it goes with it (minimized, closed) and stays
// above it. On Windows the system keeps that order itself. Wine 8 does not, whether the owner is
// set at creation or later (tried both): a click on the main window raises it over the windows
// it owns, a moment after its activation, and a restack from inside the activation's own
// messages is undone. So the main window looks at the order of its owned windows for a short
// while after each activation and button press (ScheduleRestack) and puts them back on top
// (KeepOwnedWindowsAbove); on Windows it finds them in place and changes nothing.
void TMainWindow::ToolWindowAttached(uint32_t toolWindow) {
  if (window != nullptr && IsWindow(WindowOfHandle(toolWindow))) {
    SetWindowLongPtrA(WindowOfHandle(toolWindow), GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(window));
    ScheduleRestack();
  }
}

// Under Wine the raise lands a moment after the activation's messages (when the display has
// answered), so the order is checked a few times over a short while; a timer message also comes
// only once the queue holds no other message.
void TMainWindow::ScheduleRestack() {
  if (window != nullptr) {
    restackChecksLeft = kRestackChecks;
    SetTimer(window, kRestackTimer, kRestackIntervalMs, nullptr);
  }
}

void TMainWindow::HandleTimer(UINT_PTR id) {
  if (id == kRestackTimer) {
    if (std::exchange(menuClosed, false)) {
      RaiseOwnedWindowsOnScreen(window);
    }
    KeepOwnedWindowsAbove(window);
    if (--restackChecksLeft <= 0) {
      KillTimer(window, kRestackTimer);
    }
  } else if (id == kFlushTimer) {
    FlushResults();
  }
}

// The rows wait for the flush timer: at most one repaint of the list per interval, inside the
// search's own calls of qbAppProcessMessages; the rest comes when the run ends.
void TMainWindow::ShowNewResults(std::span<const TSearchResult> newResults) {
  results.Append(newResults);
  if (!flushPending && window != nullptr) {
    flushPending = SetTimer(window, kFlushTimer, kFlushIntervalMs, nullptr) != 0;
  }
}

void TMainWindow::FlushResults() {
  if (flushPending) {
    KillTimer(window, kFlushTimer);
    flushPending = false;
  }
  if (results.Flush() && runActive) {
    ShowStatus("Searching... " + ResultCountText());
  }
}

void TMainWindow::ResultsCleared() {
  FlushResults();
  results.Clear();
  runActive = true;
  errorShown = false;
  stopAsked = false;
  toolShownAtStart = ToolWindowShown();
  ShowStatus("Searching...");
}

// A box shows above a list that holds every hit found so far.
void TMainWindow::MessageBoxShown(const std::string& text) {
  FlushResults();
  ShowStatus("File Find: " + text);
}

void TMainWindow::ErrorBoxShown(const std::string& text) {
  FlushResults();
  errorShown = true;
  ShowStatus("File Find error: " + text);
}

// An error box's text stays: it is how the run ended.
void TMainWindow::EndRun() {
  if (!runActive) {
    return;
  }
  FlushResults();
  runActive = false;
  if (!errorShown) {
    ShowStatus(RunEndText());
  }
}

// A failure of the host during the run (one that a host function kept, as running out of memory
// for the results) is how it ended; it is shown here rather than raised at the next command. The
// tool window hides during a run only when its close box stops the run (or the host frees it).
std::string TMainWindow::RunEndText() {
  try {
    session.RaiseKeptFailure();
  } catch (...) {
    return "Error: " + CurrentFailure() + " (" + ResultCountText() + " shown)";
  }
  if (stopAsked || (toolShownAtStart && !ToolWindowShown())) {
    return "Stopped: " + ResultCountText();
  }
  return results.Count() == 0 ? "No results" : ResultCountText();
}

// In the tool window the form's own key preview takes the Esc; anywhere else (the results list,
// the viewer) it is handed to the tool window as though pressed there.
void TMainWindow::EscapePressed() noexcept {
  if (!runActive) {
    return;
  }
  stopAsked = true;
  HWND tool = ToolWindow();
  HWND focus = GetFocus();
  if (tool != nullptr && focus != tool && !IsChild(tool, focus)) {
    PostMessageA(tool, WM_KEYDOWN, VK_ESCAPE, 1);
  }
}

HWND TMainWindow::ToolWindow() const {
  return WindowOfHandle(plugin.GetWinHandle());
}

bool TMainWindow::ToolWindowShown() const {
  HWND tool = ToolWindow();
  return tool != nullptr && IsWindowVisible(tool);
}

std::string TMainWindow::ResultCountText() const {
  return std::to_string(results.Count()) + (results.Count() == 1 ? " result" : " results");
}

void TMainWindow::OpenFocusedResult() {
  if (const TSearchResult* result = results.FocusedRow()) {
    viewer.Open(window, *result);
  }
}

// From the focused row, or from the list's first or last row when none has the focus; past
// either end there is no row to go to.
void TMainWindow::OpenNeighbourResult(int step) {
  const size_t count = results.ShownCount();
  const std::optional<size_t> focused = results.FocusedIndex();
  const size_t target = focused ? *focused + static_cast<size_t>(step) : step > 0 ? 0 : count - 1;
  if (count == 0 || target >= count) {
    MessageBeep(MB_OK);
    return;
  }
  results.FocusRow(target);
  viewer.Open(window, results.Row(target));
}

void TMainWindow::ViewerClosed() {
  if (window == nullptr) {
    return;
  }
  SetForegroundWindow(window);
  SetFocus(results.Handle());
  if (const std::optional<size_t> focused = results.FocusedIndex()) {
    results.FocusRow(*focused);
  }
}

// The main window's keys, before the window with the focus sees them: its accelerators (also
// while the tool window or the viewer has the focus, and inside a search's
// qbAppProcessMessages), the viewer's own keys, and Enter in the editor-name field, which presses
// Add as in a dialog.
bool TMainWindow::FilterMessage(MSG& message) {
  if (window == nullptr) {
    return false;
  }
  if (TranslateAcceleratorA(window, accelerators, &message) || viewer.TakesKey(message)) {
    return true;
  }
  if (MovesFocusWithTab(message)) {
    return true;
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
      message.hwnd == editors.Control(TOpenEditorsPane::kNameField)) {
    // The command that a click on Add sends, as a dialog's Enter sends its default button's.
    HWND add = editors.Control(TOpenEditorsPane::kAddButton);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(add), BN_CLICKED),
                 reinterpret_cast<LPARAM>(add));
    return true;
  }
  return false;
}

// Tab and Shift+Tab move the focus through the main window's controls as in a dialog, so that
// the results list is reached by keyboard. Only these keys: the dialog manager would take Enter
// from the results list, which opens the focused hit.
bool TMainWindow::MovesFocusWithTab(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB ||
      (message.hwnd != window && !IsChild(window, message.hwnd)) || GetKeyState(VK_CONTROL) < 0 ||
      GetKeyState(VK_MENU) < 0) {
    return false;
  }
  const BOOL backwards = GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE;
  HWND next = GetNextDlgTabItem(window, GetFocus(), backwards);
  if (next == nullptr) {
    return false;
  }
  SetFocus(next);
  if ((SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    SendMessageA(next, EM_SETSEL, 0, -1);
  }
  return true;
}

void TMainWindow::ShowStatus(const std::string& text) {
  if (statusBar != nullptr && IsWindow(statusBar)) {
    SendMessageA(statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

std::string TMainWindow::StatusText() const {
  char text[512] = "";
  if (statusBar != nullptr && IsWindow(statusBar)) {
    SendMessageA(statusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
  }
  return text;
}

// The plug-in's window goes first, since only plgWinFree may destroy it. A search that is still
// running keeps it until it returns, so it is no longer owned by the main window, whose
// destruction would take an owned window with it.
void TMainWindow::Close() {
  if (const uint32_t toolWindow = plugin.GetWinHandle(); toolWindow != 0) {
    SetWindowLongPtrA(WindowOfHandle(toolWindow), GWLP_HWNDPARENT, 0);
  }
  plugin.WinFree();
  DestroyWindow(window);
}

// A search runs inside the dispatch of the click on Find: when a dispatch returns to this loop,
// any run has ended.
int TMainWindow::RunMessageLoop() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    DispatchFiltered(message);
    EndRun();
  }
  return static_cast<int>(message.wParam);
}

int RunMainWindow() {
  try {
    const TPluginLibrary plugin(DefaultPluginPath());
    plugin.SetId(kPluginId);
    TMainWindow mainWindow(plugin, RECT{0, 0, 1100, 740});
    // The boxes stay for the person to answer; the status bar repeats what they said.
    const TBoxWatch boxes(mainWindow.Session());
    return mainWindow.RunMessageLoop();
  } catch (const std::exception& error) {
    // Started from the desktop, a person has no console to read.
    MessageBoxA(nullptr, error.what(), kTitle, MB_OK | MB_ICONERROR);
    throw;
  }
}

} // namespace quillbox
