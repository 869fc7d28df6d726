// Where a hit lies in the text of its file as a viewer shows it: the file's bytes with every line
// break made CR LF (the plug-in counts columns in that text, and lines from 0), and the span of
// the hit in it. Entry points: ViewerText, SelectionOfResult. Covered by
// tests/host/ResultTextsTest.cpp.
#pragma once

#include "HostView.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quillbox {

// A span of a text, Start <= End <= the text's size.
struct TTextSpan {
  size_t Start = 0;
  size_t End = 0;
};

// The file's bytes as a text box shows them: line breaks made CR LF, and each NUL a blank, since
// a text box ends its text at a NUL (the chars after it keep their places).
std::string ViewerText(std::string_view fileBytes);

// The hit's chars in `text` (a ViewerText): from its column on its line, its length long. A hit
// beyond the text (the file changed since the search) is cut to the text's end.
TTextSpan SelectionOfResult(std::string_view text, const TSearchResult& result);

} // namespace quillbox
