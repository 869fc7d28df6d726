// The text of `quillbox --help`, with the plug-in's file name and the commands of the platform.
// Entry point: HelpText. Covered by tests/host/FindEndToEndTest.cpp.
#include "HelpText.h"

#include "HostPlatform.h"
#include "PluginLibrary.h"

namespace quillbox {

namespace {

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

// @PLUGIN@ stands for the plug-in's file name, @PLATFORM@ for the platform's own usage lines.
constexpr std::string_view kHelpTemplate =
    R"(Usage: quillbox find [OPTIONS] [--] [PHRASE]
       quillbox --help
@PLATFORM@
Finds PHRASE in files through the File Find plug-in (@PLUGIN@): shows its tool window,
types the options into its fields, clicks Find and prints the hits that the plug-in reports.

Where to search (the window's fields):
  --folder DIR           the folder to search (its files only, not its subfolders)
  --file-type MASKS      file masks separated by ';' (default "*.*"); blanks are kept, so
                         'a.txt; b.txt' looks for a file named " b.txt"
  --all-open-files       search the files of the open editors instead of the folder
  --open NAME            open one editor on file NAME (repeat for more, in order); NAME
                         need not exist, as with an editor on a file that was deleted
  --modified             the host reports that an open editor has unsaved changes

How to search:
  PHRASE                 the search phrase, typed into the phrase field as it stands
  --phrase-file FILE     the phrase is FILE's bytes, every line break made CR LF as the
                         phrase field holds typed lines (a final line break is part of it)
  --regex                PHRASE is a regular expression (\n in it is a line break, \t a TAB,
                         \\ one backslash)
  --case-sensitive       match letters in their case (otherwise A-Z match a-z)

The host:
  --main-window L,T,R,B  the host's main window rectangle (default 0,0,1280,800, each edge
                         between -1000000 and 1000000); the tool window goes to its top right
  --plugin PATH          load the plug-in from PATH (default: @PLUGIN@ beside quillbox)
  --trace                print every event instead of the results (see below)
  --help, -h             show this text

Options take their value as the next argument or after '=' (--folder=src). After '--'
every argument is the phrase, also one that begins with '-'.

Output: one line per hit, FILE:LINE:COLUMN:TEXT, LINE and COLUMN counted from 1, TEXT the
line that holds the hit. The plug-in counts every line break as two characters (CR LF),
whatever the file holds. Messages of the tool window go to standard error as
"quillbox: TEXT", errors as "quillbox: error: TEXT".

With --trace, standard output has one line per event, fields separated by TAB, texts with
backslash as \\, TAB \t, CR \r, LF \n and other control or non-ASCII bytes as \xHH:
  qbSetParentToMainWin, qbGetMainWinPos, qbClearSearchResults, qbGetEdCount RESULT,
  qbFilesModified RESULT, qbGetEdFileNameLen INDEX RESULT, qbGetEdFileName INDEX SIZE,
  qbAddSearchResult FILE TEXT COLUMN LINE LENGTH (LINE from 0), qbAppProcessMessages
                              each host function as the plug-in calls it
  window LEFT TOP WIDTH HEIGHT  the tool window once it is shown
  message TEXT, error TEXT    a message box or the error box
  idle CAPTION BUTTON ENABLED WARNING
                              the window once the click on Find has returned

Exit status: 0 when at least one hit was found and no error was shown, 1 when no hit was
found, 2 for an error (shown by the tool window, or in the command line or the set-up).

Example:
  quillbox find --folder plugins/RegexEngine --file-type '*.cpp;*.h' --regex 'Raise[A-Za-z]*'
)";

} // namespace

std::string HelpText() {
  std::string text(kHelpTemplate);
  ReplaceAll(text, "@PLATFORM@", PlatformUsage());
  ReplaceAll(text, "@PLUGIN@", PluginFileName());
  return text;
}

} // namespace quillbox
