// The toolkit's texts cut into lines by the one line-break rule (text/LineBreakRule.h): a line
// runs up to the next CR or LF, and an LF right after a CR belongs to the same break, so CR LF,
// a lone CR and a lone LF each end one line. Entry points: TLineSplitter, WithCrLfBreaks. Tests:
// tests/toolkit/LineBreaksTest.cpp
#pragma once

#include "text/LineBreakRule.h"
#include "toolkit/LineBreakScanner.h"

#include <string>
#include <string_view>

// The place just after the break that begins at `at` (a CR or an LF of the text): one char on,
// or two for a CR LF.
inline size_t PastLineBreak(std::string_view text, size_t at) {
  return at + line_break::BreakLength(text, at);
}

// Cuts a text into runs of chars and line breaks. The text may come whole or in pieces: a CR
// that ends one piece and an LF that begins the next are one break, as in the whole text.
class TLineSplitter {
public:
  // Hands the piece on in order: each run of chars between breaks to onChars (never empty) and
  // each break, whatever its kind, to onBreak.
  template <typename TOnChars, typename TOnBreak>
  void Feed(std::string_view piece, TOnChars&& onChars, TOnBreak&& onBreak) {
    size_t from = 0;
    if (crPending && !piece.empty()) {
      crPending = false;
      if (piece[0] == '\n') {
        from = 1; // the LF of a CR LF whose CR ended the last piece, and whose break is handed on
      }
    }
    TLineBreakScanner breaks(piece);
    for (size_t at = breaks.Next(from); at < piece.size(); at = breaks.Next(from)) {
      if (at > from) {
        onChars(piece.substr(from, at - from));
      }
      onBreak();
      crPending = piece[at] == '\r' && at + 1 == piece.size();
      from = PastLineBreak(piece, at);
    }
    if (from < piece.size()) {
      onChars(piece.substr(from));
    }
  }

private:
  bool crPending = false; // the last piece ended in a CR, whose break an LF next may belong to
};

// The text with every line break made CR LF and every other byte kept: the lines joined with
// CR LF, a final break included, as a memo holds typed lines.
inline std::string WithCrLfBreaks(std::string_view text) {
  std::string joined;
  joined.reserve(text.size());
  TLineSplitter().Feed(
      text, [&](std::string_view chars) { joined.append(chars); }, [&] { joined.append("\r\n"); });
  return joined;
}
