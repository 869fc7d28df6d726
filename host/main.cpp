// quillbox, the stand-in for the Quillbox editor: loads the File Find plug-in and drives its
// tool window from the command line. Entry point: main. Covered by
// tests/host/FindEndToEndTest.cpp.
#include "CommandLine.h"
#include "FileFindVersion.h"
#include "FindCommand.h"
#include "FolderCheck.h"
#include "HelpText.h"
#include "HostError.h"
#include "HostPlatform.h"
#include "ResultPrinter.h"
#include "TraceView.h"

#ifdef _WIN32
#include "windows/DemoCommandWin32.h"
#include "windows/MainWindowWin32.h"
#endif

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The size of standard output's buffer where it goes to a pipe or a file: a search with millions
// of hits writes its results in a few large writes, not in one for every 4 KiB.
constexpr size_t kOutputBlockSize = 64 * 1024;

// Before anything is written to standard output. A terminal keeps its line buffering, so that each
// hit shows as it is found. The buffer is given, as the C library may ignore the size of one it
// would allocate itself; it lives as long as the program, whose exit flushes it last. Where the
// library refuses it, the results go out in its own smaller blocks, the same bytes.
void BufferResultsInBlocks() {
  static char buffer[kOutputBlockSize];
  if (!quillbox::StandardOutputIsTerminal()) {
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  }
}

int Run(const std::vector<std::string>& args) {
  const quillbox::TCommandLine line = quillbox::ParseCommandLine(args);
  if (line.Action == quillbox::TCommandLine::TAction::ShowHelp) {
    std::cout << quillbox::HelpText() << std::flush;
    quillbox::RaiseIfWriteFailed(std::cout, "the help text");
    return 0;
  }
  if (line.Action == quillbox::TCommandLine::TAction::ShowVersion) {
    std::cout << "quillbox (File Find) " FILEFIND_VERSION "\n";
    return 0;
  }
  const std::string problem = quillbox::FolderProblem(line.Find);
  if (!problem.empty()) {
    std::cerr << "quillbox: note: " << problem << "\n";
  }
  std::unique_ptr<quillbox::THostView> view;
  if (line.Find.Trace) {
    view = std::make_unique<quillbox::TTraceView>(std::cout, std::cerr,
                                                  quillbox::StandardOutputFileTest());
  } else {
    BufferResultsInBlocks();
    view = std::make_unique<quillbox::TResultPrinter>(std::cout, std::cerr,
                                                      quillbox::StandardOutputFileTest());
  }
  const int status = quillbox::RunFind(line.Find, *view);
  std::cout << std::flush;
  quillbox::RaiseIfWriteFailed(std::cout);
  // The plug-in finds nothing in a folder that is not there; for a script that is a mistake in
  // the command, not an empty result.
  return problem.empty() ? status : quillbox::kExitFailure;
}

// The commands of the Windows program: its main window (no arguments) and the scripted `demo`.
// No value for every other command line.
std::optional<int> RunWindowsCommand([[maybe_unused]] const std::vector<std::string>& args) {
#ifdef _WIN32
  if (args.empty()) {
    return quillbox::RunMainWindow();
  }
  if (args.front() == "demo") {
    return quillbox::RunDemo(std::vector<std::string>(args.begin() + 1, args.end()));
  }
#endif
  return std::nullopt;
}

void ReportError(const std::string& text) {
  std::cout << std::flush;
  std::cerr << "quillbox: error: " << text << "\n";
}

} // namespace

int main(int argc, char** argv) {
  quillbox::PrepareStandardStreams();
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (const std::optional<int> status = RunWindowsCommand(args)) {
      return *status;
    }
    return Run(args);
  } catch (const quillbox::EUsageError& error) {
    ReportError(std::string(error.what()) + "\nTry 'quillbox --help'.");
  } catch (const std::exception& error) {
    ReportError(error.what());
  }
  return quillbox::kExitFailure;
}
