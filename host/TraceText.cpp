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

void AppendWithControlBytesEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
      AppendHexEscape(out, byte);
    } else {
      out += c;
    }
  }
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
