// The lower half of the pattern compiler: ParseAtom and what lies below it, the escapes, literal
// runs, the x modifier's white space and comments, the "(?" forms, bracket classes and the class
// builder that picks a class's node kind from its final members. Entry point: ParseAtom.
// Covered by tests/plugins/RegexEngine/RegexCompilerTest.cpp.
#include "RegexEngine.h"
#include "RegexProgram.h"

#include <cstring>

using namespace regex_program;

namespace {

// The chars that end a literal run.
constexpr const char* kMetaChars = "^$.[()|?+*\\{";

bool IsQuantifierChar(char c) {
  return c == '*' || c == '+' || c == '?' || c == '{';
}

bool IsMetaChar(char c) {
  return c != '\0' && std::strchr(kMetaChars, c) != nullptr;
}

// White space of the x modifier; form feed and vertical tab are not among it.
bool IsExtendedSpace(char c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

// The 33 letters of the Russian alphabet in Windows-1251: a 32-code block and one more code.
std::string Cp1251Letters(unsigned char blockStart, unsigned char extra) {
  std::string letters;
  for (int c = blockStart; c < blockStart + 32; ++c)
    letters += static_cast<char>(c);
  letters += static_cast<char>(extra);
  return letters;
}

const std::string& Cp1251Lower() {
  static const std::string letters = Cp1251Letters(0xE0, 0xB8);
  return letters;
}

const std::string& Cp1251Upper() {
  static const std::string letters = Cp1251Letters(0xC0, 0xA8);
  return letters;
}

} // namespace

char* TRegexEngine::ParseAtom(int& flags) {
  flags = 0;
  const char c = *parsePos;
  if (c == '\0' || c == '|' || c == ')') {
    RaiseError(reCompInternalUrp);
    return nullptr;
  }
  ++parsePos;
  // Line anchors need something to recognise a line by.
  const bool lineAnchors =
      (compileModifiers & rmM) != 0 && (!lineBreakChars.empty() || pairedSeparatorSet);
  switch (c) {
  case '^':
    return AppendNode(lineAnchors ? opLineStart : opInputStart);
  case '$':
    return AppendNode(lineAnchors ? opLineEnd : opInputEnd);
  case '.':
    if ((compileModifiers & rmS) != 0) {
      flags = pfConsumesInput | pfSingleChar;
      return AppendNode(opAnyChar);
    }
    // One char at a time as well (the paired separator is refused at its first char), so a
    // repeat of it is a simple repeat.
    flags = pfConsumesInput | pfSingleChar;
    return AppendNode(opAnyButSeparator);
  case '(':
    return ParseGroupOrInlineForm(flags);
  case '[':
    return ParseBracketClass(flags);
  case '\\':
    return ParseEscape(flags);
  case '*':
  case '+':
  case '?':
    RaiseError(reCompQuantifierFollowsNothing);
    return nullptr;
  default:
    --parsePos;
    return ParseLiteralRun(flags);
  }
}

// After "(": a comment «(?#...)», an inline modifier group «(?letters)», or a capturing group.
char* TRegexEngine::ParseGroupOrInlineForm(int& flags) {
  if (parsePos[0] == '?' && parsePos[1] == '#') {
    parsePos += 2;
    while (*parsePos != '\0' && *parsePos != ')')
      ++parsePos;
    if (*parsePos == '\0') {
      RaiseError(reCompUnclosedComment);
      return nullptr;
    }
    ++parsePos;
    return AppendNode(opComment);
  }
  if (parsePos[0] == '?') {
    ++parsePos;
    const char* letters = parsePos;
    while (*parsePos != '\0' && *parsePos != ')')
      ++parsePos;
    if (*parsePos != ')' ||
        !ParseModifierLetters(std::string(letters, parsePos), compileModifiers)) {
      RaiseError(reCompUnrecognizedModifier);
      return nullptr;
    }
    ++parsePos;
    return AppendNode(opComment);
  }
  int groupFlags = 0;
  char* group = ParseReg(true, groupFlags);
  if (group == nullptr)
    return nullptr;
  flags = groupFlags & (pfConsumesInput | pfLeadingRepeat);
  return group;
}

// After a backslash outside brackets.
char* TRegexEngine::ParseEscape(int& flags) {
  const char escaped = *parsePos;
  if (escaped == '\0') {
    RaiseError(reCompTrailingBackslash);
    return nullptr;
  }
  char* node = nullptr;
  flags = pfConsumesInput | pfSingleChar;
  switch (escaped) {
  case 'd':
    node = AppendNode(opDigit);
    break;
  case 'D':
    node = AppendNode(opNotDigit);
    break;
  // Class escapes never fold case, whatever the i modifier says.
  case 's':
    node = AppendClassOfChars(spaceCharacters, false);
    break;
  case 'S':
    node = AppendClassOfChars(spaceCharacters, true);
    break;
  case 'w':
    node = AppendClassOfChars(wordCharacters, false);
    break;
  case 'W':
    node = AppendClassOfChars(wordCharacters, true);
    break;
  case 'b':
    flags = 0;
    node = AppendNode(opWordBoundary);
    break;
  case 'B':
    flags = 0;
    node = AppendNode(opNotWordBoundary);
    break;
  case 'A':
    flags = 0;
    node = AppendNode(opInputStart);
    break;
  case 'Z':
    flags = 0;
    node = AppendNode(opInputEnd);
    break;
  case '1':
  case '2':
  case '3':
  case '4':
  case '5':
  case '6':
  case '7':
  case '8':
  case '9':
    node = AppendNode((compileModifiers & rmI) != 0 ? opBackRefNoCase : opBackRef);
    AppendByte(static_cast<char>(escaped - '0'));
    break;
  default: {
    char decoded = 0;
    if (!DecodeEscapedChar(decoded))
      return nullptr;
    node = AppendSingleCharLiteral(decoded);
    break;
  }
  }
  ++parsePos; // over the escape's last char
  return node;
}

// parsePos stands on the char after the backslash; it is left on the escape's last char.
bool TRegexEngine::DecodeEscapedChar(char& decoded) {
  switch (*parsePos) {
  case 't':
    decoded = '\t';
    return true;
  case 'n':
    decoded = '\n';
    return true;
  case 'r':
    decoded = '\r';
    return true;
  case 'f':
    decoded = '\f';
    return true;
  case 'a':
    decoded = '\a';
    return true;
  case 'e':
    decoded = '\x1B';
    return true;
  case 'x':
    return DecodeHexEscape(decoded);
  default:
    decoded = *parsePos;
    return true;
  }
}

// «\xHH», or «\x{...}» with at most two significant hex digits («\x{}» is 0). parsePos stands on
// the "x" and is left on the second digit or on the "}".
bool TRegexEngine::DecodeHexEscape(char& decoded) {
  ++parsePos;
  if (*parsePos == '\0') {
    RaiseError(reCompNoHexCodeAfterBSlashX);
    return false;
  }
  if (*parsePos == '{') {
    int value = 0;
    int significantDigits = 0;
    for (++parsePos; *parsePos != '}'; ++parsePos) {
      if (*parsePos == '\0') {
        RaiseError(reCompNoHexCodeAfterBSlashX);
        return false;
      }
      const int digit = HexDigitValue(*parsePos);
      if (digit < 0)
        return false;
      if (value == 0 && digit == 0)
        continue; // a leading zero is not significant
      if (++significantDigits > 2) {
        RaiseError(reCompHexCodeAfterBSlashXTooBig);
        return false;
      }
      value = value * 16 + digit;
    }
    decoded = static_cast<char>(value);
    return true;
  }
  const int high = HexDigitValue(*parsePos);
  if (high < 0)
    return false;
  ++parsePos;
  if (*parsePos == '\0') {
    RaiseError(reCompNoHexCodeAfterBSlashX);
    return false;
  }
  const int low = HexDigitValue(*parsePos);
  if (low < 0)
    return false;
  decoded = static_cast<char>(high * 16 + low);
  return true;
}

// 0 to 15; -1 after the error of a char that is no hex digit.
int TRegexEngine::HexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  RaiseError(reCompBadHexDigit);
  return -1;
}

// Always two bytes of text: the char and the terminator, also when the char is NUL (then the
// literal's text is empty and it matches only at the subject's terminating NUL).
char* TRegexEngine::AppendSingleCharLiteral(char c) {
  char* node = AppendNode((compileModifiers & rmI) != 0 ? opLiteralNoCase : opLiteral);
  AppendByte(c);
  AppendByte('\0');
  return node;
}

// Literal chars up to the next special char as one node, or, with x on, a run of white space or a
// "#" comment as one opComment.
char* TRegexEngine::ParseLiteralRun(int& flags) {
  const bool extended = (compileModifiers & rmX) != 0;
  if (extended && IsExtendedSpace(*parsePos)) {
    while (IsExtendedSpace(*parsePos))
      ++parsePos;
    return AppendNode(opComment);
  }
  if (extended && *parsePos == '#') {
    while (*parsePos != '\0' && !IsLineBreak(*parsePos))
      ++parsePos;
    while (IsLineBreak(*parsePos))
      ++parsePos;
    return AppendNode(opComment);
  }

  // The run's extent. A "{" that reaches here is no quantifier and begins a run. With x on, a "#"
  // ends the emitted chars, so the scan stops there too: the run is then as long as the chars it
  // can emit, which keeps long commented patterns from being rescanned comment after comment.
  auto endsRun = [extended](char c) { return IsMetaChar(c) || (extended && c == '#'); };
  const char* end = parsePos;
  if (*end == '{')
    ++end;
  while (*end != '\0' && !endsRun(*end))
    ++end;
  auto length = end - parsePos;
  if (length == 0) {
    RaiseError(reCompRarseAtomInternalDisaster);
    return nullptr;
  }
  // A quantifier after the run applies to its last char alone, which becomes the next piece.
  if (length > 1 && IsQuantifierChar(*end))
    --length;

  flags = pfConsumesInput | (length == 1 ? pfSingleChar : 0);
  char* node = AppendNode((compileModifiers & rmI) != 0 ? opLiteralNoCase : opLiteral);
  for (; length > 0; --length, ++parsePos) {
    if (!(extended && IsExtendedSpace(*parsePos)))
      AppendByte(*parsePos);
  }
  AppendByte('\0');
  return node;
}

// After "[": members, ranges and escapes up to the closing "]".
char* TRegexEngine::ParseBracketClass(int& flags) {
  const bool negated = *parsePos == '^';
  if (negated)
    ++parsePos;
  BeginClass(negated, (compileModifiers & rmI) != 0);
  TClassBuilder& cls = classBuilder;
  if (*parsePos == ']') {
    AddClassChar(']');
    ++parsePos;
  }
  while (*parsePos != '\0' && *parsePos != ']') {
    if (*parsePos == '-' && cls.rangeAllowed && parsePos[1] != '\0' && parsePos[1] != ']') {
      ++parsePos;
      const char escaped = parsePos[1];
      if (*parsePos == '\\' && escaped != '\0' && std::strchr("dDsSwW", escaped) != nullptr) {
        // The "-" is a member and the class escape is read by the next turn.
        EmitRangeC('-');
        continue;
      }
      char decoded = *parsePos;
      if (*parsePos == '\\') {
        ++parsePos;
        if (!DecodeEscapedChar(decoded))
          return nullptr;
      }
      if (!AddClassRange(cls.rangeStart, static_cast<unsigned char>(decoded)))
        return nullptr;
      // «[\x00-\»: the range's end is the terminator itself, which must not be stepped over.
      if (*parsePos == '\0') {
        RaiseError(reCompParseAtomTrailingBackslash);
        return nullptr;
      }
      ++parsePos;
    } else if (*parsePos == '\\') {
      ++parsePos;
      if (*parsePos == '\0') {
        RaiseError(reCompParseAtomTrailingBackslash);
        return nullptr;
      }
      // "\d", "\s" and "\w" add their chars; none of them can start a range.
      if (*parsePos == 'd' || *parsePos == 's' || *parsePos == 'w') {
        AddClassChars(*parsePos == 'd'   ? std::string("0123456789")
                      : *parsePos == 's' ? spaceCharacters
                                         : wordCharacters);
        cls.rangeAllowed = false;
      } else {
        char decoded = 0;
        if (!DecodeEscapedChar(decoded))
          return nullptr;
        AddClassChar(static_cast<unsigned char>(decoded));
      }
      ++parsePos;
    } else {
      AddClassChar(static_cast<unsigned char>(*parsePos));
      ++parsePos;
    }
  }
  if (*parsePos == '\0') {
    RaiseError(reCompUnmatchedSquareBrackets);
    return nullptr;
  }
  FinishClass();
  ++parsePos;
  flags = pfConsumesInput | pfSingleChar;
  return cls.classNode;
}

// A range from the last single char to last; with r on, the three Cyrillic letter ranges stand
// for their fixed letter lists. false after the error of a range that runs backwards.
bool TRegexEngine::AddClassRange(unsigned char first, unsigned char last) {
  if ((compileModifiers & rmR) != 0) {
    const bool lower = first == 0xE0 && last == 0xFF;
    const bool upper = first == 0xC0 && last == 0xDF;
    const bool both = first == 0xE0 && last == 0xDF;
    if (lower || both)
      AddClassChars(Cp1251Lower());
    if (upper || both)
      AddClassChars(Cp1251Upper());
    if (lower || upper || both)
      return true;
  }
  if (last < first) {
    RaiseError(reCompInvalidRange);
    return false;
  }
  EmitRangeC(last);
  for (int c = first + 1; c < last; ++c)
    EmitRangeC(static_cast<unsigned char>(c));
  return true;
}

char* TRegexEngine::AppendClassOfChars(const std::string& chars, bool negated) {
  BeginClass(negated, false);
  AddClassChars(chars);
  FinishClass();
  return classBuilder.classNode;
}

// The class node starts as a tiny set; FinishClass decides its final kind and size.
void TRegexEngine::BeginClass(bool negated, bool foldCase) {
  TClassBuilder& cls = classBuilder;
  cls.classNode = AppendNode(negated ? opNoneOfTiny : opAnyOfTiny);
  cls.operandStart = emitPos;
  cls.sizeMark = programSize;
  cls.memberSet.Clear();
  cls.memberCount = 0;
  cls.rangeChMin = 255;
  cls.rangeChMax = 0;
  cls.foldCase = foldCase;
  cls.rangeStart = 0;
  cls.rangeAllowed = false;
}

void TRegexEngine::AddClassMember(unsigned char c) {
  TClassBuilder& cls = classBuilder;
  if (cls.memberSet.Has(c))
    return;
  ++cls.memberCount;
  if (c < cls.rangeChMin)
    cls.rangeChMin = c;
  if (c > cls.rangeChMax)
    cls.rangeChMax = c;
  cls.memberSet.Add(c);
}

// Every char is a member, NUL too: a NUL member can never match, since NUL ends the subject.
void TRegexEngine::EmitRangeC(unsigned char c) {
  classBuilder.rangeAllowed = false;
  AddClassMember(c);
  if (classBuilder.foldCase)
    AddClassMember(static_cast<unsigned char>(compiling->chars.SwapCase(static_cast<char>(c))));
}

void TRegexEngine::AddClassChar(unsigned char c) {
  classBuilder.rangeStart = c;
  EmitRangeC(c);
  classBuilder.rangeAllowed = true;
}

void TRegexEngine::AddClassChars(const std::string& text) {
  for (char c : text)
    EmitRangeC(static_cast<unsigned char>(c));
}

// One to three members make a tiny set (ascending, padded with the largest member); more make a
// 256-bit set, stored as its complement for a negated class. A class without members (a class
// escape over empty SpaceCharacters or WordCharacters) is a set too: empty when positive, so it
// matches nothing, and full when negated, so it matches any char.
void TRegexEngine::FinishClass() {
  TClassBuilder& cls = classBuilder;
  const bool tiny = cls.memberCount >= 1 && cls.memberCount <= kTinySetSize;
  if (InSizingPass()) {
    programSize = cls.sizeMark;
    CountProgramBytes(tiny ? kTinySetSize : kCharSetSize);
    return;
  }
  emitPos = cls.operandStart;
  if (tiny) {
    int written = 0;
    for (int c = cls.rangeChMin; c <= cls.rangeChMax; ++c) {
      if (cls.memberSet.Has(static_cast<unsigned char>(c))) {
        AppendByte(static_cast<char>(c));
        ++written;
      }
    }
    for (; written < kTinySetSize; ++written)
      AppendByte(static_cast<char>(cls.rangeChMax));
    return;
  }
  TRegexCharSet set = cls.memberSet;
  if (OpcodeOf(cls.classNode) == opNoneOfTiny) {
    for (auto& b : set.bits)
      b = static_cast<uint8_t>(~b);
  }
  cls.classNode[kOpcodeOffset] = static_cast<char>(opAnyOfSet);
  for (uint8_t b : set.bits)
    AppendByte(static_cast<char>(b));
}
