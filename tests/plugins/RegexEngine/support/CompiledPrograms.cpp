// The compiled program of a pattern as a value: compiled by an engine, its bytes copied, its char
// settings made again from the same properties. Entry point: ProgramOf (CompiledPrograms.h).
#include "support/CompiledPrograms.h"
#include "RegexEngine.h"
#include "support/MatchTable.h"

#include <cstring>

regex_program::TCompiledProgram ProgramOf(const std::string& pattern, const std::string& flags,
                                          const std::string& lineBreaks,
                                          const std::string& pairedSeparator) {
  TRegexEngine engine;
  ApplyFlags(engine, flags);
  engine.SetLineBreakChars(lineBreaks);
  engine.SetLinePairedSeparator(pairedSeparator);
  engine.SetExpression(pattern);
  engine.SetInputString("");
  engine.Exec();
  const std::string_view bytes = engine.CompiledProgram();
  regex_program::TCompiledProgram program;
  program.chars =
      regex_program::TCharSettings::Make(lineBreaks, engine.WordCharacters(), pairedSeparator,
                                         &TRegexEngine::DefaultSwapCase, nullptr);
  program.modifiers = engine.ModifierFlags();
  program.bytes = std::make_unique<char[]>(bytes.size());
  std::memcpy(program.bytes.get(), bytes.data(), bytes.size());
  program.size = static_cast<int32_t>(bytes.size());
  return program;
}
