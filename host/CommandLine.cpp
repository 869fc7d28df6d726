// The command line of quillbox: `quillbox find [OPTIONS] [--] [PHRASE]`, `quillbox --help` and
// `quillbox --version`.
// Entry point: ParseCommandLine. Covered by tests/host/CommandLineTest.cpp.
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

namespace quillbox {

namespace {

using TValueSetter = std::function<void(TFindOptions&, const std::string&)>;
using TFlagSetter = std::function<void(TFindOptions&)>;

// Holds the options that need a value. The map is built on the first call and then shared. A
// setter may throw: those for --main-window and --line-width parse the text, so a bad value leaves
// ApplyOption as EUsageError. A repeated option overwrites the earlier value, except --open, which
// appends one more editor.
const std::map<std::string, TValueSetter>& ValueOptions() {
  static const std::map<std::string, TValueSetter> options = {
      {"--folder", [](TFindOptions& o, const std::string& v) { o.Folder = v; }},
      {"--file-type", [](TFindOptions& o, const std::string& v) { o.FileType = v; }},
      {"--open", [](TFindOptions& o, const std::string& v) { o.OpenEditors.push_back(v); }},
      {"--phrase-file", [](TFindOptions& o, const std::string& v) { o.PhraseFile = v; }},
      {"--main-window",
       [](TFindOptions& o, const std::string& v) { o.MainWindow = ParseMainWindowRect(v); }},
      {"--plugin", [](TFindOptions& o, const std::string& v) { o.PluginPath = v; }},
      {"--line-width",
       [](TFindOptions& o, const std::string& v) { o.LineWidth = ParseLineWidth(v); }},
  };
  return options;
}

// Each setter here only switches a field on, so repeating a flag changes nothing. ApplyOption
// looks in this table first; a name put in both tables would never reach its value setter.
const std::map<std::string, TFlagSetter>& FlagOptions() {
  static const std::map<std::string, TFlagSetter> options = {
      {"--all-open-files", [](TFindOptions& o) { o.AllOpenFiles = true; }},
      {"--modified", [](TFindOptions& o) { o.Modified = true; }},
      {"--regex", [](TFindOptions& o) { o.Regex = true; }},
      {"--case-sensitive", [](TFindOptions& o) { o.CaseSensitive = true; }},
      {"--trace", [](TFindOptions& o) { o.Trace = true; }},
  };
  return options;
}

// Screen coordinates stay far inside the 32-bit range, so that the tool window's placement
// beside the main window (its right edge less the window's width) cannot overflow.
constexpr int32_t kMainWindowLimit = 1000000;

bool IsHelpOption(const std::string& arg) {
  return arg == "--help" || arg == "-h";
}

// "-" alone is an ordinary argument, as in most command-line tools.
bool LooksLikeOption(const std::string& arg) {
  // "--" passes this test too, so ParseFindArguments must compare with "--" before it calls
  // ApplyOption. An empty argument fails it and is taken as the phrase.
  return arg.size() > 1 && arg[0] == '-';
}

// Parses one edge; whole is the full option value and serves only the error message.
int32_t ParseInt32(const std::string& text, const std::string& whole) {
  int32_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // from_chars stops at the first char it cannot use, so "12px" is caught by end != last, while
  // 3000000000 gives a range error. It skips no blanks and takes no plus sign, so " 5" and "+5"
  // are refused.
  if (text.empty() || error != std::errc() || end != last) {
    throw EUsageError("--main-window: '" + whole +
                      "' is not LEFT,TOP,RIGHT,BOTTOM (four whole numbers)");
  }
  return value;
}

// Applies one option (args[index], possibly with its value in args[index + 1]) and returns the
// index of the last argument it used.
size_t ApplyOption(const std::vector<std::string>& args, size_t index, TFindOptions& options) {
  const std::string& arg = args[index];
  const size_t equals = arg.find('=');
  // Without "=", equals is npos and substr returns the whole argument. With several, the first one
  // splits: "--folder=a=b" gives the name "--folder" and the value "a=b".
  const std::string name = arg.substr(0, equals);

  if (const auto flag = FlagOptions().find(name); flag != FlagOptions().end()) {
    if (equals != std::string::npos) {
      throw EUsageError("option " + name + " takes no value");
    }
    flag->second(options);
    return index;
  }
  const auto valued = ValueOptions().find(name);
  if (valued == ValueOptions().end()) {
    throw EUsageError("unknown option '" + arg + "'");
  }
  // An empty value is still a value: "--file-type=" sets FileType to an empty string, which
  // differs from leaving it absent.
  if (equals != std::string::npos) {
    valued->second(options, arg.substr(equals + 1));
    return index;
  }
  if (index + 1 >= args.size()) {
    throw EUsageError("option " + name + " needs a value");
  }
  // The next argument is taken as it stands, even when it begins with a dash.
  valued->second(options, args[index + 1]);
  return index + 1;
}

void SetPhrase(TFindOptions& options, const std::string& phrase) {
  // Tests presence, not content, so an empty phrase counts as given and a second one after it is
  // refused.
  if (options.Phrase) {
    throw EUsageError("more than one PHRASE given: '" + *options.Phrase + "' and '" + phrase +
                      "' (quote a phrase that holds blanks)");
  }
  options.Phrase = phrase;
}

TFindOptions ParseFindArguments(const std::vector<std::string>& args) {
  TFindOptions options;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After the first "--" every argument goes to SetPhrase, including another "--".
    if (optionsEnded || !LooksLikeOption(arg)) {
      SetPhrase(options, arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else {
      // ApplyOption returns the index of the value when it used one, so the loop's ++i steps past
      // it.
      i = ApplyOption(args, i, options);
    }
  }
  // Checked after the loop because the two can come in either order.
  if (options.Phrase && options.PhraseFile) {
    throw EUsageError("give the phrase either as PHRASE or with --phrase-file, not both");
  }
  return options;
}

// --help among the options asks for help whatever else the line holds; after "--" it is text.
bool AsksForHelp(const std::vector<std::string>& args) {
  const auto end = std::find(args.begin(), args.end(), "--");
  return std::any_of(args.begin(), end, IsHelpOption);
}

} // namespace

TMainWindowRect ParseMainWindowRect(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  // The text after the last comma is the final part, so three commas give four parts. Empty parts
  // are kept: "1,,3,4" passes the count and is refused by ParseInt32.
  parts.push_back(text.substr(start));
  if (parts.size() != 4) {
    throw EUsageError("--main-window: '" + text +
                      "' is not LEFT,TOP,RIGHT,BOTTOM (four whole numbers)");
  }
  TMainWindowRect rect{ParseInt32(parts[0], text), ParseInt32(parts[1], text),
                       ParseInt32(parts[2], text), ParseInt32(parts[3], text)};
  for (const int32_t edge : {rect.Left, rect.Top, rect.Right, rect.Bottom}) {
    if (edge < -kMainWindowLimit || edge > kMainWindowLimit) {
      throw EUsageError("--main-window: '" + text + "' lies off every screen (each edge between -" +
                        std::to_string(kMainWindowLimit) + " and " +
                        std::to_string(kMainWindowLimit) + ")");
    }
  }
  // Equal edges pass, so a rectangle of no width or height is accepted.
  if (rect.Right < rect.Left || rect.Bottom < rect.Top) {
    throw EUsageError("--main-window: '" + text +
                      "' has its right edge left of its left edge or its bottom above its top");
  }
  return rect;
}

int32_t ParseLineWidth(const std::string& text) {
  int32_t width = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, width);
  // A value above 2147483647 is a range error here rather than a wrapped number.
  if (text.empty() || error != std::errc() || end != last || width < 0) {
    throw EUsageError("--line-width: '" + text +
                      "' is not a number of chars (0 prints whole lines)");
  }
  return width;
}

// RunDemo's parser also comes through here, with "find" put in front of its remaining arguments,
// so both commands share these options and errors.
TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) {
    throw EUsageError("no command given (the command is 'find')");
  }
  TCommandLine line;
  const std::string& command = args.front();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (IsHelpOption(command) || command == "help") {
    line.Action = TCommandLine::TAction::ShowHelp;
    return line;
  }
  if (command == "--version") {
    line.Action = TCommandLine::TAction::ShowVersion;
    return line;
  }
  if (command != "find") {
    throw EUsageError("unknown command '" + command + "' (the command is 'find')");
  }
  // Runs before the options are parsed, so "find --bogus --help" shows the help instead of raising
  // an error for the unknown option.
  if (AsksForHelp(rest)) {
    line.Action = TCommandLine::TAction::ShowHelp;
    return line;
  }
  line.Action = TCommandLine::TAction::Find;
  line.Find = ParseFindArguments(rest);
  return line;
}

} // namespace quillbox
