// The char settings of a compiled program as sets and tables (TCharSettings::Make), made from the
// engine's properties before each compile. Tests: tests/plugins/RegexEngine/RegexObjectTest.cpp.
#include "RegexCompiledProgram.h"

namespace regex_program {

TCharSettings TCharSettings::Make(std::string_view lineBreakChars, std::string_view wordCharacters,
                                  std::string_view pairedSeparator, TSwapCaseFunc swapCase,
                                  void* swapCaseContext) {
  TCharSettings chars;
  for (const char c : lineBreakChars)
    chars.lineBreaks.Add(static_cast<unsigned char>(c));
  // NUL is left out even if the property holds one, so wordChars never has it; lineBreaks above
  // takes every char it is given.
  for (const char c : wordCharacters)
    if (c != '\0')
      chars.wordChars.Add(static_cast<unsigned char>(c));
  chars.pairedSeparatorSet = pairedSeparator.size() == 2;
  if (chars.pairedSeparatorSet) {
    chars.pairedSeparatorFirst = pairedSeparator[0];
    chars.pairedSeparatorSecond = pairedSeparator[1];
  }
  // The callback runs 256 times here, once per char value, so later look-ups never call it.
  for (int c = 0; c < 256; ++c)
    chars.swappedCase[c] = swapCase(swapCaseContext, static_cast<char>(c));
  // A copy, so that the NUL added next stays out of lineBreaks. Line breaks CR and LF with the
  // pair CR LF give the set 0, 10, 13.
  TRegexCharSet separatorStartSet = chars.lineBreaks;
  separatorStartSet.Add(0);
  if (chars.pairedSeparatorSet)
    separatorStartSet.Add(static_cast<unsigned char>(chars.pairedSeparatorFirst));
  // The count is 1 even when no byte class could be made, so separatorStartsKnown must be checked
  // before the filter is used.
  chars.separatorStarts.count = 1;
  chars.separatorStartsKnown =
      byte_scan::MakeByteClass(separatorStartSet.bits, chars.separatorStarts.classes[0]);
  return chars;
}

} // namespace regex_program
