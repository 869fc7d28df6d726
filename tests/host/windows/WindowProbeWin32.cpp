// windowprobe.exe: what a person sees on the Windows desktop, read from inside Wine for the tests
// that drive quillbox.exe with real X input (tests/host/windows/xinput_test.sh). It answers one
// command per line on standard input, or the one command given as its arguments. Entry point: main.
//
// Fields are separated by TABs; CLASS and CAPTION match exactly, "*" matches any.
//   windows                   the visible top-level windows (of some size) from the top of the
//                             stacking order, then "focus CLASS TEXT" of the focused control
//   at X Y                    the top-level window under the screen point X,Y
//   controls CLASS CAPTION    the visible controls inside the topmost such window
//   closebox CLASS CAPTION    the screen point of the topmost such window's close box
//   minimize CLASS CAPTION    minimizes the topmost such window
//   text CLASS CAPTION CONTROLCLASS   the text of the first visible control of CONTROLCLASS
//                             inside the topmost such window (a status bar's: its first part)
//   memory CLASS CAPTION      the peak of the memory in use (working set) of the program of
//                             the topmost such window, in MiB: "memory MIB"
//   focus                     the control with the keyboard focus: "focus HWND CLASS RECT START
//                             END LENGTH", START and END its selection when it is an edit, its
//                             focused and its selected row when it is a list view
//   edit CLASS CAPTION        the first visible edit control inside the topmost such window:
//                             "edit START END LINE FIRST Y HEIGHT X WIDTH TEXT", its selection,
//                             the line of START and the first line in view (from 0), the top of
//                             START's char and the height of the control's client area, the left
//                             of START's char and the area's width, in pixels, and the text of
//                             START's line
//   wait MS CONDITION         polls until CONDITION holds, for at most MS milliseconds
//   hold MS CONDITION         checks that CONDITION holds all the time for MS milliseconds
// A CONDITION is one of
//   shown CLASS CAPTION       such a window is visible
//   none CLASS CAPTION        no such window is visible
//   at X Y CLASS CAPTION      the top-level window under X,Y is such a window
//   active CLASS CAPTION      the keyboard focus is inside such a window
//   steady CLASS CAPTION      such a window is visible and has kept its place for 200 ms
//   says CLASS CAPTION CONTROLCLASS TEXT   "text" of that control answers TEXT
//   focusat X Y               the control with the keyboard focus lies under X,Y
// A window is answered as "window HWND CLASS CAPTION LEFT,TOP,RIGHT,BOTTOM STATE", STATE being
// "normal", "minimized" or "disabled", with ",active" for the focus's window; "none" if there
// is none. A wait answers "ok MS WINDOW" or "timeout MS", a hold "ok MS" or "broken MS", MS the
// time it took. A list ends with "end". The only messages sent to another program's windows are
// the reads of a text and a selection, each given up after kReadLimitMs: a window whose program
// is busy must not stall the probe.
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>
#include <psapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

struct TWindowPattern {
  std::string ClassName;
  std::string Caption;
};

std::string ClassOf(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

// For another program's window this is the caption that the system keeps, read without a message.
std::string CaptionOf(HWND window) {
  char caption[512] = "";
  GetWindowTextA(window, caption, sizeof caption);
  return caption;
}

bool Matches(HWND window, const TWindowPattern& pattern) {
  return (pattern.ClassName == "*" || ClassOf(window) == pattern.ClassName) &&
         (pattern.Caption == "*" || CaptionOf(window) == pattern.Caption);
}

// The window with the keyboard focus, in the thread of the foreground window; none when that
// thread's active window has no focused control.
HWND FocusWindow() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  HWND foreground = GetForegroundWindow();
  if (foreground == nullptr ||
      !GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info)) {
    return nullptr;
  }
  return info.hwndFocus;
}

// The top-level window that holds the keyboard focus (or is active without a focused control).
HWND FocusRoot() {
  HWND focus = FocusWindow();
  return focus == nullptr ? GetForegroundWindow() : GetAncestor(focus, GA_ROOT);
}

std::vector<HWND> VisibleTopLevelWindows() {
  std::vector<HWND> windows;
  for (HWND window = GetTopWindow(nullptr); window != nullptr;
       window = GetWindow(window, GW_HWNDNEXT)) {
    RECT rect{};
    // Wine keeps a few visible windows of no size, which nobody sees.
    if (IsWindowVisible(window) && GetWindowRect(window, &rect) && !IsRectEmpty(&rect)) {
      windows.push_back(window);
    }
  }
  return windows;
}

HWND TopmostMatch(const TWindowPattern& pattern) {
  for (HWND window : VisibleTopLevelWindows()) {
    if (Matches(window, pattern)) {
      return window;
    }
  }
  return nullptr;
}

HWND TopLevelWindowAt(int x, int y) {
  HWND window = WindowFromPoint(POINT{x, y});
  return window == nullptr ? nullptr : GetAncestor(window, GA_ROOT);
}

std::string RectText(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  std::ostringstream text;
  text << rect.left << ',' << rect.top << ',' << rect.right << ',' << rect.bottom;
  return text.str();
}

std::string HandleText(HWND window) {
  std::ostringstream text;
  text << "0x" << std::hex << reinterpret_cast<uintptr_t>(window);
  return text.str();
}

std::string StateText(HWND window) {
  std::string state = IsIconic(window)               ? "minimized"
                      : IsWindowEnabled(window) == 0 ? "disabled"
                                                     : "normal";
  if (window == FocusRoot()) {
    state += ",active";
  }
  return state;
}

std::string WindowLine(HWND window) {
  if (window == nullptr) {
    return "none";
  }
  return "window\t" + HandleText(window) + '\t' + ClassOf(window) + '\t' + CaptionOf(window) +
         '\t' + RectText(window) + '\t' + StateText(window);
}

void ListControls(HWND parent, std::ostream& out) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) {
      continue;
    }
    out << "control\t" << HandleText(child) << '\t' << ClassOf(child) << '\t' << CaptionOf(child)
        << '\t' << RectText(child) << '\n';
    ListControls(child, out);
  }
}

// The centre of the close box: the square at the right end of the title bar.
std::string CloseBoxText(HWND window) {
  TITLEBARINFO bar{};
  bar.cbSize = sizeof bar;
  if (window == nullptr || !GetTitleBarInfo(window, &bar)) {
    return "none";
  }
  const RECT& rect = bar.rcTitleBar;
  const int height = rect.bottom - rect.top;
  std::ostringstream text;
  text << "point\t" << rect.right - height / 2 << '\t' << (rect.top + rect.bottom) / 2;
  return text.str();
}

constexpr UINT kReadLimitMs = 1000;

// A message that reads from another program's control, or nothing when it does not answer.
bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& answer) {
  return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kReadLimitMs,
                             &answer) != 0;
}

// The text that the control itself answers (an edit's contents, a status bar's first part),
// which the system does not keep for another program to read.
std::string ControlText(HWND control) {
  char text[4096] = "";
  DWORD_PTR length = 0;
  if (control == nullptr ||
      !Ask(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), length)) {
    return "";
  }
  return std::string(text, std::min<size_t>(length, sizeof text - 1));
}

HWND FirstControlOf(HWND parent, const std::string& className) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) {
      continue;
    }
    if (ClassOf(child) == className) {
      return child;
    }
    if (HWND inner = FirstControlOf(child, className)) {
      return inner;
    }
  }
  return nullptr;
}

// The list view's row in the state of LVM_GETNEXTITEM's `flags` (from the first row), or -1.
long long ListRow(HWND list, UINT flags) {
  DWORD_PTR row = static_cast<DWORD_PTR>(-1);
  Ask(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), flags, row);
  return static_cast<long long>(static_cast<LRESULT>(row));
}

// An edit control's selection, read whole (EM_GETSEL's pointers, which another program's control
// fills through the system): the words of its answer hold only 16 bits of each end.
std::pair<DWORD, DWORD> EditSelection(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  DWORD_PTR ignored = 0;
  Ask(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end), ignored);
  return {start, end};
}

// "focus HWND CLASS RECT START END LENGTH"; START and END are 0 for a control without a
// selection.
std::string FocusText() {
  HWND focus = FocusWindow();
  if (focus == nullptr) {
    return "none";
  }
  long long start = 0;
  long long end = 0;
  const std::string className = ClassOf(focus);
  if (className == "Edit") {
    const auto [selectionStart, selectionEnd] = EditSelection(focus);
    start = selectionStart;
    end = selectionEnd;
  } else if (className == "SysListView32") {
    start = ListRow(focus, LVNI_FOCUSED);
    end = ListRow(focus, LVNI_SELECTED);
  }
  DWORD_PTR length = 0;
  Ask(focus, WM_GETTEXTLENGTH, 0, 0, length);
  std::ostringstream text;
  text << "focus\t" << HandleText(focus) << '\t' << className << '\t' << RectText(focus) << '\t'
       << start << '\t' << end << '\t' << length;
  return text.str();
}

// "edit START END LINE FIRST Y HEIGHT X WIDTH TEXT" of an edit control (see the commands above).
std::string EditText(HWND edit) {
  if (edit == nullptr) {
    return "none";
  }
  const auto [start, end] = EditSelection(edit);
  DWORD_PTR line = 0;
  DWORD_PTR first = 0;
  DWORD_PTR position = 0;
  Ask(edit, EM_LINEFROMCHAR, start, 0, line);
  Ask(edit, EM_GETFIRSTVISIBLELINE, 0, 0, first);
  Ask(edit, EM_POSFROMCHAR, start, 0, position);
  RECT client{};
  GetClientRect(edit, &client);
  // The line from the whole text: Wine's EM_GETLINE from another program comes back cut short.
  DWORD_PTR index = 0;
  DWORD_PTR lineLength = 0;
  DWORD_PTR textLength = 0;
  Ask(edit, EM_LINEINDEX, line, 0, index);
  Ask(edit, EM_LINELENGTH, index, 0, lineLength);
  Ask(edit, WM_GETTEXTLENGTH, 0, 0, textLength);
  std::string whole(textLength + 1, '\0');
  DWORD_PTR copied = 0;
  Ask(edit, WM_GETTEXT, whole.size(), reinterpret_cast<LPARAM>(whole.data()), copied);
  whole.resize(std::min<size_t>(copied, textLength));
  const std::string lineText = index <= whole.size() ? whole.substr(index, lineLength) : "";
  std::ostringstream text;
  text << "edit\t" << start << '\t' << end << '\t' << line << '\t' << first << '\t'
       << static_cast<short>(HIWORD(position)) << '\t' << client.bottom << '\t'
       << static_cast<short>(LOWORD(position)) << '\t' << client.right << '\t' << lineText;
  return text.str();
}

// The peak of the memory in use (the working set) of the window's process, or -1 when it cannot be
// read.
long long PeakMemoryMiB(HWND window) {
  DWORD processId = 0;
  if (window == nullptr || GetWindowThreadProcessId(window, &processId) == 0) {
    return -1;
  }
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
  if (process == nullptr) {
    return -1;
  }
  PROCESS_MEMORY_COUNTERS counters{};
  const bool read = GetProcessMemoryInfo(process, &counters, sizeof counters) != FALSE;
  CloseHandle(process);
  return read ? static_cast<long long>(counters.PeakWorkingSetSize / (1024 * 1024)) : -1;
}

class TCommand {
public:
  explicit TCommand(std::vector<std::string> fields) : fields(std::move(fields)) {}

  const std::string& Text(size_t index) const {
    if (index >= fields.size()) {
      throw std::invalid_argument("missing field " + std::to_string(index + 1));
    }
    return fields[index];
  }
  int Number(size_t index) const { return std::stoi(Text(index)); }
  TWindowPattern Pattern(size_t index) const { return {Text(index), Text(index + 1)}; }

private:
  std::vector<std::string> fields;
};

class TStopwatch {
public:
  long long Milliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
  }

private:
  TClock::time_point start = TClock::now();
};

// A condition on the screen, from the fields of a wait or hold command starting at `first`: the
// window that fulfils it, or none.
using TCondition = std::function<HWND()>;

// A window that a program places after showing it is where it stays once its place has not
// changed for a while.
TCondition SteadyWindow(const TWindowPattern& pattern) {
  constexpr long long kSteadyMs = 200;
  struct TSeen {
    HWND Window = nullptr;
    std::string Rect;
    TStopwatch Since;
  };
  auto seen = std::make_shared<TSeen>();
  return [pattern, seen]() -> HWND {
    HWND window = TopmostMatch(pattern);
    const std::string rect = window == nullptr ? "" : RectText(window);
    if (window != seen->Window || rect != seen->Rect) {
      *seen = {window, rect, TStopwatch()};
      return nullptr;
    }
    return seen->Since.Milliseconds() >= kSteadyMs ? window : nullptr;
  };
}

TCondition ConditionOf(const TCommand& command, size_t first) {
  const std::string& kind = command.Text(first);
  if (kind == "shown") {
    return [pattern = command.Pattern(first + 1)] { return TopmostMatch(pattern); };
  }
  if (kind == "none") {
    // The desktop window, which always exists, stands for "none left".
    return [pattern = command.Pattern(first + 1)] {
      return TopmostMatch(pattern) != nullptr ? nullptr : GetDesktopWindow();
    };
  }
  if (kind == "at") {
    return [x = command.Number(first + 1), y = command.Number(first + 2),
            pattern = command.Pattern(first + 3)] {
      HWND window = TopLevelWindowAt(x, y);
      return window != nullptr && Matches(window, pattern) ? window : nullptr;
    };
  }
  if (kind == "active") {
    return [pattern = command.Pattern(first + 1)] {
      HWND window = FocusRoot();
      return window != nullptr && Matches(window, pattern) ? window : nullptr;
    };
  }
  if (kind == "steady") {
    return SteadyWindow(command.Pattern(first + 1));
  }
  if (kind == "says") {
    return [pattern = command.Pattern(first + 1), control = command.Text(first + 3),
            text = command.Text(first + 4)]() -> HWND {
      HWND window = TopmostMatch(pattern);
      return window != nullptr && ControlText(FirstControlOf(window, control)) == text ? window
                                                                                       : nullptr;
    };
  }
  if (kind == "focusat") {
    return [x = command.Number(first + 1), y = command.Number(first + 2)]() -> HWND {
      HWND focus = FocusWindow();
      RECT rect{};
      return focus != nullptr && GetWindowRect(focus, &rect) && PtInRect(&rect, POINT{x, y})
                 ? GetAncestor(focus, GA_ROOT)
                 : nullptr;
    };
  }
  throw std::invalid_argument("unknown condition '" + kind + "'");
}

constexpr auto kPollInterval = std::chrono::milliseconds(10);

// wait MS CONDITION: polls until the condition holds or the deadline passes.
void Wait(const TCommand& command, std::ostream& out) {
  const int deadline = command.Number(1);
  const TCondition condition = ConditionOf(command, 2);
  const TStopwatch stopwatch;
  for (;;) {
    if (HWND window = condition()) {
      out << "ok\t" << stopwatch.Milliseconds() << '\t' << WindowLine(window) << '\n';
      return;
    }
    if (stopwatch.Milliseconds() >= deadline) {
      out << "timeout\t" << stopwatch.Milliseconds() << '\n';
      return;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

// hold MS CONDITION: checks that the condition holds all the time for MS.
void Hold(const TCommand& command, std::ostream& out) {
  const int duration = command.Number(1);
  const TCondition condition = ConditionOf(command, 2);
  const TStopwatch stopwatch;
  for (;;) {
    if (condition() == nullptr) {
      out << "broken\t" << stopwatch.Milliseconds() << '\n';
      return;
    }
    if (stopwatch.Milliseconds() >= duration) {
      out << "ok\t" << stopwatch.Milliseconds() << '\n';
      return;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

void Run(const TCommand& command, std::ostream& out) {
  const std::string& name = command.Text(0);
  if (name == "windows") {
    for (HWND window : VisibleTopLevelWindows()) {
      out << WindowLine(window) << '\n';
    }
    HWND focus = FocusWindow();
    out << "focus\t" << (focus == nullptr ? "none" : ClassOf(focus) + '\t' + CaptionOf(focus))
        << "\nend\n";
  } else if (name == "at") {
    out << WindowLine(TopLevelWindowAt(command.Number(1), command.Number(2))) << '\n';
  } else if (name == "controls") {
    if (HWND window = TopmostMatch(command.Pattern(1))) {
      ListControls(window, out);
    }
    out << "end\n";
  } else if (name == "closebox") {
    out << CloseBoxText(TopmostMatch(command.Pattern(1))) << '\n';
  } else if (name == "minimize") {
    HWND window = TopmostMatch(command.Pattern(1));
    if (window != nullptr) {
      ShowWindowAsync(window, SW_MINIMIZE);
    }
    out << WindowLine(window) << '\n';
  } else if (name == "text") {
    HWND window = TopmostMatch(command.Pattern(1));
    out << "text\t"
        << (window == nullptr ? "" : ControlText(FirstControlOf(window, command.Text(3)))) << '\n';
  } else if (name == "memory") {
    out << "memory\t" << PeakMemoryMiB(TopmostMatch(command.Pattern(1))) << '\n';
  } else if (name == "focus") {
    out << FocusText() << '\n';
  } else if (name == "edit") {
    HWND window = TopmostMatch(command.Pattern(1));
    out << EditText(window == nullptr ? nullptr : FirstControlOf(window, "Edit")) << '\n';
  } else if (name == "wait") {
    Wait(command, out);
  } else if (name == "hold") {
    Hold(command, out);
  } else {
    throw std::invalid_argument("unknown command '" + name + "'");
  }
}

std::vector<std::string> SplitAtTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) {
    fields.push_back(field);
  }
  return fields;
}

// A bad command is answered, not fatal: the driver prints the answer as the reason it failed.
void Answer(const TCommand& command) {
  try {
    Run(command, std::cout);
  } catch (const std::exception& error) {
    std::cout << "error\t" << error.what() << '\n';
  }
  std::cout << std::flush;
}

} // namespace

int main(int argc, char** argv) {
  // Answers end in LF alone: the reader is a Unix shell.
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc > 1) {
    Answer(TCommand(std::vector<std::string>(argv + 1, argv + argc)));
    return 0;
  }
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (!line.empty()) {
      Answer(TCommand(SplitAtTabs(line)));
    }
  }
  return 0;
}
