// The command line of quillbox: `quillbox find [OPTIONS] [--] [PHRASE]` and `quillbox --help`.
// Entry point: ParseCommandLine. Covered by tests/host/CommandLineTest.cpp.
#pragma once

#include "LineExcerpt.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillbox {

// A command line that cannot be carried out; the message says what to mend.
class EUsageError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The host's main window in screen coordinates, as qbGetMainWinPos hands it out.
struct TMainWindowRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 1280;
  int32_t Bottom = 800;
};

// What `quillbox find` types into the tool window and how the host presents itself.
// Absent fields leave the window's control as the plug-in created it.
struct TFindOptions {
  std::optional<std::string> Folder;
  std::optional<std::string> FileType;
  bool AllOpenFiles = false;
  std::vector<std::string> OpenEditors;
  bool Modified = false;
  bool Regex = false;
  bool CaseSensitive = false;
  std::optional<std::string> Phrase;
  std::optional<std::string> PhraseFile;
  TMainWindowRect MainWindow;
  std::optional<std::string> PluginPath;
  bool Trace = false;
  // How many chars of a hit's line are printed; 0 prints whole lines. --trace prints them whole.
  int32_t LineWidth = kDefaultLineWidth;
};

struct TCommandLine {
  enum class TAction { ShowHelp, ShowVersion, Find };
  TAction Action = TAction::ShowHelp;
  TFindOptions Find;
};

// Parses the arguments after the program name; raises EUsageError for anything it cannot use.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// Parses LEFT,TOP,RIGHT,BOTTOM: four decimal integers between -1000000 and 1000000, with
// LEFT <= RIGHT and TOP <= BOTTOM.
TMainWindowRect ParseMainWindowRect(const std::string& text);

// Parses the value of --line-width: a decimal number of chars from 0 to 2147483647.
int32_t ParseLineWidth(const std::string& text);

} // namespace quillbox
