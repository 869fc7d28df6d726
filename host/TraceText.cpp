// Formatting of --trace transcript lines: escaping of text fields and joining fields with TAB;
// and the lighter escaping of the lines that the plain output prints. Entry points:
// EscapeTraceText, TraceLine, AppendWithControlBytesEscaped, EscapedControlBytes. Covered by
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

bool IsEscapedControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

// Whether one of the 8 bytes of `word` is below 0x20 or is DEL: the classic test for a byte
// below n, (x - n * ones) & ~x & high bits, and the same for x ^ DEL below 1. A TAB also gives
// true; the caller then looks at each of the 8 bytes.
bool MayHoldControlByte(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighBits = 0x8080808080808080ULL;
  const uint64_t belowSpace = (word - kOnes * 0x20) & ~word & kHighBits;
  const uint64_t delBits = word ^ (kOnes * 0x7F);
  const uint64_t del = (delBits - kOnes) & ~delBits & kHighBits;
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

// The bytes between two escaped ones go out in one append, and 8 bytes without a control byte
// are passed over in one test: a hit's line is mostly plain text, and a search with many hits
// prints it once per hit.
void AppendWithControlBytesEscaped(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  size_t plainFrom = 0;
  for (size_t i = 0; i < text.size();) {
    if (text.size() - i >= sizeof(uint64_t)) {
      uint64_t word = 0;
      std::memcpy(&word, text.data() + i, sizeof word);
      if (!MayHoldControlByte(word)) {
        i += sizeof word;
        continue;
      }
    }
    const size_t blockEnd = std::min(text.size(), i + sizeof(uint64_t));
    for (; i < blockEnd; ++i) {
      if (!IsEscapedControlByte(text[i]))
        continue;
      out.append(text, plainFrom, i - plainFrom);
      AppendHexEscape(out, static_cast<unsigned char>(text[i]));
      plainFrom = i + 1;
    }
  }
  out.append(text, plainFrom, text.size() - plainFrom);
}

std::string EscapedControlBytes(std::string_view text) {
  std::string escaped;
  AppendWithControlBytesEscaped(escaped, text);
  return escaped;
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
