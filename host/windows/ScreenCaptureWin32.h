// A picture of the whole screen as Windows draws it, saved as a 24-bit BMP file.
// Entry point: SaveScreenAsBmp. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#pragma once

#include <string>

namespace quillbox {

// Copies the screen (GetDC of the desktop, BitBlt) and writes it to `path`; raises EHostError
// when the screen cannot be read or the file cannot be written.
void SaveScreenAsBmp(const std::string& path);

} // namespace quillbox
