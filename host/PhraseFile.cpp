// The search phrase read from a file, with its line breaks made CR LF as the phrase memo holds
// typed lines. Entry points: ReadPhraseFile, MemoTextFromBytes. Covered by
// tests/host/PhraseFileTest.cpp.
#include "PhraseFile.h"

#include "HostError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace quillbox {

std::string MemoTextFromBytes(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      text += "\r\n";
      // The LF of a CR LF pair belongs to the break that its CR began.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        ++i;
      }
    } else {
      text += c;
    }
  }
  return text;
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
  return MemoTextFromBytes(bytes);
}

} // namespace quillbox
