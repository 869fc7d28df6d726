// The search phrase that the host types into the memo, from the command line or a phrase file.
// Entry points: PhraseOf, ReadPhraseFile, WithoutFinalLineBreak. Covered by
// tests/host/PhraseFileTest.cpp.
#include "PhraseFile.h"

#include "HostError.h"

#include "toolkit/LineBreaks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace quillbox {

std::string_view WithoutFinalLineBreak(std::string_view bytes) {
  if (bytes.ends_with("\r\n")) {
    bytes.remove_suffix(2);
  } else if (bytes.ends_with('\n') || bytes.ends_with('\r')) {
    bytes.remove_suffix(1);
  }
  return bytes;
}

std::string ReadPhraseFile(const std::string& path) {
  const auto fail = [&path](int error) {
    return EHostError("cannot read the phrase file '" + path + "': " + std::strerror(error));
  };
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) {
    throw fail(errno);
  }
  std::string bytes;
  char buffer[65536];
  size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    bytes.append(buffer, count);
  }
  // A folder opens on POSIX systems and fails at its first read (EISDIR).
  if (std::ferror(file.get())) {
    throw fail(errno);
  }
  return WithCrLfBreaks(WithoutFinalLineBreak(bytes));
}

namespace {

void RefuseNulInPattern(const std::string& pattern, const std::string& path) {
  const size_t nul = pattern.find('\0');
  if (nul != std::string::npos) {
    throw EHostError("the phrase file '" + path + "' holds a NUL byte (at byte " +
                     std::to_string(nul + 1) +
                     " of the phrase): a regular expression ends at its first NUL, so the rest "
                     "of it would not be searched for");
  }
}

} // namespace

std::optional<std::string> PhraseOf(const TFindOptions& options) {
  if (options.PhraseFile) {
    std::string phrase = ReadPhraseFile(*options.PhraseFile);
    if (options.Regex) {
      RefuseNulInPattern(phrase, *options.PhraseFile);
    }
    return phrase;
  }
  if (options.Phrase) {
    return WithCrLfBreaks(*options.Phrase);
  }
  return std::nullopt;
}

} // namespace quillbox
