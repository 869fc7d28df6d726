// How the results list names a hit's file: the file's name first, then the folder that holds it,
// so that a narrow column still shows which file it is. Entry point: FileColumnText. Covered by
// tests/host/ResultTextsTest.cpp.
#include "ResultFileText.h"

namespace quillbox {

std::string FileColumnText(std::string_view fileName) {
  const size_t separator = fileName.find_last_of("\\/");
  if (separator == std::string_view::npos || separator + 1 == fileName.size()) {
    return std::string(fileName);
  }
  // The folder keeps its own separator when it is a root such as "C:\" or "/".
  const bool root = separator == 0 || fileName[separator - 1] == ':';
  const std::string_view folder = fileName.substr(0, root ? separator + 1 : separator);
  std::string text(fileName.substr(separator + 1));
  text += " (";
  text += folder;
  text += ")";
  return text;
}

} // namespace quillbox
