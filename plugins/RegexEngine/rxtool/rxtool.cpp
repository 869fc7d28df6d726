// rxtool: the engine's command-line tool for trying patterns, listing compiled programs and
// driving the engine from other programs through a line protocol (--batch).
// Entry point: main. Covered by tests/plugins/RegexEngine/rxtool/rxtool_batch_test.sh.
#include "FileFindVersion.h"
#include "RegexEngine.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Run returns the first two, and no match comes only from search mode, as the other modes end with
// 0. The failure code is returned by main alone, after it has reported an exception.
constexpr int kExitMatched = 0;
constexpr int kExitNoMatch = 1;
constexpr int kExitFailure = 2;
// Bounds one case, not the whole batch: at this many matches the case closes with END and this
// count.
constexpr int kBatchMatchLimit = 100000;
// Errors of the tool itself in a batch answer, as opposed to the engine's own codes.
constexpr int kBatchToolErrorCode = -1;

// Kept apart from kDetails because a usage error prints this part alone, while --help prints both.
const char* const kSynopsis =
    "usage:\n"
    "  rxtool [--flags LETTERS] PATTERN [FILE]   print every match in FILE (or standard input)\n"
    "  rxtool --dump [--flags LETTERS] PATTERN   print the compiled program and its search hints\n"
    "  rxtool --plan [--flags LETTERS] PATTERN   print how a search finds its start positions\n"
    "  rxtool --batch                            answer FLAGS<TAB>PATTERN<TAB>SUBJECT lines\n"
    "  rxtool --help                             print the full help\n"
    "  rxtool --version                          print the version of File Find\n";

const char* const kDetails =
    "\n"
    "LETTERS are modifier letters (i r s g m x); after a '-' they switch modifiers off,\n"
    "as in --flags i-g. Defaults: r, s and g on. '--' ends the options.\n"
    "Exit codes: 0 a match was found (or the command succeeded), 1 no match, 2 failure.\n"
    "\n"
    "Batch mode: in PATTERN and SUBJECT, \\\\ is a backslash, \\t TAB, \\n LF, \\r CR and\n"
    "\\xHH the byte HH; every other byte stands for itself. Each case is answered by one line\n"
    "M<TAB>k<TAB>s0<TAB>l0<TAB>s1<TAB>l1... per match, then END<TAB>count, or by\n"
    "ERR<TAB>Code<TAB>PatternOffset<TAB>message when the engine raises an error.\n";

// Bad command lines: reported with the usage text and exit code 2.
class EUsage : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class TMode { Search, Dump, Plan, Batch, Help, Version };

struct TOptions {
  TMode mode = TMode::Search;
  // Holds a value as soon as --flags is given, even with an empty argument; batch mode refuses it
  // on that ground. When the option is repeated, the last one counts.
  std::optional<std::string> flags;
  std::vector<std::string> positional;
};

// Sorts the arguments without judging how many there are, since that depends on the mode, which
// may come after them; CheckArguments does it afterwards. Options and positional arguments may be
// mixed in any order.
TOptions ParseCommandLine(int argc, char** argv) {
  TOptions options;
  bool modeGiven = false;
  // A flag of its own records that a mode was given, so a second mode option is refused even when
  // it repeats the first, as in "--dump --dump".
  auto setMode = [&](TMode mode, const std::string& name) {
    if (modeGiven)
      throw EUsage("only one of --dump, --plan, --batch, --help and --version may be given (got " +
                   name + ")");
    options.mode = mode;
    modeGiven = true;
  };
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Two dashes at the very start make an option, so a pattern such as "-x" is positional as it
    // stands, while one that begins with "--" needs the "--" argument before it.
    if (optionsEnded || arg.rfind("--", 0) != 0) {
      options.positional.push_back(arg);
    } else if (arg == "--") {
      // The marker itself is dropped, but a second one is positional: "-- --" searches for the
      // pattern "--".
      optionsEnded = true;
    } else if (arg == "--dump") {
      setMode(TMode::Dump, arg);
    } else if (arg == "--plan") {
      setMode(TMode::Plan, arg);
    } else if (arg == "--batch") {
      setMode(TMode::Batch, arg);
    } else if (arg == "--help") {
      setMode(TMode::Help, arg);
    } else if (arg == "--version") {
      setMode(TMode::Version, arg);
    } else if (arg == "--flags") {
      if (i + 1 >= argc)
        throw EUsage("--flags needs the modifier letters as its argument");
      // Takes the next argument whatever it looks like, so letters may begin with '-', as in
      // "--flags -i". Moving i here keeps the loop from reading the letters again as a pattern.
      options.flags = argv[++i];
    } else {
      throw EUsage("unknown option " + arg);
    }
  }
  return options;
}

// Has to run before Run: the mode functions index positional[0] without a test of their own and
// rely on the counts checked here. Help and version ignore positional arguments.
void CheckArguments(const TOptions& options) {
  const size_t count = options.positional.size();
  switch (options.mode) {
  case TMode::Search:
    if (count < 1 || count > 2)
      throw EUsage("expected PATTERN and an optional FILE");
    break;
  case TMode::Dump:
    if (count != 1)
      throw EUsage("--dump expects exactly one PATTERN");
    break;
  case TMode::Plan:
    if (count != 1)
      throw EUsage("--plan expects exactly one PATTERN");
    break;
  case TMode::Batch:
    if (count != 0 || options.flags)
      throw EUsage("--batch takes no further arguments; each case carries its own flags");
    break;
  case TMode::Help:
  case TMode::Version:
    break;
  }
}

// Applies the modifier letters to the object's flags; false when a letter is not a modifier.
bool ApplyFlagLetters(TRegexEngine& engine, const std::string& letters) {
  // The present flags go in as the starting value and are written back only when all letters
  // parsed, so a bad letter leaves the engine's flags as they were.
  uint32_t flags = engine.ModifierFlags();
  if (!TRegexEngine::ParseModifierLetters(letters, flags))
    return false;
  engine.SetModifierFlags(flags);
  return true;
}

void ApplyCommandLineFlags(TRegexEngine& engine, const TOptions& options) {
  if (options.flags && !ApplyFlagLetters(engine, *options.flags))
    throw EUsage("--flags: \"" + *options.flags + "\" holds a char that is no modifier letter");
}

// A char shown readably: printable ASCII as itself, everything else as an escape.
std::string ShowChar(unsigned char c) {
  // The backslash and the quote are printable, so they must be caught before the range test below;
  // unescaped, they could not be told from the escapes and the closing quote of QuoteText.
  switch (c) {
  case '\t':
    return "\\t";
  case '\n':
    return "\\n";
  case '\r':
    return "\\r";
  case '\\':
    return "\\\\";
  case '"':
    return "\\\"";
  default:
    break;
  }
  if (c >= 32 && c < 127)
    return std::string(1, static_cast<char>(c));
  // The longest result is four chars and the NUL, as for byte 27, which becomes \x1B.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
  return buffer;
}

// Works byte by byte, so a char of several bytes shows as several escapes: a UTF-8 "é" is printed
// as \xC3\xA9.
std::string QuoteText(const std::string& text) {
  std::string quoted = "\"";
  for (unsigned char c : text)
    quoted += ShowChar(c);
  return quoted + "\"";
}

// --- Search mode ---

std::string ReadSubject(const TOptions& options) {
  if (options.positional.size() < 2) {
    // Makes large input faster to read. The call belongs before any use of the standard streams,
    // which holds because RunSearch prints nothing until the subject is read.
    std::ios::sync_with_stdio(false);
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  const std::string& path = options.positional[1];
  // Binary mode keeps line ends as they are in the file, so the printed positions count its real
  // bytes.
  std::ifstream file(path, std::ios::binary);
  if (!file)
    throw std::runtime_error("cannot open file " + path);
  std::ostringstream contents;
  // An empty file sets the fail state of contents, not of file; that state is not tested, so the
  // result is an empty subject and no error.
  contents << file.rdbuf();
  if (file.bad())
    throw std::runtime_error("cannot read file " + path);
  return contents.str();
}

// The engine keeps a NUL-terminated copy of the subject, so a NUL byte ends it.
void WarnAboutInnerNul(const std::string& subject) {
  // The note counts from 1: in "ab", NUL, "c" the find gives 2 and the note says 3.
  const size_t nul = subject.find('\0');
  if (nul != std::string::npos)
    std::cerr << "rxtool: note: the subject holds a NUL byte at position " << nul + 1
              << "; only the text before it is searched\n";
}

void PrintMatch(const TRegexEngine& engine, int number) {
  std::cout << "match " << number << " at " << engine.MatchStart(0) << " length "
            << engine.MatchText(0).size() << ": " << QuoteText(engine.MatchText(0)) << '\n';
  // A negative start marks a group that is not set in this match. It is left out, so the printed
  // group numbers may have gaps.
  for (int group = 1; group < 15; ++group) {
    if (engine.MatchStart(group) < 0)
      continue;
    std::cout << "  group " << group << " at " << engine.MatchStart(group) << " length "
              << engine.MatchText(group).size() << ": " << QuoteText(engine.MatchText(group))
              << '\n';
  }
}

int RunSearch(const TOptions& options) {
  TRegexEngine engine;
  // Flags are applied before the subject is read, so bad letters are reported without waiting for
  // standard input.
  ApplyCommandLineFlags(engine, options);
  engine.SetExpression(options.positional[0]);
  const std::string subject = ReadSubject(options);
  WarnAboutInnerNul(subject);
  engine.SetInputString(subject);
  int count = 0;
  for (bool found = engine.Exec(); found; found = engine.ExecNext())
    PrintMatch(engine, ++count);
  return count > 0 ? kExitMatched : kExitNoMatch;
}

// --- Dump mode ---

// The members of a char set as ranges, such as «\x00 \n \r 0-9 a-z».
std::string DescribeFirstCharSet(const TRegexEngine& engine) {
  std::string text;
  int count = 0;
  // The header has no step because the body moves c, by one past an absent char or past a whole
  // run. An int is needed to reach 256, where an unsigned char would wrap to 0.
  for (int c = 0; c < 256;) {
    if (!engine.FirstCharSetHas(static_cast<unsigned char>(c))) {
      ++c;
      continue;
    }
    int last = c;
    while (last + 1 < 256 && engine.FirstCharSetHas(static_cast<unsigned char>(last + 1)))
      ++last;
    if (!text.empty())
      text += ' ';
    text += ShowChar(static_cast<unsigned char>(c));
    // A run of two is written as two chars and a longer one with a dash: for the digits with a and
    // b, the text is "0-9 a b" and the count 12.
    if (last > c)
      text += (last == c + 1 ? " " : "-") + ShowChar(static_cast<unsigned char>(last));
    count += last - c + 1;
    // The char after the run is absent or 256, as the inner loop stopped there.
    c = last + 1;
  }
  return std::to_string(count) + " chars" + (count > 0 ? ": " + text : "");
}

int RunDump(const TOptions& options) {
  TRegexEngine engine;
  ApplyCommandLineFlags(engine, options);
  engine.SetExpression(options.positional[0]);
  // The program is compiled on demand by the first search; only a compile error matters here.
  engine.SetInputString("");
  try {
    engine.Exec();
  } catch (const ERegexEngine&) {
    // An empty program means that compiling failed, and the error goes on to main. Otherwise it
    // came from matching the empty subject, and the program can still be printed.
    if (engine.CompiledProgram().empty())
      throw;
  }
  std::cout << DumpRegexProgram(engine.CompiledProgram());
  const char hint = engine.FirstCharHint();
  std::cout << "firstCharHint: "
            << (hint == 0 ? std::string("none")
                          : "'" + ShowChar(static_cast<unsigned char>(hint)) + "'")
            << '\n';
  std::cout << "anchoredAtStart: " << (engine.AnchoredAtStart() ? "true" : "false") << '\n';
  const std::string mustContain = engine.MustContain();
  std::cout << "mustContain: " << (mustContain.empty() ? "none" : QuoteText(mustContain)) << '\n';
  std::cout << "firstCharSet: " << DescribeFirstCharSet(engine) << '\n';
  return kExitMatched;
}

// --- Plan mode ---

int RunPlan(const TOptions& options) {
  TRegexEngine engine;
  ApplyCommandLineFlags(engine, options);
  engine.SetExpression(options.positional[0]);
  // Asks for the plan with no subject set and no search run, unlike RunDump.
  std::cout << regex_plan::DescribePlan(engine.SearchPlan());
  return kExitMatched;
}

// --- Batch mode ---

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  // Lies outside 0 to 15, so DecodeBatchField can test both digits before it combines them.
  return -1;
}

// The char that \\, \t, \n or \r stands for; none for any other letter.
std::optional<char> SingleCharEscape(char letter) {
  switch (letter) {
  case '\\':
    return '\\';
  case 't':
    return '\t';
  case 'n':
    return '\n';
  case 'r':
    return '\r';
  default:
    return std::nullopt;
  }
}

// Decodes the protocol's escapes; a backslash that starts none of them stands for itself.
std::string DecodeBatchField(const std::string& field) {
  std::string decoded;
  for (size_t i = 0; i < field.size(); ++i) {
    // A backslash at the very end has no letter after it and is kept as a plain char.
    const bool escape = field[i] == '\\' && i + 1 < field.size();
    const std::optional<char> single = escape ? SingleCharEscape(field[i + 1]) : std::nullopt;
    if (single) {
      decoded += *single;
      // Skips the letter; the loop's own step skips the backslash. As both chars of a double
      // backslash are used up here, \\x41 decodes to the four chars \x41 and not to "A".
      i += 1;
    } else if (escape && field[i + 1] == 'x' && i + 3 < field.size() &&
               HexValue(field[i + 2]) >= 0 && HexValue(field[i + 3]) >= 0) {
      // For \x41 this is 4 * 16 + 1 = 65, the letter A.
      decoded += static_cast<char>(HexValue(field[i + 2]) * 16 + HexValue(field[i + 3]));
      i += 3;
    } else {
      // Only the backslash is added here, and the next round takes the char after it. So \d
      // reaches the engine unchanged, and so does an incomplete \x4.
      decoded += field[i];
    }
  }
  return decoded;
}

// The pattern and the subject are held decoded, the flags as they came.
struct TBatchCase {
  std::string flags;
  std::string pattern;
  std::string subject;
};

// FLAGS<TAB>PATTERN<TAB>SUBJECT; tabs after the second one belong to the subject.
std::optional<TBatchCase> SplitBatchLine(const std::string& line) {
  // The line is split before it is decoded, so a TAB written as \t in the pattern cannot be taken
  // for a separator. Fields may be empty: a line of just two tabs is a valid case.
  const size_t firstTab = line.find('\t');
  if (firstTab == std::string::npos)
    return std::nullopt;
  const size_t secondTab = line.find('\t', firstTab + 1);
  if (secondTab == std::string::npos)
    return std::nullopt;
  return TBatchCase{line.substr(0, firstTab),
                    DecodeBatchField(line.substr(firstTab + 1, secondTab - firstTab - 1)),
                    DecodeBatchField(line.substr(secondTab + 1))};
}

// Errors go to standard output, in sequence with the other answers, so a driving program reads
// them where it expects the case's answer.
void PrintBatchError(int code, int offset, const std::string& message) {
  std::cout << "ERR\t" << code << '\t' << offset << '\t' << message << '\n';
}

// M<TAB>k<TAB>s0<TAB>l0...: up to the highest-numbered group set in this match.
void PrintBatchMatch(const TRegexEngine& engine, int number) {
  // Starting at 0 makes the whole match appear even when no group is set. Unset groups below the
  // highest keep their pair, with a negative start, so a pair's place gives its group: with only
  // group 2 set, three pairs follow k.
  int highest = 0;
  for (int group = 1; group < 15; ++group)
    if (engine.MatchStart(group) >= 0)
      highest = group;
  std::cout << "M\t" << number;
  for (int group = 0; group <= highest; ++group)
    std::cout << '\t' << engine.MatchStart(group) << '\t' << engine.MatchText(group).size();
  std::cout << '\n';
}

void AnswerBatchCase(const TBatchCase& batchCase) {
  // A new engine for each case, so no flags or pattern carry over from the one before.
  TRegexEngine engine;
  engine.SetExpression(batchCase.pattern);
  if (!ApplyFlagLetters(engine, batchCase.flags)) {
    PrintBatchError(kBatchToolErrorCode, 0,
                    "rxtool: FLAGS holds a char that is no modifier letter");
    return;
  }
  engine.SetInputString(batchCase.subject);
  int count = 0;
  try {
    // The step tests the limit before it calls ExecNext, so no further search is run once the last
    // allowed match is printed.
    for (bool found = engine.Exec(); found && count < kBatchMatchLimit;
         found = count < kBatchMatchLimit && engine.ExecNext())
      PrintBatchMatch(engine, ++count);
  } catch (const ERegexEngine& error) {
    // Matches already printed stay, so a reader must expect ERR after M lines too, in place of
    // END.
    PrintBatchError(error.Code, error.PatternOffset, error.what());
    return;
  }
  std::cout << "END\t" << count << '\n';
}

int RunBatch() {
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::optional<TBatchCase> batchCase = SplitBatchLine(line);
    if (batchCase)
      AnswerBatchCase(*batchCase);
    else
      PrintBatchError(kBatchToolErrorCode, 0, "rxtool: a case is FLAGS<TAB>PATTERN<TAB>SUBJECT");
    // Sends the answer out before the next read, as a driving program may wait for it before it
    // writes another case.
    std::cout.flush();
  }
  // The exit code says nothing about the cases: ones without a match or with an error also end in
  // 0.
  return kExitMatched;
}

int Run(const TOptions& options) {
  // Lists each mode without a default, so a compiler can warn when a new mode is not handled.
  switch (options.mode) {
  case TMode::Help:
    std::cout << kSynopsis << kDetails;
    return kExitMatched;
  case TMode::Version:
    // The version is joined to the text by the compiler, so the macro has to be a string literal.
    std::cout << "rxtool (File Find) " FILEFIND_VERSION "\n";
    return kExitMatched;
  case TMode::Dump:
    return RunDump(options);
  case TMode::Plan:
    return RunPlan(options);
  case TMode::Batch:
    return RunBatch();
  case TMode::Search:
    break;
  }
  return RunSearch(options);
}

} // namespace

int main(int argc, char** argv) {
  // EUsage is a std::exception too, so its handler must stand before the general one, or the usage
  // text would not be printed.
  try {
    const TOptions options = ParseCommandLine(argc, argv);
    CheckArguments(options);
    return Run(options);
  } catch (const EUsage& error) {
    std::cerr << "rxtool: " << error.what() << "\n" << kSynopsis;
  } catch (const ERegexEngine& error) {
    std::cerr << error.what() << '\n';
  } catch (const std::exception& error) {
    std::cerr << "rxtool: " << error.what() << '\n';
  }
  // Reached only through a handler; matches printed before the exception remain in the output.
  return kExitFailure;
}
