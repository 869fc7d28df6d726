// The search phrase read from a file, with its line breaks made CR LF as the phrase memo holds
// typed lines. Entry points: ReadPhraseFile, MemoTextFromBytes. Covered by
// tests/host/PhraseFileTest.cpp.
#pragma once

#include <string>
#include <string_view>

namespace quillbox {

// CR LF, a lone CR and a lone LF each become one CR LF; every other byte stays as it is.
std::string MemoTextFromBytes(std::string_view bytes);

// The file's bytes through MemoTextFromBytes; raises EHostError when it cannot be read.
std::string ReadPhraseFile(const std::string& path);

} // namespace quillbox
