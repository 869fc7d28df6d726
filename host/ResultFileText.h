// How the results list names a hit's file: the file's name first, then the folder that holds it,
// so that a narrow column still shows which file it is. Entry point: FileColumnText. Covered by
// tests/host/ResultTextsTest.cpp.
#pragma once

#include <string>
#include <string_view>

namespace quillbox {

// "NAME (FOLDER)" for a name with a folder, split at its last '\' or '/'; the name alone when it
// has no folder. A name that ends in a separator is shown as it stands.
std::string FileColumnText(std::string_view fileName);

} // namespace quillbox
