// The search phrase read from a file, with its line breaks made CR LF as the phrase memo holds
// typed lines. Entry point: ReadPhraseFile. Covered by
// tests/host/PhraseFileTest.cpp.
#pragma once

#include <string>

namespace quillbox {

// The file's bytes with CR LF, a lone CR and a lone LF each made one CR LF (WithCrLfBreaks) and
// every other byte as it is; raises EHostError when the file cannot be read.
std::string ReadPhraseFile(const std::string& path);

} // namespace quillbox
