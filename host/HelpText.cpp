// The text of `quillbox --help`: host/HelpText.txt, embedded by the build (host/CMakeLists.txt),
// which the ./quillbox wrapper prints as it stands before anything is built.
// Entry point: HelpText. Covered by tests/host/FindEndToEndTest.cpp and
// tests/host/help_wrapper_test.sh.
#include "HelpText.h"

namespace quillbox {

std::string_view HelpText() {
  // clang-format off
  return
#include "HelpText.inc"
  ;
  // clang-format on
}

} // namespace quillbox
