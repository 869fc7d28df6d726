// `quillbox demo [OPTIONS] [--screenshot FILE.bmp] [--] [PHRASE]`: the main window, the File
// Find command, one Find typed and clicked in the real tool window, and with --screenshot a
// picture of the screen once the results list holds the hits. Entry point: RunDemo. Covered by
// tests/host/MainWindowDemoTest.cpp.
#include "DemoCommandWin32.h"

#include "CommandLine.h"
#include "FindCommand.h"
#include "HelpText.h"
#include "HostError.h"
#include "MainWindowWin32.h"
#include "MessagePump.h"
#include "ScreenCaptureWin32.h"
#include "SessionBinding.h"
#include "TraceView.h"

#include "plugins/Unit1ControlNames.h"
#include "toolkit/Automation.h"

#include <windows.h>

#include <iostream>
#include <optional>

namespace quillbox {

namespace {

struct TDemoCommand {
  TCommandLine Find;
  std::optional<std::string> Screenshot;
};

// --screenshot FILE (or --screenshot=FILE) before any "--"; everything else is find's.
TDemoCommand ParseDemoArguments(const std::vector<std::string>& args) {
  TDemoCommand demo;
  std::vector<std::string> findArgs{"find"};
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    optionsEnded = optionsEnded || arg == "--";
    if (!optionsEnded && arg.starts_with("--screenshot=")) {
      demo.Screenshot = arg.substr(arg.find('=') + 1);
    } else if (!optionsEnded && arg == "--screenshot") {
      if (i + 1 >= args.size()) {
        throw EUsageError("option --screenshot needs a value");
      }
      demo.Screenshot = args[++i];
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
// windows.
void LetWindowsPaint() {
  for (int round = 0; round < 20; ++round) {
    PumpWindowMessages();
    Sleep(50);
  }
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
            << std::flush;
}

// The open editors typed into the name field and added, and the unsaved-changes switch
// clicked, as a person would; a name that is empty adds no editor there.
void OpenEditorsAsTyped(HWND mainWindow, const TFindOptions& options) {
  const auto control = [mainWindow](TOpenEditorsPane::TControl which) {
    return GetDlgItem(mainWindow, static_cast<int>(kEditorsFirstId) + which);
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

// The editors, the File Find command, then the options typed and Find clicked as a person
// would; the boxes that the search shows are answered while it runs. The tool window's handle.
uint32_t RunScriptedFind(TMainWindow& mainWindow, const TPluginLibrary& plugin,
                         const TFindOptions& options) {
  const TBoxHandlers boxes(mainWindow.Session());
  OpenEditorsAsTyped(mainWindow.Handle(), options);
  const uint32_t toolWindow = RunFileFindCommand(mainWindow, plugin);
  FillForm(toolWindow, options, PhraseOf(options));
  automation::Click(toolWindow, form1::bFind);
  mainWindow.Session().RaiseKeptFailure();
  LetWindowsPaint();
  PrintPlaces(mainWindow, toolWindow);
  TTraceView(std::cout).FindReturned(IdleStateOf(toolWindow));
  return toolWindow;
}

// Once the main window is closed, the plug-in names no window and the tool window is gone.
void PrintClosedState(const TPluginLibrary& plugin, uint32_t toolWindow) {
  const HWND tool = reinterpret_cast<HWND>(static_cast<uintptr_t>(toolWindow));
  std::cout << "closed\t" << plugin.GetWinHandle() << "\t" << (IsWindow(tool) ? 1 : 0) << "\n"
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
  const uint32_t toolWindow = RunScriptedFind(mainWindow, plugin, options);
  const int status = ExitStatusOf(mainWindow.Session());
  if (demo.Screenshot) {
    SaveScreenAsBmp(*demo.Screenshot);
    std::cout << "screenshot\t" << *demo.Screenshot << "\n" << std::flush;
  }
  // Closed as its close box would close it: plgWinFree, then the window.
  PostMessageA(mainWindow.Handle(), WM_CLOSE, 0, 0);
  mainWindow.RunMessageLoop();
  PrintClosedState(plugin, toolWindow);
  return status;
}

} // namespace quillbox
