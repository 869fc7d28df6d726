// regex_bench: find-all throughput of TRegexEngine against PCRE2 (interpreter and JIT) and
// std::regex on the same bytes, one benchmark per engine and pattern, after a match-count check
// that prints (and writes as JSON) every engine's count. Entry point: main; run by bench/run.sh.
#include "FindAllEngines.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An empty path means the option was not given. ParseOptions insists on the patterns and the
// buffer; without countsPath no JSON is written.
struct TOptions {
  std::string patternsPath;
  std::string bufferPath;
  std::string countsPath;
  // 20 MiB, that is 20,971,520 bytes; like sliceBytes it is an upper limit, since the text is cut
  // back to a line end.
  size_t bufferBytes = 20u << 20;
  size_t sliceBytes = 2u << 20;
  bool caseInsensitive = false; // --case-insensitive: every engine folds case (the i modifier)
};

struct TPattern {
  std::string name;
  std::string text;
};

// One engine on one pattern: the finder, or why there is none, and the count it gives.
struct TCase {
  TFinderKind kind;
  // Points into the pattern list, as subject views the buffer; both must outlive the case.
  const TPattern* pattern;
  std::string_view subject;
  // Null after a failure, which is how the printing and registering code recognises a case that
  // cannot run.
  std::unique_ptr<TFindAll> finder;
  std::string error;
  size_t count = 0;
};

// Matches "NAME=VALUE" and leaves value untouched otherwise. The test for '=' keeps "--buffer"
// from taking "--buffer-mib=5", where the char after the name is '-'. Equal prefixes mean that arg
// has at least length chars, so arg[length] is at worst its closing NUL.
bool TakeOption(const char* arg, const char* name, std::string& value) {
  const size_t length = std::strlen(name);
  if (std::strncmp(arg, name, length) != 0 || arg[length] != '=')
    return false;
  value = arg + length + 1;
  return true;
}

// Takes this program's own options out of argv, leaving Google Benchmark's.
TOptions ParseOptions(int& argc, char** argv) {
  TOptions options;
  std::string mib;
  // Slot 0, the program name, stays. Unclaimed arguments are moved down over the claimed ones;
  // kept never passes i, so no argument is overwritten before it is read.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (TakeOption(argv[i], "--patterns", options.patternsPath) ||
        TakeOption(argv[i], "--buffer", options.bufferPath) ||
        TakeOption(argv[i], "--counts-out", options.countsPath))
      continue;
    if (TakeOption(argv[i], "--buffer-mib", mib)) {
      // "5" gives 5 << 20 = 5,242,880 bytes. A value without digits makes stoul throw, which main
      // reports.
      options.bufferBytes = std::stoul(mib) << 20;
      continue;
    }
    if (TakeOption(argv[i], "--std-regex-mib", mib)) {
      options.sliceBytes = std::stoul(mib) << 20;
      continue;
    }
    if (std::strcmp(argv[i], "--case-insensitive") == 0) {
      options.caseInsensitive = true;
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  if (options.patternsPath.empty() || options.bufferPath.empty())
    throw std::runtime_error("usage: regex_bench --patterns=FILE --buffer=FILE [--buffer-mib=20] "
                             "[--std-regex-mib=2] [--case-insensitive] [--counts-out=FILE] "
                             "[benchmark options]");
  return options;
}

// Reads one pattern per line as name, TAB, pattern text. Empty lines and lines starting with '#'
// are skipped, so a name cannot begin with '#'.
std::vector<TPattern> ReadPatterns(const std::string& path) {
  std::ifstream in(path);
  if (!in)
    throw std::runtime_error("cannot open " + path);
  std::vector<TPattern> patterns;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    // Only the first TAB separates; later ones belong to the pattern.
    const size_t tab = line.find('\t');
    if (tab == std::string::npos)
      throw std::runtime_error("no TAB in pattern line: " + line);
    patterns.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return patterns;
}

// The first bytes of the file up to the limit, cut after the last line feed within it.
std::string ReadBufferPrefix(const std::string& path, size_t limit) {
  // Binary mode keeps the bytes as they are in the file, with no line-end translation.
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot open " + path);
  std::string buffer(limit, '\0');
  in.read(buffer.data(), static_cast<std::streamsize>(limit));
  buffer.resize(static_cast<size_t>(in.gcount()));
  // A full buffer may stop in the middle of a line, so the partial line is dropped: with limit 8,
  // "ab\ncdefgh" is read as "ab\ncdefg" and cut to "ab\n". Without any line feed, rfind gives
  // npos, npos + 1 wraps to 0 and the buffer becomes empty. A shorter file is kept whole, even
  // without a final line feed.
  if (buffer.size() == limit)
    buffer.resize(buffer.rfind('\n') + 1);
  // The engine's subject ends at the first NUL, so a NUL would make the engines see different
  // subjects.
  if (buffer.find('\0') != std::string::npos)
    throw std::runtime_error(path + " holds a NUL byte");
  return buffer;
}

// Returns a view into text, which must outlive it. With limit 5, "ab\ncdef" is searched backwards
// from index 4, the line feed is found at 2 and the view is "ab\n".
std::string_view LineAlignedPrefix(const std::string& text, size_t limit) {
  if (text.size() <= limit)
    return text;
  return std::string_view(text).substr(0, text.rfind('\n', limit - 1) + 1);
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Counts once as well as compiling, so an engine that fails only while matching is also caught. A
// failure stays within its case and the other cases still run.
void BuildFinder(TCase& one, bool caseInsensitive) {
  try {
    one.finder = MakeFinder(one.kind, one.pattern->text, one.subject, caseInsensitive);
    one.count = one.finder->CountMatches();
  } catch (const std::exception& e) {
    // The finder may already exist if CountMatches threw, and a non-null finder would mark the
    // case as usable.
    one.finder.reset();
    one.error = e.what();
  }
}

std::string CountText(const TCase& one) {
  return one.finder ? std::to_string(one.count) : "error: " + one.error;
}

// Prints, per pattern, each engine's count on the full buffer and, for std::regex, the count of
// it and of TRegexEngine on the slice; "yes" when every engine that ran agrees.
void PrintCounts(const std::vector<TPattern>& patterns, const std::vector<TCase>& fullCases,
                 const std::vector<TCase>& sliceCases, std::ostream& out) {
  out << "match counts (full buffer: engine, pcre2, pcre2-jit, engine without prefilters; "
         "slice: engine, std-regex)\n";
  // fullCases holds one block per pattern in the order Run pushed them, so engine k of pattern p
  // is at p * perPattern + k; with four kinds, pattern 2 starts at 8.
  const size_t perPattern = fullCases.size() / patterns.size();
  for (size_t p = 0; p < patterns.size(); ++p) {
    bool agree = true;
    std::ostringstream row;
    row << "  " << patterns[p].name << ":";
    for (size_t k = 0; k < perPattern; ++k) {
      const TCase& one = fullCases[p * perPattern + k];
      row << " " << CountText(one);
      // Each count is compared with the first in its block. A case without a finder also turns the
      // row to DIFFER.
      agree = agree && one.finder && one.count == fullCases[p * perPattern].count;
    }
    // The slice list holds two cases per pattern, TRegexEngine and then std::regex. They are
    // compared only with each other, as the full buffer can hold more matches.
    const TCase& engineSlice = sliceCases[2 * p];
    const TCase& stdSlice = sliceCases[2 * p + 1];
    row << " | " << CountText(engineSlice) << " " << CountText(stdSlice);
    agree = agree && engineSlice.finder && stdSlice.finder && engineSlice.count == stdSlice.count;
    out << row.str() << (agree ? "  agree" : "  DIFFER") << "\n";
  }
}

void WriteCountsJson(const std::string& path, const TOptions& options, size_t bufferSize,
                     size_t sliceSize, const std::vector<TCase>& fullCases,
                     const std::vector<TCase>& sliceCases) {
  std::ofstream out(path);
  if (!out)
    throw std::runtime_error("cannot write " + path);
  out << "{\"buffer_bytes\": " << bufferSize << ", \"slice_bytes\": " << sliceSize
      << ", \"buffer_file\": " << JsonString(options.bufferPath) << ", \"cases\": [\n";
  // Shared by both loops below, so the comma goes before each case but the very first, also across
  // the change from full to slice.
  bool first = true;
  auto writeCase = [&](const TCase& one, const char* subject) {
    out << (first ? "" : ",\n") << "  {\"pattern\": " << JsonString(one.pattern->name)
        << ", \"engine\": " << JsonString(FinderName(one.kind)) << ", \"subject\": \"" << subject
        << "\", \"count\": " << one.count << ", \"error\": " << JsonString(one.error) << "}";
    first = false;
  };
  for (const TCase& one : fullCases)
    writeCase(one, "full");
  for (const TCase& one : sliceCases)
    writeCase(one, "slice");
  out << "\n]}\n";
}

// Registers the finder that BuildFinder already ran once, so compiling and the first search stay
// outside the timing. The lambda runs later, in RunSpecifiedBenchmarks, and holds a bare pointer:
// the case must keep its finder until then.
void RegisterFindAll(TCase& one) {
  if (!one.finder)
    return;
  const std::string name = "find-all/" + FinderName(one.kind) + "/" + one.pattern->name;
  TFindAll* finder = one.finder.get();
  const size_t bytes = one.subject.size();
  benchmark::RegisterBenchmark(name.c_str(), [finder, bytes](benchmark::State& state) {
    size_t count = 0;
    for (auto _ : state) {
      count = finder->CountMatches();
      // Makes the count an observed result, so the compiler cannot drop the work.
      benchmark::DoNotOptimize(count);
    }
    // The total over all iterations, from which the library derives bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["matches"] = static_cast<double>(count);
  })->Unit(benchmark::kMillisecond);
}

// ParseOptions must come first: the library would report this program's own options as
// unrecognised. What neither side knows ends the run with code 2.
int Run(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 2;
  const std::vector<TPattern> patterns = ReadPatterns(options.patternsPath);
  // Patterns and buffer are declared before the case lists, so they are destroyed after the cases
  // that point into them.
  const std::string buffer = ReadBufferPrefix(options.bufferPath, options.bufferBytes);
  const std::string_view slice = LineAlignedPrefix(buffer, options.sliceBytes);

  const TFinderKind fullKinds[] = {TFinderKind::Engine, TFinderKind::Pcre2Interpreter,
                                   TFinderKind::Pcre2Jit, TFinderKind::EnginePlain};
  std::vector<TCase> fullCases;
  std::vector<TCase> sliceCases;
  for (const TPattern& pattern : patterns) {
    // PrintCounts finds cases by position, so it relies on this push order: a block of fullKinds
    // per pattern, and engine before std::regex in the slice list.
    for (TFinderKind kind : fullKinds)
      fullCases.push_back({kind, &pattern, buffer, nullptr, "", 0});
    sliceCases.push_back({TFinderKind::Engine, &pattern, slice, nullptr, "", 0});
    sliceCases.push_back({TFinderKind::StdRegex, &pattern, slice, nullptr, "", 0});
  }
  for (TCase& one : fullCases)
    BuildFinder(one, options.caseInsensitive);
  for (TCase& one : sliceCases)
    BuildFinder(one, options.caseInsensitive);

  std::cout << "buffer: " << buffer.size() << " bytes; std-regex slice: " << slice.size()
            << " bytes\n";
  PrintCounts(patterns, fullCases, sliceCases, std::cout);
  if (!options.countsPath.empty())
    WriteCountsJson(options.countsPath, options, buffer.size(), slice.size(), fullCases,
                    sliceCases);

  for (TCase& one : fullCases)
    RegisterFindAll(one);
  // TRegexEngine's slice cases serve only the count comparison and are not timed.
  for (TCase& one : sliceCases)
    if (one.kind == TFinderKind::StdRegex)
      RegisterFindAll(one);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

} // namespace

// Exits with 1 when an exception ends the run, such as a missing option or an unreadable file;
// otherwise with the code from Run.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "regex_bench: " << e.what() << "\n";
    return 1;
  }
}
