// Formatting of --trace transcript lines: escaping of text fields and joining fields with TAB;
// and the lighter escaping of the lines that the plain output prints. Entry points:
// EscapeTraceText, TraceLine, AppendWithControlBytesEscaped, EscapedControlBytes. Covered by
// tests/host/TraceTextTest.cpp.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quillbox {

// Escapes a text so that the transcript stays one line per event and one TAB between fields:
// backslash as \\, TAB \t, CR \r, LF \n, every other byte below 0x20 or from 0x7F up as \xHH.
std::string EscapeTraceText(std::string_view text);

// Appends the text with every control byte but TAB, and DEL, as \xHH, the transcript's form of
// them, and every other byte as it is (backslash and bytes from 0x80 up included): a hit in a
// binary file prints no byte that would steer the terminal, and UTF-8 text stays readable.
void AppendWithControlBytesEscaped(std::string& out, std::string_view text);
// The same, as a text of its own.
std::string EscapedControlBytes(std::string_view text);

// One field of a transcript line, already in its printed form.
struct TTraceField {
  std::string Printed;
};

TTraceField TextField(std::string_view text);
TTraceField NumberField(int64_t number);

// The event name followed by the fields, separated by TAB, ending in LF.
std::string TraceLine(std::string_view event, std::initializer_list<TTraceField> fields = {});

} // namespace quillbox
