// The text of `quillbox --help`: host/HelpText.txt, embedded by the build (host/CMakeLists.txt),
// with the plug-in's file name and the platform's own commands put in. The ./quillbox wrapper
// prints the same file before anything is built, with the Linux values put in.
// Entry point: HelpText. Covered by tests/host/FindEndToEndTest.cpp and
// tests/host/help_wrapper_test.sh.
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
// clang-format off
#include "HelpText.inc"
    ;
// clang-format on

} // namespace

std::string HelpText() {
  std::string text(kHelpTemplate);
  ReplaceAll(text, "@PLATFORM@", PlatformUsage());
  ReplaceAll(text, "@PLUGIN@", PluginFileName());
  return text;
}

} // namespace quillbox
