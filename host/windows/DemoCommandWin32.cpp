// `quillbox demo [OPTIONS] [--screenshot FILE.bmp] [--time] [--step STEP ...] [--] [PHRASE]`:
// the main window, the File Find command, one Find typed and clicked in the real tool window,
// with --screenshot a picture of the screen once the results list holds the hits, with --time
// how long the run took until every hit was shown, then each step as a person would take it
// (clicks and keys through the system's input), each followed by a report of the stacking.
// Entry point: RunDemo. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#include "DemoCommandWin32.h"

#include "CommandLine.h"
#include "FindCommand.h"
#include "HelpText.h"
#include "HostError.h"
#include "MainWindowWin32.h"
#include "MessagePump.h"
#include "ScreenCaptureWin32.h"
#include "SessionBinding.h"
#include "SystemInputWin32.h"
#include "TraceView.h"

#include "plugins/Unit1ControlNames.h"
#include "toolkit/Automation.h"
#include "toolkit/WindowHandleWin32.h"

#include <windows.h>

#include <chrono>
#include <iostream>
#include <optional>

namespace quillbox {

namespace {

struct TDemoCommand {
  TCommandLine Find;
  std::optional<std::string> Screenshot;
  bool Time = false;
  std::vector<std::string> Steps;
};

// The demo's own options before any "--", each value as the next argument or after '=';
// everything else is find's.
TDemoCommand ParseDemoArguments(const std::vector<std::string>& args) {
  TDemoCommand demo;
  std::vector<std::string> findArgs{"find"};
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    optionsEnded = optionsEnded || arg == "--";
    const auto value = [&](const std::string& option) -> std::optional<std::string> {
      if (optionsEnded) {
        return std::nullopt;
      }
      if (arg.starts_with(option + "=")) {
        return arg.substr(option.size() + 1);
      }
      if (arg != option) {
        return std::nullopt;
      }
      if (i + 1 >= args.size()) {
        throw EUsageError("option " + option + " needs a value");
      }
      return args[++i];
    };
    if (!optionsEnded && arg == "--time") {
      demo.Time = true;
    } else if (const auto screenshot = value("--screenshot")) {
      demo.Screenshot = *screenshot;
    } else if (const auto step = value("--step")) {
      demo.Steps.push_back(*step);
    } else {
      findArgs.push_back(arg);
    }
  }
  demo.Find = ParseCommandLine(findArgs);
  return demo;
}

RECT ScreenRect(const TMainWindowRect& rect) {
  return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}

// Windows paint when their messages are handled; a picture taken at once would show half-drawn
// windows. Input sent meanwhile is handled too.
void LetWindowsPaint() {
  for (int round = 0; round < 20; ++round) {
    PumpWindowMessages();
    Sleep(50);
  }
}

// A cell of the list's first row as the list view draws it, or nothing.
std::string FirstRowCell(TMainWindow& mainWindow, int column) {
  char text[MAX_PATH] = "";
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(mainWindow.Results().Handle(), LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
  return text;
}

// What the test of the picture checks it against, one TAB-separated line each.
void PrintPlaces(TMainWindow& mainWindow, uint32_t toolWindow) {
  RECT main{};
  GetWindowRect(mainWindow.Handle(), &main);
  const automation::TWindowBounds tool = automation::WindowBounds(toolWindow);
  std::cout << "results\t" << mainWindow.ResultCount() << "\n"
            << "main\t" << main.left << "\t" << main.top << "\t" << main.right - main.left << "\t"
            << main.bottom - main.top << "\n"
            << "tool\t" << tool.Left << "\t" << tool.Top << "\t" << tool.Width << "\t"
            << tool.Height << "\n"
            << "status\t" << mainWindow.StatusText() << "\n"
            << "first-file\t" << FirstRowCell(mainWindow, TResultsList::kFileColumn) << "\n"
            << "first-text\t" << FirstRowCell(mainWindow, TResultsList::kTextColumn) << "\n"
            << std::flush;
}

HWND EditorsControl(HWND mainWindow, TOpenEditorsPane::TControl which) {
  return GetDlgItem(mainWindow, static_cast<int>(kEditorsFirstId) + static_cast<int>(which));
}

// The open editors typed into the name field and added, and the unsaved-changes switch
// clicked, as a person would; a name that is empty adds no editor there.
void OpenEditorsAsTyped(HWND mainWindow, const TFindOptions& options) {
  const auto control = [mainWindow](TOpenEditorsPane::TControl which) {
    return EditorsControl(mainWindow, which);
  };
  for (const std::string& name : options.OpenEditors) {
    SendMessageA(control(TOpenEditorsPane::kNameField), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageA(control(TOpenEditorsPane::kAddButton), BM_CLICK, 0, 0);
  }
  if (options.Modified) {
    SendMessageA(control(TOpenEditorsPane::kSwitch), BM_CLICK, 0, 0);
  }
}

// The File Find command as the menu gives it; the tool window that it showed.
uint32_t RunFileFindCommand(TMainWindow& mainWindow, const TPluginLibrary& plugin) {
  SendMessageA(mainWindow.Handle(), WM_COMMAND, MAKEWPARAM(kFileFindCommand, 0), 0);
  mainWindow.Session().RaiseKeptFailure();
  const uint32_t toolWindow = plugin.GetWinHandle();
  if (toolWindow == 0) {
    throw EHostError("the File Find command showed no tool window");
  }
  return toolWindow;
}

// The click on Find and the run it starts, until the results list shows every hit on the screen.
void ClickFind(TMainWindow& mainWindow, uint32_t toolWindow, bool printTime) {
  const auto start = std::chrono::steady_clock::now();
  automation::Click(toolWindow, form1::bFind);
  const TIdleState idle = IdleStateOf(toolWindow);
  mainWindow.FindReturned(idle);
  UpdateWindow(mainWindow.Results().Handle());
  const auto elapsed = std::chrono::steady_clock::now() - start;
  mainWindow.Session().RaiseKeptFailure();
  if (printTime) {
    std::cout << "elapsed-ms\t"
              << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << "\n";
  }
  LetWindowsPaint();
  PrintPlaces(mainWindow, toolWindow);
  TTraceView(std::cout).FindReturned(idle);
}

// The editors, the File Find command, then the options typed and Find clicked as a person
// would; the boxes that the search shows are answered while it runs. The tool window's handle.
uint32_t RunScriptedFind(TMainWindow& mainWindow, const TPluginLibrary& plugin,
                         const TFindOptions& options, bool printTime) {
  OpenEditorsAsTyped(mainWindow.Handle(), options);
  const uint32_t toolWindow = RunFileFindCommand(mainWindow, plugin);
  FillForm(toolWindow, options, PhraseOf(options));
  ClickFind(mainWindow, toolWindow, printTime);
  return toolWindow;
}

POINT CentreOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Where a person sees the tool window: what lies under its centre, whether it is minimized, and
// whether it has the keyboard.
void PrintStacking(const std::string& step, HWND tool) {
  const HWND under = GetAncestor(WindowFromPoint(CentreOf(tool)), GA_ROOT);

  std::cout << "step:" << step << "\t" << (under == tool ? 1 : 0) << "\t"
            << (IsIconic(tool) ? 1 : 0) << "\t" << (GetForegroundWindow() == tool ? 1 : 0) << "\n"
            << std::flush;
}

// The centre of a row of the results list on the screen.
POINT RowCentre(TMainWindow& mainWindow, size_t row) {
  HWND list = mainWindow.Results().Handle();
  SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
  RECT rect{};
  rect.left = LVIR_LABEL;
  SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
  POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(list, &centre);
  return centre;
}

std::string WindowText(HWND window) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(
      static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The viewer's selection as offsets and text, its first visible line and its caption.
void PrintViewer(const TResultViewer& viewer) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(viewer.TextBox(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  const std::string text = WindowText(viewer.TextBox());
  std::cout << "viewer\t" << start << "\t" << end << "\t"
            << SendMessageA(viewer.TextBox(), EM_GETFIRSTVISIBLELINE, 0, 0) << "\n"
            << "viewer-selected\t" << text.substr(start, end - start) << "\n"
            << "viewer-caption\t" << WindowText(viewer.Handle()) << "\n"
            << std::flush;
}

void PrintEditors(HWND mainWindow) {
  HWND list = EditorsControl(mainWindow, TOpenEditorsPane::kList);
  const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  std::cout << "editors\t" << count << "\n";
  for (LRESULT i = 0; i < count; ++i) {
    char name[MAX_PATH] = "";
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
    std::cout << "editor\t" << name << "\n";
  }
  std::cout << std::flush;
}

// The steps; NAME:ARGUMENT for those that take one.
void RunStep(const std::string& step, TMainWindow& mainWindow, const TPluginLibrary& plugin,
             uint32_t toolWindow) {
  const size_t colon = step.find(':');
  const std::string name = step.substr(0, colon);
  const std::string argument = colon == std::string::npos ? "" : step.substr(colon + 1);
  HWND tool = WindowOfHandle(toolWindow);
  if (name == "click-main") {
    ClickAt(CentreOf(mainWindow.Results().Handle()));
  } else if (name == "minimize-tool") {
    ShowWindow(tool, SW_MINIMIZE);
  } else if (name == "file-find") {
    RunFileFindCommand(mainWindow, plugin);
  } else if (name == "open-result") {
    ClickAt(RowCentre(mainWindow, std::stoul(argument)), 2);
  } else if (name == "enter-result") {
    ClickAt(RowCentre(mainWindow, std::stoul(argument)));
    LetWindowsPaint();
    PressKey(VK_RETURN);
  } else if (name == "type-editor") {
    ClickAt(CentreOf(EditorsControl(mainWindow.Handle(), TOpenEditorsPane::kNameField)));
    LetWindowsPaint();
    TypeText(argument);
    PressKey(VK_RETURN);
  } else if (name == "screenshot") {
    SaveScreenAsBmp(argument);
  } else {
    throw EUsageError("unknown demo step '" + step + "'");
  }
  LetWindowsPaint();
  mainWindow.Session().RaiseKeptFailure();
  PrintStacking(name, tool);
  if (name == "open-result" || name == "enter-result") {
    PrintViewer(mainWindow.Viewer());
  } else if (name == "type-editor") {
    PrintEditors(mainWindow.Handle());
  }
}

// Once the main window is closed, the plug-in names no window and the tool window is gone.
void PrintClosedState(const TPluginLibrary& plugin, uint32_t toolWindow) {
  std::cout << "closed\t" << plugin.GetWinHandle() << "\t"
            << (IsWindow(WindowOfHandle(toolWindow)) ? 1 : 0) << "\n"
            << std::flush;
}

} // namespace

int RunDemo(const std::vector<std::string>& args) {
  const TDemoCommand demo = ParseDemoArguments(args);
  if (demo.Find.Action == TCommandLine::TAction::ShowHelp) {
    std::cout << HelpText();
    return 0;
  }
  const TFindOptions& options = demo.Find.Find;
  const TPluginLibrary plugin(options.PluginPath ? *options.PluginPath : DefaultPluginPath());
  plugin.SetId(kPluginId);
  TMainWindow mainWindow(plugin, ScreenRect(options.MainWindow));
  const TBoxHandlers boxes(mainWindow.Session());
  const uint32_t toolWindow = RunScriptedFind(mainWindow, plugin, options, demo.Time);
  const int status = ExitStatusOf(mainWindow.Session());
  if (demo.Screenshot) {
    SaveScreenAsBmp(*demo.Screenshot);
    std::cout << "screenshot\t" << *demo.Screenshot << "\n" << std::flush;
  }
  for (const std::string& step : demo.Steps) {
    RunStep(step, mainWindow, plugin, toolWindow);
  }
  // Closed as its close box would close it: plgWinFree, then the window.
  PostMessageA(mainWindow.Handle(), WM_CLOSE, 0, 0);
  mainWindow.RunMessageLoop();
  PrintClosedState(plugin, toolWindow);
  return status;
}

} // namespace quillbox
