// The search phrase read from a file, without the line break that ends a file saved by an editor,
// its other line breaks made CR LF as the phrase memo holds typed lines. Entry points:
// ReadPhraseFile, WithoutFinalLineBreak. Covered by
// tests/host/PhraseFileTest.cpp.
#pragma once

#include <string>
#include <string_view>

namespace quillbox {

// The bytes without their final line break (CR LF, LF or CR), one at most: an editor ends the
// last line of every file it saves with one, and a shell's $(cat FILE) drops it too.
std::string_view WithoutFinalLineBreak(std::string_view bytes);

// The file's bytes WithoutFinalLineBreak, then with CR LF, a lone CR and a lone LF each made one
// CR LF (WithCrLfBreaks) and every other byte as it is; so a phrase that ends in a line break is
// a file that ends in two. Raises EHostError when the file cannot be read.
std::string ReadPhraseFile(const std::string& path);

} // namespace quillbox
