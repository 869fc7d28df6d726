// The four find-all loops of FindAllEngines.h: TRegexEngine's Exec/ExecNext, pcre2_match with and
// without JIT, and std::cregex_iterator. Entry point: MakeFinder. Exercised by regex_bench's
// match-count check (no unit test).
#include "FindAllEngines.h"

#include "RegexEngine.h"

// pcre2.h requires this macro before its include: it maps names such as pcre2_match to the 8-bit
// library, so lengths and offsets below count bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <regex>
#include <stdexcept>

namespace {

// Hands the engine its own string made from the subject, where the other two finders keep only a
// view of it.
class TEngineFindAll : public TFindAll {
public:
  TEngineFindAll(const std::string& pattern, std::string_view subject, bool caseInsensitive,
                 bool extraPrefilters) {
    engine.SetExtraPrefilters(extraPrefilters);
    engine.SetModifierFlag(miI, caseInsensitive);
    engine.SetExpression(pattern);
    engine.SetInputString(std::string(subject));
    // Compiles now, so that a rejected pattern fails here and not inside a timed loop.
    engine.Exec();
  }

  // Exec starts the search afresh and ExecNext goes on from the last match, so the first hit has
  // to be counted before ExecNext is asked for another.
  size_t CountMatches() override {
    size_t count = 0;
    if (engine.Exec()) {
      do
        ++count;
      while (engine.ExecNext());
    }
    return count;
  }

private:
  TRegexEngine engine;
};

// The buffer size is passed in code units, which equals sizeof here because a unit is one byte.
// PCRE2 ends the text with a NUL even when it must cut it.
std::string Pcre2ErrorText(int code) {
  PCRE2_UCHAR text[256];
  pcre2_get_error_message(code, text, sizeof text);
  return reinterpret_cast<const char*>(text);
}

// Holds the PCRE2 objects for one pattern and subject. Match data, context and JIT stack are
// reused by each CountMatches call, so one finder must not count on two threads at once.
class TPcre2FindAll : public TFindAll {
public:
  TPcre2FindAll(const std::string& pattern, std::string_view subject, bool caseInsensitive,
                bool useJit)
      : subject(subject), useJit(useJit) {
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // The pattern goes in with its length, not as a C string, and an inline "(?m)" is left for
    // PCRE2 itself to interpret.
    code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                         caseInsensitive ? PCRE2_CASELESS : 0, &errorCode, &errorOffset, nullptr);
    if (!code)
      throw std::runtime_error("PCRE2 rejects " + pattern + ": " + Pcre2ErrorText(errorCode));
    if (useJit)
      CompileJit(pattern);
    // Sized from the compiled pattern, so the offset vector has room for its groups and a
    // successful match returns a positive code, not 0.
    matchData = pcre2_match_data_create_from_pattern(code, nullptr);
  }

  ~TPcre2FindAll() override {
    // Without JIT the context and the stack are still null, which PCRE2's free functions accept.
    pcre2_match_data_free(matchData);
    pcre2_match_context_free(matchContext);
    pcre2_jit_stack_free(jitStack);
    pcre2_code_free(code);
  }

  size_t CountMatches() override {
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    // PCRE2_NO_JIT keeps the interpreter run on the interpreter.
    const uint32_t options = useJit ? 0 : PCRE2_NO_JIT;
    size_t count = 0;
    PCRE2_SIZE offset = 0;
    // The bound is inclusive so that an empty match at the very end counts: "x*" on "ab" matches
    // at 0, 1 and 2, giving 3, and offset 3 then ends the loop.
    while (offset <= subject.size()) {
      // The whole subject is passed with a start offset, not a shortened subject, so that
      // lookbehinds, \b and ^ still see the text before the offset.
      int rc = pcre2_match(code, text, subject.size(), offset, options, matchData, matchContext);
      if (rc == PCRE2_ERROR_NOMATCH)
        break;
      if (rc < 0)
        throw std::runtime_error("pcre2_match failed: " + Pcre2ErrorText(rc));
      ++count;
      const PCRE2_SIZE* match = pcre2_get_ovector_pointer(matchData);
      // A match over [2, 5) continues at 5. An empty match at 5 continues at 6, because a search
      // from 5 would find it again without end.
      offset = match[1] == match[0] ? match[1] + 1 : match[1];
    }
    return count;
  }

private:
  void CompileJit(const std::string& pattern) {
    int rc = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    if (rc != 0)
      throw std::runtime_error("PCRE2 JIT rejects " + pattern + ": " + Pcre2ErrorText(rc));
    // A larger JIT stack than the 32 KB default, so that no pattern of the set runs out of it.
    jitStack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
    matchContext = pcre2_match_context_create(nullptr);
    // With a null callback, PCRE2 takes the last argument as the stack itself. The stack must
    // therefore live as long as the context is used for matching.
    pcre2_jit_stack_assign(matchContext, nullptr, jitStack);
  }

  std::string_view subject;
  bool useJit;
  pcre2_code* code = nullptr;
  pcre2_match_data* matchData = nullptr;
  pcre2_match_context* matchContext = nullptr;
  pcre2_jit_stack* jitStack = nullptr;
};

class TStdRegexFindAll : public TFindAll {
public:
  TStdRegexFindAll(const std::string& pattern, std::string_view subject, bool caseInsensitive)
      : subject(subject) {
    // ECMAScript has no inline modifiers: a leading "(?m)" becomes the multiline option.
    const std::string multiLinePrefix = "(?m)";
    auto flags =
        caseInsensitive ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript;
    std::string body = pattern;
    // Only this exact prefix is translated: "(?m)^a" becomes "^a" with the multiline flag. Other
    // inline modifiers reach std::regex unchanged.
    if (body.starts_with(multiLinePrefix)) {
      body.erase(0, multiLinePrefix.size());
      flags |= std::regex::multiline;
    }
    expression.assign(body, flags);
  }

  size_t CountMatches() override {
    // The iterators point into the viewed subject. The iterator steps past empty matches itself,
    // so no offset is kept here.
    std::cregex_iterator it(subject.data(), subject.data() + subject.size(), expression);
    return static_cast<size_t>(std::distance(it, std::cregex_iterator()));
  }

private:
  std::string_view subject;
  std::regex expression;
};

} // namespace

// These names become part of the benchmark names and of the JSON counts, so a change here changes
// both outputs.
std::string FinderName(TFinderKind kind) {
  switch (kind) {
  case TFinderKind::Engine:
    return "engine";
  case TFinderKind::Pcre2Interpreter:
    return "pcre2";
  case TFinderKind::Pcre2Jit:
    return "pcre2-jit";
  case TFinderKind::StdRegex:
    return "std-regex";
  case TFinderKind::EnginePlain:
    return "engine-no-prefilters";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new kind is left out.
  throw std::logic_error("unknown finder kind");
}

std::unique_ptr<TFindAll> MakeFinder(TFinderKind kind, const std::string& pattern,
                                     std::string_view subject, bool caseInsensitive) {
  switch (kind) {
  case TFinderKind::Engine:
    return std::make_unique<TEngineFindAll>(pattern, subject, caseInsensitive, true);
  case TFinderKind::Pcre2Interpreter:
    return std::make_unique<TPcre2FindAll>(pattern, subject, caseInsensitive, false);
  case TFinderKind::Pcre2Jit:
    return std::make_unique<TPcre2FindAll>(pattern, subject, caseInsensitive, true);
  case TFinderKind::StdRegex:
    return std::make_unique<TStdRegexFindAll>(pattern, subject, caseInsensitive);
  case TFinderKind::EnginePlain:
    return std::make_unique<TEngineFindAll>(pattern, subject, caseInsensitive, false);
  }
  throw std::logic_error("unknown finder kind");
}
