// The search phrase that the host types into the memo: the PHRASE argument or a phrase file's
// text (without the line break that ends a file saved by an editor), its line breaks made CR LF
// as the memo holds typed lines. Entry points: PhraseOf, ReadPhraseFile, WithoutFinalLineBreak.
// Covered by tests/host/PhraseFileTest.cpp.
#pragma once

#include "CommandLine.h"

#include <optional>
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

// The phrase to type: the phrase file's text (ReadPhraseFile), the PHRASE argument with its line
// breaks made CR LF as the memo would hold it typed, or none. A regular expression from a phrase
// file that holds a NUL raises EHostError: the engine's pattern ends at its first NUL, so the rest
// would silently be left out of the search.
std::optional<std::string> PhraseOf(const TFindOptions& options);

} // namespace quillbox
