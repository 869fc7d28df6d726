// The search phrase read from a file, without the line break that ends a file saved by an editor,
// its other line breaks made CR LF as the phrase memo holds typed lines. Entry points:
// ReadPhraseFile, WithoutFinalLineBreak. Covered by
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

} // namespace quillbox
