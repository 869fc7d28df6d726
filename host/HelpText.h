// The text of `quillbox --help`. Entry point: HelpText. Covered by
// tests/host/FindEndToEndTest.cpp.
#pragma once

#include <string>

namespace quillbox {

std::string HelpText();

} // namespace quillbox
