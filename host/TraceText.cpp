// Formatting of --trace transcript lines: escaping of text fields and joining fields with TAB;
// and the lighter escaping of the lines that the plain output prints. Entry points:
// EscapeTraceText, TraceLine, AppendWithControlBytesEscaped. Covered by
// tests/host/TraceTextTest.cpp.
#include "TraceText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quillbox {

namespace {

void AppendHexEscape(std::string& out, unsigned char byte) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  out += "\\x";
  out += hexDigits[byte >> 4];
  out += hexDigits[byte & 0x0F];
}

// Whether one of the 8 bytes of `word` is below 0x20 or is 0x7F: the bytes a line is escaped for,
// and TAB, which the caller then passes over byte by byte. (x - n * 0x01..) & ~x & 0x80.. has a
// high bit set exactly when some byte of x is below n, for n up to 0x80 (0 when none is).
bool MayHoldControlByte(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  const uint64_t belowSpace = (word - kOnes * 0x20) & ~word & kHighBits;
  const uint64_t notDel = word ^ (kOnes * 0x7F);
  const uint64_t del = (notDel - kOnes) & ~notDel & kHighBits;
  return (belowSpace | del) != 0;
}

} // namespace

std::string EscapeTraceText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\n':
      out += "\\n";
      break;
    default:
      if (byte < 0x20 || byte >= 0x7F) {
        AppendHexEscape(out, byte);
      } else {
        out += c;
      }
    }
  }
  return out;
}

// The bytes between control bytes are appended as runs: a hit's line rarely holds one, so eight
// bytes at a time are passed over while none of them may be one.
void AppendWithControlBytesEscaped(std::string& out, std::string_view text) {
  size_t runStart = 0;
  size_t i = 0;
  while (i < text.size()) {
    uint64_t word = 0;
    if (text.size() - i >= sizeof word) {
      std::memcpy(&word, text.data() + i, sizeof word);
      if (!MayHoldControlByte(word)) {
        i += sizeof word;
        continue;
      }
    }
    const size_t blockEnd = std::min(text.size(), i + sizeof word);
    for (; i < blockEnd; ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
        out.append(text, runStart, i - runStart);
        AppendHexEscape(out, byte);
        runStart = i + 1;
      }
    }
  }
  out.append(text, runStart, text.size() - runStart);
}

TTraceField TextField(std::string_view text) {
  return {EscapeTraceText(text)};
}

TTraceField NumberField(int64_t number) {
  return {std::to_string(number)};
}

std::string TraceLine(std::string_view event, std::initializer_list<TTraceField> fields) {
  std::string line(event);
  for (const TTraceField& field : fields) {
    line += '\t';
    line += field.Printed;
  }
  line += '\n';
  return line;
}

} // namespace quillbox
