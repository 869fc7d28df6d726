// The text of `quillbox --help`. Entry point: HelpText. Covered by
// tests/host/FindEndToEndTest.cpp.
#pragma once

#include <string_view>

namespace quillbox {

std::string_view HelpText();

} // namespace quillbox
