// Formatting of --trace transcript lines: escaping of text fields and joining fields with TAB;
// and the lighter escaping of the lines that the plain output prints. Entry points:
// EscapeTraceText, TraceLine, AppendWithControlBytesEscaped. Covered by
// tests/host/TraceTextTest.cpp.
#include "TraceText.h"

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

// The bytes between two escaped ones go out in one append: a hit's line is mostly plain text,
// and a search with many hits prints it once per hit.
void AppendWithControlBytesEscaped(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  size_t plainFrom = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsEscapedControlByte(text[i]))
      continue;
    out.append(text, plainFrom, i - plainFrom);
    AppendHexEscape(out, static_cast<unsigned char>(text[i]));
    plainFrom = i + 1;
  }
  out.append(text, plainFrom, text.size() - plainFrom);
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
