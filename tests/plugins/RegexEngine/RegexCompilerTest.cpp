// Tests of the pattern compiler (RegexCompiler.cpp, RegexAtoms.cpp), its emission layer
// (RegexEmit.cpp) and the program listing (RegexDump.cpp): pattern -> program dump, exact bytes,
// search hints and errors, all through TRegexEngine's public interface.
#include "RegexEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Modifier letters applied to the defaults of a new object ("i", "-s", "x-g" ...).
uint32_t FlagsFrom(const std::string& letters) {
  // A new object supplies the default flags; the letters change the modifiers they name and leave
  // the rest. "-s", for example, clears s and keeps g and r.
  TRegexEngine defaults;
  uint32_t flags = defaults.ModifierFlags();
  EXPECT_TRUE(TRegexEngine::ParseModifierLetters(letters, flags)) << letters;
  return flags;
}

// Compile errors surface at the first search, so a search over the empty subject compiles.
void Compile(TRegexEngine& engine, const std::string& pattern, const std::string& letters = "") {
  engine.SetExpression(pattern);
  engine.SetModifierFlags(FlagsFrom(letters));
  // Even an empty subject has to be set: Exec on an engine that has none raises error 1005. Exec's
  // answer is ignored, because a pattern such as "abc" does not match the empty text and that is
  // no compile error.
  engine.SetInputString("");
  engine.Exec();
}

std::string DumpOf(const std::string& pattern, const std::string& letters = "") {
  TRegexEngine engine;
  Compile(engine, pattern, letters);
  return DumpRegexProgram(engine.CompiledProgram());
}

// The dump walked every node to the program's end without a defect line, and every next field
// and loop body leads to the start of a node.
void ExpectWellFormed(const std::string& dump, const std::string& pattern) {
  // Links are collected in the loop and checked after it, because a next field can point forward
  // to a node whose line has not been read yet.
  std::set<long> nodeStarts;
  std::vector<long> targets;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    // A defect line starts with "! ". rfind with position 0 looks at the line's start alone, so a
    // "!" inside a literal does not count. A failed assertion returns from this function, and the
    // caller goes on with its next pattern.
    ASSERT_NE(line.rfind("! ", 0), 0u) << pattern << "\n" << dump;
    std::istringstream fields(line);
    long offset = 0;
    std::string name, next, word;
    fields >> offset >> name >> next;
    nodeStarts.insert(offset);
    // A next prints as "->26", or as "-" for a node without one; substr(2) drops the arrow.
    // Extraction skips leading blanks, so the indented operand line of a simple repeat parses in
    // the same way.
    if (next != "-")
      targets.push_back(std::stol(next.substr(2)));
    // Counted loops carry a second link behind their limits: "34 opLoop ->51 {2,3} body 11" gives
    // the targets 51 and 11.
    while (fields >> word) {
      if (word == "body" && fields >> word)
        targets.push_back(std::stol(word));
    }
  }
  for (long target : targets)
    EXPECT_TRUE(nodeStarts.count(target)) << pattern << ": link to " << target << "\n" << dump;
}

// --- Exact bytes -----------------------------------------------------------------------------

TEST(RegexCompilerBytes, LiteralProgramIsNineteenBytes) {
  TRegexEngine engine;
  Compile(engine, "ab");
  // One signature byte, 5 for opAlternative, 8 for the literal and 5 for opEnd make 19. A node
  // starts with its opcode and a 4-byte distance, low byte first, from its own start: 1 + 13 and 6
  // + 8 both lead to opEnd at 14. The length is passed because the text holds NUL bytes, and "ab"
  // begins a new string piece because \x00ab would be read as one hex escape.
  const std::string expected("\xD8"
                             "\x06\x0D\x00\x00\x00"
                             "\x08\x08\x00\x00\x00"
                             "ab\x00"
                             "\x00\x00\x00\x00\x00",
                             19);
  EXPECT_EQ(std::string(engine.CompiledProgram()), expected);
}

TEST(RegexCompilerBytes, StarProgramIsThirtyBytes) {
  TRegexEngine engine;
  Compile(engine, "a*b");
  // The sum is 1 + 5 + 5 + 7 + 7 + 5. A repeated operand stands directly behind its repeat's
  // header and has no next of its own; the way on to "b" is the star's next, 6 + 12 = 18.
  const std::string expected("\xD8"
                             "\x06\x18\x00\x00\x00" // byte 1: opAlternative, +24 to opEnd
                             "\x0A\x0C\x00\x00\x00" // byte 6: opStar, +12 to byte 18
                             "\x08\x00\x00\x00\x00" // byte 11: its operand, no next
                             "a\x00"
                             "\x08\x07\x00\x00\x00" // byte 18: opLiteral "b", +7 to opEnd
                             "b\x00"
                             "\x00\x00\x00\x00\x00", // byte 25: opEnd
                             30);
  EXPECT_EQ(std::string(engine.CompiledProgram()), expected);
}

// --- Program dumps ---------------------------------------------------------------------------

struct TDumpCase {
  // Letters for FlagsFrom; empty means the defaults. The rows show these as g, s and r on and i, m
  // and x off: "-g" turns a star lazy, and "-s" turns opAnyChar into opAnyButSeparator.
  std::string flags;
  std::string pattern;
  // One line per node: its offset, its name, the absolute offset of its next node or "-", then its
  // operand. In "6 opLiteral ->13" the literal takes 5 header bytes, one char and a NUL, and 6 + 7
  // = 13. An indented line is the operand of the repeat above it.
  std::string dump;
};

// Classes come in two sizes. One to three distinct chars fill three bytes, sorted and with the
// last one repeated: "[ab]" holds "abb" and ends at 6 + 5 + 3 = 14. More chars take a 32-byte set
// that ends at 6 + 5 + 32 = 43, and case variants count, so "[ab]" under i has four members. A
// quantifier takes the last char alone: "abc*" emits "ab" at 6, the star at 14 and its operand "c"
// at 19, and goes on at 26.
const std::vector<TDumpCase> kDumpCases = {
    // Alternatives
    {"", "a||b", R"(1 opAlternative ->13
6 opLiteral ->35 "a"
13 opAlternative ->23
18 opEmpty ->35
23 opAlternative ->35
28 opLiteral ->35 "b"
35 opEnd -
)"},
    // Literal runs leave their last char to a quantifier
    {"", "abc*", R"(1 opAlternative ->26
6 opLiteral ->14 "ab"
14 opStar ->26
  19 opLiteral - "c"
26 opEnd -
)"},
    {"", "abc{2}", R"(1 opAlternative ->34
6 opLiteral ->14 "ab"
14 opBraces ->34 {2,2}
  27 opLiteral - "c"
34 opEnd -
)"},
    {"", "abc{x}", R"(1 opAlternative ->30
6 opLiteral ->14 "ab"
14 opLiteral ->21 "c"
21 opLiteral ->30 "{x}"
30 opEnd -
)"},
    {"", "{2}", "1 opAlternative ->15\n6 opLiteral ->15 \"{2}\"\n15 opEnd -\n"},
    {"", "a]}-#", "1 opAlternative ->17\n6 opLiteral ->17 \"a]}-#\"\n17 opEnd -\n"},
    {"i", "Ab", "1 opAlternative ->14\n6 opLiteralNoCase ->14 \"Ab\"\n14 opEnd -\n"},
    // "." and the anchors
    {"", "a.c", R"(1 opAlternative ->25
6 opLiteral ->13 "a"
13 opAnyChar ->18
18 opLiteral ->25 "c"
25 opEnd -
)"},
    // "." without s is one char as well: its repeats are simple repeats
    {"-s", "a.*", R"(1 opAlternative ->23
6 opLiteral ->13 "a"
13 opStar ->23
  18 opAnyButSeparator -
23 opEnd -
)"},
    {"", "^$", "1 opAlternative ->16\n6 opInputStart ->11\n11 opInputEnd ->16\n16 opEnd -\n"},
    {"m", "^$", "1 opAlternative ->16\n6 opLineStart ->11\n11 opLineEnd ->16\n16 opEnd -\n"},
    // Escapes
    {"", R"(\d\D\b\B\A\Z)", R"(1 opAlternative ->36
6 opDigit ->11
11 opNotDigit ->16
16 opWordBoundary ->21
21 opNotWordBoundary ->26
26 opInputStart ->31
31 opInputEnd ->36
36 opEnd -
)"},
    {"", R"(\T\X\N\q)", R"(1 opAlternative ->34
6 opLiteral ->13 "T"
13 opLiteral ->20 "X"
20 opLiteral ->27 "N"
27 opLiteral ->34 "q"
34 opEnd -
)"},
    {"", R"(\x41\x{41}\x{041}\x{})", R"(1 opAlternative ->34
6 opLiteral ->13 "A"
13 opLiteral ->20 "A"
20 opLiteral ->27 "A"
27 opLiteral ->34 ""
34 opEnd -
)"},
    {"", R"(\t\n\r\f\a\e\0\x00)", R"(1 opAlternative ->62
6 opLiteral ->13 "\x09"
13 opLiteral ->20 "\x0A"
20 opLiteral ->27 "\x0D"
27 opLiteral ->34 "\x0C"
34 opLiteral ->41 "\x07"
41 opLiteral ->48 "\x1B"
48 opLiteral ->55 "0"
55 opLiteral ->62 ""
62 opEnd -
)"},
    {"i", R"(\q)", "1 opAlternative ->13\n6 opLiteralNoCase ->13 \"q\"\n13 opEnd -\n"},
    {"", R"(\s)", "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\x09\\x0A\\x0C\\x0D ]\n43 opEnd -\n"},
    {"i", R"(\W)",
     "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\x00-/:-@[-\\^`{-\\xFF]\n43 opEnd -\n"},
    // Back-references: \10 is group 1 and "0"
    {"", R"((a)\10)", R"(1 opAlternative ->41
6 opOpen1 ->11
11 opAlternative ->23
16 opLiteral ->23 "a"
23 opClose1 ->28
28 opBackRef ->34 \1
34 opLiteral ->41 "0"
41 opEnd -
)"},
    {"i", R"(\9*)", R"(1 opAlternative ->17
6 opStar ->17
  11 opBackRefNoCase - \9
17 opEnd -
)"},
    // Classes
    {"", "[ab]", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"abb\"\n14 opEnd -\n"},
    {"", "[^ab]", "1 opAlternative ->14\n6 opNoneOfTiny ->14 \"abb\"\n14 opEnd -\n"},
    {"", "[abcd]", "1 opAlternative ->43\n6 opAnyOfSet ->43 [a-d]\n43 opEnd -\n"},
    {"", "[^abcd]", "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\x00-`e-\\xFF]\n43 opEnd -\n"},
    {"i", "[ab]", "1 opAlternative ->43\n6 opAnyOfSet ->43 [ABab]\n43 opEnd -\n"},
    {"i", "[a-c]", "1 opAlternative ->43\n6 opAnyOfSet ->43 [A-Ca-c]\n43 opEnd -\n"},
    {"i", "[1]", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"111\"\n14 opEnd -\n"},
    {"", "[a-]", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"-aa\"\n14 opEnd -\n"},
    {"", "[-a]", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"-aa\"\n14 opEnd -\n"},
    {"", "[a-z-9]", "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\-9a-z]\n43 opEnd -\n"},
    {"", "[--/]", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"-./\"\n14 opEnd -\n"},
    {"", R"([a-\d])", "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\-0-9a]\n43 opEnd -\n"},
    {"", R"([\x41-\x43])", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"ABC\"\n14 opEnd -\n"},
    {"", R"([\D\S\W])", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"DSW\"\n14 opEnd -\n"},
    {"", R"([\xFF-\xFF])",
     "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"\\xFF\\xFF\\xFF\"\n14 opEnd -\n"},
    {"", R"([\t-\n])",
     "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"\\x09\\x0A\\x0A\"\n14 opEnd -\n"},
    {"", "[]a]", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"]aa\"\n14 opEnd -\n"},
    {"", "[^]]", "1 opAlternative ->14\n6 opNoneOfTiny ->14 \"]]]\"\n14 opEnd -\n"},
    {"", R"([\d])", "1 opAlternative ->43\n6 opAnyOfSet ->43 [0-9]\n43 opEnd -\n"},
    // Cyrillic letter ranges of the r modifier
    {"", R"([\xE0-\xFF])",
     "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\xB8\\xE0-\\xFF]\n43 opEnd -\n"},
    {"-r", R"([\xE0-\xFF])", "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\xE0-\\xFF]\n43 opEnd -\n"},
    {"", R"([\xC0-\xDF])",
     "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\xA8\\xC0-\\xDF]\n43 opEnd -\n"},
    {"", R"([\xE0-\xDF])",
     "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\xA8\\xB8\\xC0-\\xFF]\n43 opEnd -\n"},
    // A NUL member is an ordinary member
    {"", R"([\x00a])", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"\\x00aa\"\n14 opEnd -\n"},
    {"", R"([\x{}])", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"\\x00\\x00\\x00\"\n14 opEnd -\n"},
    {"", R"([\x{0}abc])", "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\x00a-c]\n43 opEnd -\n"},
    {"", R"([^\x00abc])", "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\x01-`d-\\xFF]\n43 opEnd -\n"},
    // x modifier
    {"x", "a b c", "1 opAlternative ->15\n6 opLiteral ->15 \"abc\"\n15 opEnd -\n"},
    {"x", "a #note\r\n\nb", R"(1 opAlternative ->25
6 opLiteral ->13 "a"
13 opComment ->18
18 opLiteral ->25 "b"
25 opEnd -
)"},
    {"x", "\t a\f",
     "1 opAlternative ->19\n6 opComment ->11\n11 opLiteral ->19 \"a\\x0C\"\n19 opEnd -\n"},
    // Inline forms
    {"", "(?i)a",
     "1 opAlternative ->18\n6 opComment ->11\n11 opLiteralNoCase ->18 \"a\"\n18 opEnd -\n"},
    {"", "(?#a(b)x",
     "1 opAlternative ->18\n6 opComment ->11\n11 opLiteral ->18 \"x\"\n18 opEnd -\n"},
    {"i", "(?-)(?)a", R"(1 opAlternative ->23
6 opComment ->11
11 opComment ->16
16 opLiteralNoCase ->23 "a"
23 opEnd -
)"},
    {"", "(a(?i)b|c)d", R"(1 opAlternative ->59
6 opOpen1 ->11
11 opAlternative ->35
16 opLiteral ->23 "a"
23 opComment ->28
28 opLiteralNoCase ->47 "b"
35 opAlternative ->47
40 opLiteralNoCase ->47 "c"
47 opClose1 ->52
52 opLiteral ->59 "d"
59 opEnd -
)"},
    // Simple repeats
    {"", "a*?", "1 opAlternative ->18\n6 opStarLazy ->18\n  11 opLiteral - \"a\"\n18 opEnd -\n"},
    {"-g", "a*", "1 opAlternative ->18\n6 opStarLazy ->18\n  11 opLiteral - \"a\"\n18 opEnd -\n"},
    {"", "a+", "1 opAlternative ->18\n6 opPlus ->18\n  11 opLiteral - \"a\"\n18 opEnd -\n"},
    {"", ".+?", "1 opAlternative ->16\n6 opPlusLazy ->16\n  11 opAnyChar -\n16 opEnd -\n"},
    {"-g", "a?",
     "1 opAlternative ->26\n6 opBracesLazy ->26 {0,1}\n  19 opLiteral - \"a\"\n26 opEnd -\n"},
    {"", "a??",
     "1 opAlternative ->26\n6 opBracesLazy ->26 {0,1}\n  19 opLiteral - \"a\"\n26 opEnd -\n"},
    {"", "a{00000003}",
     "1 opAlternative ->26\n6 opBraces ->26 {3,3}\n  19 opLiteral - \"a\"\n26 opEnd -\n"},
    {"", "a{2,}?",
     "1 opAlternative ->26\n6 opBracesLazy ->26 {2,inf}\n  19 opLiteral - \"a\"\n26 opEnd -\n"},
    {"", "[ab]{0,99999999}", R"(1 opAlternative ->27
6 opBraces ->27 {0,99999999}
  19 opAnyOfTiny - "abb"
27 opEnd -
)"},
    {"", "a{0}",
     "1 opAlternative ->26\n6 opBraces ->26 {0,0}\n  19 opLiteral - \"a\"\n26 opEnd -\n"},
    // Braces that are no quantifier
    {"", "a{,3}",
     "1 opAlternative ->23\n6 opLiteral ->13 \"a\"\n13 opLiteral ->23 \"{,3}\"\n23 opEnd -\n"},
    {"", "a{3",
     "1 opAlternative ->21\n6 opLiteral ->13 \"a\"\n13 opLiteral ->21 \"{3\"\n21 opEnd -\n"},
    {"", "a{3,x}",
     "1 opAlternative ->24\n6 opLiteral ->13 \"a\"\n13 opLiteral ->24 \"{3,x}\"\n24 opEnd -\n"},
    // Greedy shapes over a complex operand
    {"", "a?", R"(1 opAlternative ->28
6 opAlternative ->18
11 opLiteral ->23 "a"
18 opAlternative ->23
23 opEmpty ->28
28 opEnd -
)"},
    {"", "(ab)*", R"(1 opAlternative ->49
6 opAlternative ->39
11 opOpen1 ->16
16 opAlternative ->29
21 opLiteral ->29 "ab"
29 opClose1 ->34
34 opJumpBack ->6
39 opAlternative ->44
44 opEmpty ->49
49 opEnd -
)"},
    {"", "(ab)+", R"(1 opAlternative ->49
6 opOpen1 ->11
11 opAlternative ->24
16 opLiteral ->24 "ab"
24 opClose1 ->29
29 opAlternative ->39
34 opJumpBack ->6
39 opAlternative ->44
44 opEmpty ->49
49 opEnd -
)"},
    {"-s", ".+", R"(1 opAlternative ->16
6 opPlus ->16
  11 opAnyButSeparator -
16 opEnd -
)"},
    {"", "(a)?", R"(1 opAlternative ->43
6 opAlternative ->33
11 opOpen1 ->16
16 opAlternative ->28
21 opLiteral ->28 "a"
28 opClose1 ->38
33 opAlternative ->38
38 opEmpty ->43
43 opEnd -
)"},
    // Counted loops
    {"", "(ab)*?", R"(1 opAlternative ->51
6 opLoopEntry ->34
11 opOpen1 ->16
16 opAlternative ->29
21 opLiteral ->29 "ab"
29 opClose1 ->34
34 opLoopLazy ->51 {0,inf} body 11
51 opEnd -
)"},
    {"", "(ab){2,3}", R"(1 opAlternative ->51
6 opLoopEntry ->34
11 opOpen1 ->16
16 opAlternative ->29
21 opLiteral ->29 "ab"
29 opClose1 ->34
34 opLoop ->51 {2,3} body 11
51 opEnd -
)"},
    {"-g", "(a)+", R"(1 opAlternative ->50
6 opLoopEntry ->33
11 opOpen1 ->16
16 opAlternative ->28
21 opLiteral ->28 "a"
28 opClose1 ->33
33 opLoopLazy ->50 {1,inf} body 11
50 opEnd -
)"},
    {"", "(a)??x", R"(1 opAlternative ->57
6 opLoopEntry ->33
11 opOpen1 ->16
16 opAlternative ->28
21 opLiteral ->28 "a"
28 opClose1 ->33
33 opLoopLazy ->50 {0,1} body 11
50 opLiteral ->57 "x"
57 opEnd -
)"},
    {"-s", ".{2}", R"(1 opAlternative ->24
6 opBraces ->24 {2,2}
  19 opAnyButSeparator -
24 opEnd -
)"},
};

TEST(RegexCompilerDump, PatternsCompileToTheirPrograms) {
  for (const auto& c : kDumpCases)
    EXPECT_EQ(DumpOf(c.pattern, c.flags), c.dump)
        << "flags '" << c.flags << "' pattern «" << c.pattern << "»";
}

// With both lists empty, \s and \w have no members and \S has all 256. Sets with no member or all
// of them still compile to ordinary opAnyOfSet nodes, and a class keeps the chars written beside
// the escape: "[\sa]" is just "a".
TEST(RegexCompilerDump, ClassEscapesOverEmptyCharListsMatchNothingOrAnything) {
  struct TCase {
    std::string pattern;
    std::string dump;
  };
  const std::vector<TCase> cases = {
      {R"(\s)", "1 opAlternative ->43\n6 opAnyOfSet ->43 []\n43 opEnd -\n"},
      {R"(\S)", "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\x00-\\xFF]\n43 opEnd -\n"},
      {R"(\w)", "1 opAlternative ->43\n6 opAnyOfSet ->43 []\n43 opEnd -\n"},
      {R"([\s\w])", "1 opAlternative ->43\n6 opAnyOfSet ->43 []\n43 opEnd -\n"},
      {R"([^\s])", "1 opAlternative ->43\n6 opAnyOfSet ->43 [\\x00-\\xFF]\n43 opEnd -\n"},
      {R"([\sa])", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"aaa\"\n14 opEnd -\n"},
      // A class escape never starts a range, also when it adds no char.
      {R"([a\s-z])", "1 opAlternative ->14\n6 opAnyOfTiny ->14 \"-az\"\n14 opEnd -\n"},
  };
  for (const auto& c : cases) {
    TRegexEngine engine;
    // The lists are set before the compile because their chars are written into the program's
    // sets.
    engine.SetSpaceCharacters("");
    engine.SetWordCharacters("");
    Compile(engine, c.pattern);
    EXPECT_EQ(DumpRegexProgram(engine.CompiledProgram()), c.dump) << c.pattern;
    // The subject is still the empty one from Compile. Even \S needs a char to take, so none of
    // the rows can match.
    EXPECT_FALSE(engine.ExecPos(1)) << c.pattern;
  }
}

TEST(RegexCompilerDump, LineAnchorsNeedSomethingToRecogniseALineBy) {
  TRegexEngine engine;
  engine.SetLineBreakChars("");
  engine.SetLinePairedSeparator("");
  // m asks for line anchors, but with neither break chars nor a paired separator there is nothing
  // to end a line, so ^ and $ compile to the anchors of the whole subject.
  Compile(engine, "^$", "m");
  EXPECT_EQ(DumpRegexProgram(engine.CompiledProgram()),
            "1 opAlternative ->16\n6 opInputStart ->11\n11 opInputEnd ->16\n16 opEnd -\n");
  engine.SetLinePairedSeparator("\r\n");
  // Exec is called without setting the pattern again, so the changed listing shows that a new
  // separator alone leads to a new compile at the next search.
  engine.Exec();
  EXPECT_EQ(DumpRegexProgram(engine.CompiledProgram()),
            "1 opAlternative ->16\n6 opLineStart ->11\n11 opLineEnd ->16\n16 opEnd -\n");
}

TEST(RegexCompilerDump, FourteenGroupsNumberInOpeningOrder) {
  // Fourteen is the most that compiles; kErrorCases has the fifteenth group raising 102. The
  // innermost group opens last and so gets number 14.
  const std::string dump = DumpOf("((((((((((((((a))))))))))))))");
  EXPECT_NE(dump.find("opOpen14"), std::string::npos);
  EXPECT_NE(dump.find("opClose14"), std::string::npos);
  ExpectWellFormed(dump, "14 groups");
  // Inline forms are no groups.
  EXPECT_NE(DumpOf("(?i)(?#x)()()()()()()()()()()()()()()").find("opClose14"), std::string::npos);
}

// --- The listing itself ----------------------------------------------------------------------

TEST(RegexDump, DefectiveProgramsGetADefectLineAndNoCrash) {
  struct TCase {
    std::string program;
    std::string dump;
  };
  // Lengths are passed because the programs hold NUL bytes. A literal has at least one char before
  // its closing NUL, so a header with a single NUL behind it counts as cut off. Next distances are
  // signed and are added to the node's offset: 1 + 64 = 65 lies past the end, and 1 - 5 = -4
  // before the start. The last row shows that a listing may end without opEnd and still have no
  // defect line.
  const std::vector<TCase> cases = {
      {"", "! empty program\n"},
      {"A", "! bad signature \\x41, expected \\xD8\n"},
      {std::string("\xD8\x04\x00\x00\x00\x00", 6), "! 1: unknown opcode 4\n"},
      {std::string("\xD8\x45\x00\x00\x00\x00", 6), "! 1: unknown opcode 69\n"},
      {std::string("\xD8\x06\x00\x00", 4), "! 1: node header cut off by the end of the program\n"},
      {std::string("\xD8\x08\x00\x00\x00\x00"
                   "ab",
                   8),
       "! 1: opLiteral cut off by the end of the program\n"},
      {std::string("\xD8\x08\x00\x00\x00\x00\x00", 7),
       "! 1: opLiteral cut off by the end of the program\n"},
      {std::string("\xD8\x1B\x00\x00\x00\x00", 6),
       "! 1: opAnyOfSet cut off by the end of the program\n"},
      {std::string("\xD8\x18\x00\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00\x00", 15),
       "! 1: opLoop cut off by the end of the program\n"},
      {std::string("\xD8\x00\x40\x00\x00\x00", 6),
       "1 opEnd ->65\n! 1: next leads outside the program\n"},
      {std::string("\xD8\x07\xFB\xFF\xFF\xFF", 6),
       "1 opJumpBack ->-4\n! 1: next leads outside the program\n"},
      {std::string("\xD8\x28\x00\x00\x00\x00\x37\x00\x00\x00\x00", 11),
       "1 opOpen1 -\n6 opClose1 -\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DumpRegexProgram(c.program), c.dump) << ::testing::PrintToString(c.program);
}

// --- Search hints ----------------------------------------------------------------------------

struct THintCase {
  std::string flags;
  std::string pattern;
  // 0 means that no single first char is known. A literal under i gives none, since a match can
  // begin with either case.
  char firstCharHint;
  // True for \A and for ^ without m, which match at the subject's start alone. Under m, ^ can also
  // match at a later line, so the flag stays false.
  bool anchoredAtStart;
  // A literal text that a match has to contain, or "" for none. The rows expect one only where the
  // pattern opens with a repeat; "abc.*" has its first char as a hint instead.
  std::string mustContain;
};

// An opening "a?" does not count as a repeat here, whereas "a{0,2}" and "(ab)*" do. A group or an
// inline form before the literal, as in "(a)bc" and "(?s)abc", leaves no first char. Where two
// literals are equally long, as in "x*ab.cd", the later one is expected.
const std::vector<THintCase> kHintCases = {
    {"", "abc", 'a', false, ""},
    {"", "^abc", 0, true, ""},
    {"", R"(\Aabc)", 0, true, ""},
    {"m", "^abc", 0, false, ""},
    {"i", "abc", 0, false, ""},
    {"", "a|b", 0, false, ""},
    {"", "x*a|b", 0, false, ""},
    {"", ".*foo", 0, false, "foo"},
    {"", "a*bc", 0, false, "bc"},
    {"", "x*ab.cd", 0, false, "cd"},
    {"", "(ab)*cd", 0, false, "cd"},
    {"", "a+b+cc", 0, false, "cc"},
    {"", "a{0,2}bc", 0, false, "bc"},
    {"", "abc.*", 'a', false, ""},
    {"", "(?m)x*abc", 0, false, ""},
    {"", "(?s)abc", 0, false, ""},
    {"", "a?bc", 0, false, ""},
    {"i", "x*abc", 0, false, ""},
    {"", "(a)bc", 0, false, ""},
    // Braces with max 0 are no leading repeat
    {"", "a{0}bc", 0, false, ""},
    // An empty literal is never the literal that every match must contain
    {"", R"(a*\x00)", 0, false, ""},
    {"", R"(a*\x00b)", 0, false, "b"},
    {"", R"(\x00)", 0, false, ""},
};

TEST(RegexCompilerHints, HintsFollowTheProgramsFirstAlternative) {
  for (const auto& c : kHintCases) {
    TRegexEngine engine;
    Compile(engine, c.pattern, c.flags);
    const std::string where = "flags '" + c.flags + "' pattern «" + c.pattern + "»";
    EXPECT_EQ(engine.FirstCharHint(), c.firstCharHint) << where;
    EXPECT_EQ(engine.AnchoredAtStart(), c.anchoredAtStart) << where;
    EXPECT_EQ(engine.MustContain(), c.mustContain) << where;
  }
}

TEST(RegexCompilerHints, PatternEndingInNulEscapeMatchesAtTheSubjectsEnd) {
  TRegexEngine engine;
  engine.SetExpression(R"(a*\x00)");
  engine.SetInputString("xyz");
  ASSERT_TRUE(engine.Exec());
  // "xyz" has three chars, so 4 is the position just past the last. The match is not at 1, where
  // a* could match empty: \x00 does not match before "x".
  EXPECT_EQ(engine.MatchStart(0), 4);
}

// --- Errors ----------------------------------------------------------------------------------

struct TErrorCase {
  std::string flags;
  std::string pattern;
  // 103 and 104 share one message text, so the code alone tells a group left open from a stray
  // closing parenthesis.
  int code;
  // The zero-based place where the compile stopped, which the message repeats as its pos. It can
  // lie at the offending char or just behind it: "a**" stops at 2, on the second star, and "a|+"
  // at 3, after the plus.
  int offset;
  std::string message;
};

// Several rows sit just past a limit. A brace argument of nine digits stops at 2 + 9 = 11, while
// the eight digits of 99999999 compile in kDumpCases. In \x{141} the value passes 0xFF at the
// third digit, offset 5, while \x{041} is still "A". A (?# comment ends at the first closing
// parenthesis, so the last one in "(?#a(b)c)" has no partner.
const std::vector<TErrorCase> kErrorCases = {
    // Groups
    {"", "(((((((((((((((a)))))))))))))))", 102, 15,
     "TRegexEngine(comp): ParseReg Too Many () (pos 15)"},
    {"", "()()()()()()()()()()()()()()()", 102, 29,
     "TRegexEngine(comp): ParseReg Too Many () (pos 29)"},
    {"", "(a", 103, 2, "TRegexEngine(comp): ParseReg Unmatched () (pos 2)"},
    {"", "(a|(b)", 103, 6, "TRegexEngine(comp): ParseReg Unmatched () (pos 6)"},
    {"", "a)", 104, 1, "TRegexEngine(comp): ParseReg Unmatched () (pos 1)"},
    {"", "(?#a(b)c)", 104, 8, "TRegexEngine(comp): ParseReg Unmatched () (pos 8)"},
    // Quantifiers
    {"", "(a*)*", 106, 4, "TRegexEngine(comp): *+ Operand Could Be Empty (pos 4)"},
    {"", "(a?)+", 106, 4, "TRegexEngine(comp): *+ Operand Could Be Empty (pos 4)"},
    {"", "()*", 106, 2, "TRegexEngine(comp): *+ Operand Could Be Empty (pos 2)"},
    {"", "^*", 106, 1, "TRegexEngine(comp): *+ Operand Could Be Empty (pos 1)"},
    {"", "\\b+", 106, 2, "TRegexEngine(comp): *+ Operand Could Be Empty (pos 2)"},
    {"", "(a*){2}", 106, 4, "TRegexEngine(comp): *+ Operand Could Be Empty (pos 4)"},
    {"", "$+", 106, 1, "TRegexEngine(comp): *+ Operand Could Be Empty (pos 1)"},
    {"", "(a{0})*", 106, 6, "TRegexEngine(comp): *+ Operand Could Be Empty (pos 6)"},
    {"x", "a *", 106, 2, "TRegexEngine(comp): *+ Operand Could Be Empty (pos 2)"},
    {"", "a**", 107, 2, "TRegexEngine(comp): Nested *?+ (pos 2)"},
    {"", "a*??", 107, 3, "TRegexEngine(comp): Nested *?+ (pos 3)"},
    {"", "a+*", 107, 2, "TRegexEngine(comp): Nested *?+ (pos 2)"},
    {"", "a{2}{3}", 107, 4, "TRegexEngine(comp): Nested *?+ (pos 4)"},
    {"", "a?{x", 107, 2, "TRegexEngine(comp): Nested *?+ (pos 2)"},
    {"", "(ab){2}?+", 107, 8, "TRegexEngine(comp): Nested *?+ (pos 8)"},
    {"", "a{123456789}", 122, 11, "TRegexEngine(comp): BRACES Argument Too Big (pos 11)"},
    {"", "a{1,123456789}", 122, 13, "TRegexEngine(comp): BRACES Argument Too Big (pos 13)"},
    {"", "a{2,1}", 124, 5, "TRegexEngine(comp): BRACE Min Param Greater then Max (pos 5)"},
    // Atoms
    {"", "*a", 115, 1, "TRegexEngine(comp): ?+*{ Follows Nothing (pos 1)"},
    {"", "a|+", 115, 3, "TRegexEngine(comp): ?+*{ Follows Nothing (pos 3)"},
    {"", "a\\", 116, 2, "TRegexEngine(comp): Trailing \\ (pos 2)"},
    {"", "(?#abc", 125, 6, "TRegexEngine(comp): Unclosed (?#Comment) (pos 6)"},
    {"", "(?x", 127, 3, "TRegexEngine(comp): Urecognized Modifier (pos 3)"},
    {"", "(?:a)", 127, 4, "TRegexEngine(comp): Urecognized Modifier (pos 4)"},
    {"", "(?iq)", 127, 4, "TRegexEngine(comp): Urecognized Modifier (pos 4)"},
    // Escapes
    {"", "\\xg0", 108, 2, "TRegexEngine(comp): Bad Hex Digit (pos 2)"},
    {"", "\\x4g", 108, 3, "TRegexEngine(comp): Bad Hex Digit (pos 3)"},
    {"", "\\x{4g}", 108, 4, "TRegexEngine(comp): Bad Hex Digit (pos 4)"},
    {"", "\\x", 111, 2, "TRegexEngine(comp): No Hex Code After \\x (pos 2)"},
    {"", "\\x4", 111, 3, "TRegexEngine(comp): No Hex Code After \\x (pos 3)"},
    {"", "\\x{4", 111, 4, "TRegexEngine(comp): No Hex Code After \\x (pos 4)"},
    {"", "\\x{141}", 112, 5, "TRegexEngine(comp): Hex Code After \\x Is Too Big (pos 5)"},
    {"", "[\\x{0141}]", 112, 7, "TRegexEngine(comp): Hex Code After \\x Is Too Big (pos 7)"},
    // Classes
    {"", "[", 113, 1, "TRegexEngine(comp): Unmatched [] (pos 1)"},
    {"", "[^", 113, 2, "TRegexEngine(comp): Unmatched [] (pos 2)"},
    {"", "[abc", 113, 4, "TRegexEngine(comp): Unmatched [] (pos 4)"},
    {"", "[]", 113, 2, "TRegexEngine(comp): Unmatched [] (pos 2)"},
    {"", "[z-a]", 109, 3, "TRegexEngine(comp): Invalid [] Range (pos 3)"},
    {"", "[a-\\", 109, 4, "TRegexEngine(comp): Invalid [] Range (pos 4)"},
    {"", "[b-\\x61]", 109, 6, "TRegexEngine(comp): Invalid [] Range (pos 6)"},
    {"-r", "[\\xE0-\\xDF]", 109, 9, "TRegexEngine(comp): Invalid [] Range (pos 9)"},
    {"", "[a\\", 110, 3, "TRegexEngine(comp): Parse Atom Trailing \\ (pos 3)"},
    // A range that ends in the terminator is never stepped over.
    {"", "[\\x00-\\", 110, 7, "TRegexEngine(comp): Parse Atom Trailing \\ (pos 7)"},
};

TEST(RegexCompilerErrors, BadPatternsRaiseTheirCodeAtTheirPosition) {
  for (const auto& c : kErrorCases) {
    const std::string where = "flags '" + c.flags + "' pattern «" + c.pattern + "»";
    TRegexEngine engine;
    try {
      Compile(engine, c.pattern, c.flags);
      ADD_FAILURE() << where << ": compiled";
    } catch (const ERegexEngine& e) {
      EXPECT_EQ(e.Code, c.code) << where;
      // The exception carries the position, because the engine's own PatternOffset is back at 0
      // when the error is caught.
      EXPECT_EQ(e.PatternOffset, c.offset) << where;
      EXPECT_EQ(std::string(e.what()), c.message) << where;
    }
    // The failure leaves no program and no compilation running.
    EXPECT_TRUE(engine.CompiledProgram().empty()) << where;
    EXPECT_EQ(engine.PatternOffset(), 0) << where;
  }
}

// A derived RaiseError that returns: every routine gives up with its failure result at once, so
// the compile ends without a program and nothing reads past the pattern.
class TRecordingEngine : public TRegexEngine {
public:
  // The codes in the order in which they were raised. The test compares the first and leaves open
  // whether more follow while the routines return.
  std::vector<int> codes;
  void RaiseError(int code) override { codes.push_back(code); }
};

TEST(RegexCompilerErrors, ARaiseErrorThatReturnsEndsTheCompile) {
  for (const auto& c : kErrorCases) {
    TRecordingEngine engine;
    engine.SetExpression(c.pattern);
    engine.SetModifierFlags(FlagsFrom(c.flags));
    engine.SetInputString("");
    // Exec is called here and not through Compile because its result matters: with no exception,
    // false is what tells the caller that the search failed.
    EXPECT_FALSE(engine.Exec()) << c.pattern;
    // A fatal check, because front() on an empty vector is undefined behaviour.
    ASSERT_FALSE(engine.codes.empty()) << c.pattern;
    EXPECT_EQ(engine.codes.front(), c.code) << c.pattern;
    EXPECT_TRUE(engine.CompiledProgram().empty()) << c.pattern;
  }
}

TEST(RegexCompilerErrors, QuantifiableForms) {
  // A ? is accepted over an operand that can match empty, where * and + raise 106: "^?" compiles
  // and "^*" does not. "(a{0,1})*" compiles as well, while kErrorCases refuses "(a?)+" and
  // "(a{0})*", so the brace form and ? are not interchangeable under a star.
  for (const char* pattern : {"(a*)?", "^?", "(a{0,1})*", "\\b?", "(?i)?", "()?", "(a?)??"}) {
    TRegexEngine engine;
    EXPECT_NO_THROW(Compile(engine, pattern)) << pattern;
    EXPECT_FALSE(engine.CompiledProgram().empty()) << pattern;
  }
}

TEST(RegexCompilerErrors, FailedCompileDiscardsTheOldProgramAndRetriesNextSearch) {
  TRegexEngine engine;
  Compile(engine, "abc");
  ASSERT_FALSE(engine.CompiledProgram().empty());
  // Setting a bad pattern raises nothing by itself; the error comes from Exec. After it the
  // program for "abc" is gone, so the engine cannot go on matching an expression that is no longer
  // set.
  engine.SetExpression("ab(");
  EXPECT_THROW(engine.Exec(), ERegexEngine);
  EXPECT_TRUE(engine.CompiledProgram().empty());
  EXPECT_EQ(engine.MustContain(), "");
  // The same pattern fails again at the next search.
  EXPECT_THROW(engine.Exec(), ERegexEngine);
  engine.SetExpression("ab");
  engine.SetInputString("xab");
  // The same engine works again once it has a valid pattern, and the first-char hint below belongs
  // to the new program.
  EXPECT_TRUE(engine.Exec());
  EXPECT_EQ(engine.FirstCharHint(), 'a');
}

// A case swap that answers differently from one call to the next is asked once per char, before
// the sizing pass, and both passes read those answers: they agree, and the program is the one of
// the answers it gave then.
char CaseSwapThatChangesItsMind(void* context, char c) {
  // context is the address of the test's counter, so the answer depends on how many chars were
  // asked before this one.
  int& calls = *static_cast<int*>(context);
  const bool swapping = calls >= 2; // the answers for chars 0 and 1
  ++calls;
  return swapping ? TRegexEngine::DefaultSwapCase(nullptr, c) : c;
}

char CaseSwapThatStopsSwapping(void* context, char c) {
  int& calls = *static_cast<int*>(context);
  // The opposite case: swapping stops after two questions. Asked in char order, those are chars 0
  // and 1, which are no letters, so "a" and "b" get no other case.
  const bool swapping = calls < 2;
  ++calls;
  return swapping ? TRegexEngine::DefaultSwapCase(nullptr, c) : c;
}

TEST(RegexCompilerErrors, ACaseSwapThatChangesItsMindGivesBothPassesTheSameAnswers) {
  const struct {
    TSwapCaseFunc swap;
    // Whether "[ab]" has to accept "A" and "B" too, which follows from the answers given when the
    // letters were asked.
    bool matchesOtherCase;
  } cases[] = {{&CaseSwapThatChangesItsMind, true}, {&CaseSwapThatStopsSwapping, false}};
  for (const auto& c : cases) {
    // Declared before the engine, which holds its address, and therefore destroyed after it.
    int calls = 0;
    TRegexEngine engine;
    engine.SetSwapCase(c.swap, &calls);
    engine.SetModifierFlag(miI, true);
    engine.SetExpression("x[ab]y");
    engine.SetInputString("xAy xby");
    ASSERT_TRUE(engine.Exec());
    // In "xAy xby" the first word starts at 1 and the second at 5. If "A" is in the set, the match
    // is at 1; if not, the search has to go on to "xby".
    EXPECT_EQ(engine.MatchStart(0), c.matchesOtherCase ? 1 : 5);
    // One question for each of the 256 char values. The count is read after Exec, so it also shows
    // that matching asks nothing further.
    EXPECT_EQ(calls, 256);
  }
}

// --- Both passes agree -----------------------------------------------------------------------

TEST(RegexCompilerPasses, EmittedProgramsAreWellFormed) {
  // Pairs of flags and pattern. The two tables are used again for their patterns alone, so a row
  // added there is checked for sound links here as well.
  std::vector<std::pair<std::string, std::string>> patterns;
  for (const auto& c : kDumpCases)
    patterns.emplace_back(c.flags, c.pattern);
  for (const auto& c : kHintCases)
    patterns.emplace_back(c.flags, c.pattern);
  for (const char* p : {"(a|b)*c", "((ab)|c)*d", "(a{0,3})*b", "(a|b){1,}c", "(a|ab){1,2}c",
                        "((ab)*?c){2}", "(a(b(c)*)+)?d", "x(?i)[a-f]+(y|z)??\\1{2,5}?",
                        "(?x) a (b | c) # note\n d* [^\\s\\d]+", "[a-z]{3}(?-g)(q+|r*)s?",
                        "^(\\w+)\\s*=\\s*(.*?)$|^\\[(.+)\\]$", "(?m)^a|b$|(c)|", "\\x{ff}+\\Z"}) {
    patterns.emplace_back("", p);
    // A second round with other opcodes: case-blind literals, line anchors, lazy repeats and a dot
    // that stops at separators. This test catches no ERegexEngine, so a pattern added to the list
    // has to compile under both sets of flags.
    patterns.emplace_back("im-gs", p);
  }
  for (const auto& [flags, pattern] : patterns) {
    TRegexEngine engine;
    Compile(engine, pattern, flags);
    ExpectWellFormed(DumpRegexProgram(engine.CompiledProgram()), pattern);
  }
}

// Patterns made of the syntax's special chars either compile to a well-formed program or raise an
// ERegexEngine; none reads or writes outside its pattern or program (the sanitizer build checks).
TEST(RegexCompilerPasses, RandomPatternsCompileOrFailCleanly) {
  const std::string alphabet = "ab(()[]{}|*+?^$.\\-x0123,#:i-sgm \n";
  // A fixed seed gives the same 20,000 patterns on every run, so a failure can be reproduced.
  uint32_t seed = 12345;
  auto nextRandom = [&seed] {
    // uint32_t arithmetic wraps modulo 2^32, as this kind of generator needs. The upper 16 bits
    // are returned, because the lowest bits of such a sequence repeat after very short cycles.
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  int compiled = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string pattern;
    const auto length = 1 + nextRandom() % 12;
    for (uint32_t k = 0; k < length; ++k)
      pattern += alphabet[nextRandom() % alphabet.size()];
    const char* flags[] = {"", "i", "x", "m-gs"};
    TRegexEngine engine;
    try {
      Compile(engine, pattern, flags[n % 4]);
    } catch (const ERegexEngine& e) {
      // The compile errors in kErrorCases lie between 102 and 127, while errors of the search
      // itself, such as 1005, are above 1000. A larger code would mean that the pattern compiled
      // and the search then failed.
      EXPECT_LT(e.Code, 1000) << pattern;
      EXPECT_TRUE(engine.CompiledProgram().empty()) << pattern;
      // A refused pattern leaves no program, so there is nothing to list.
      continue;
    }
    ++compiled;
    ExpectWellFormed(DumpRegexProgram(engine.CompiledProgram()), pattern);
  }
  // Keeps the test from passing idly: if nearly all patterns were refused, the check of the links
  // would hardly run.
  EXPECT_GT(compiled, 1000);
}

TEST(RegexCompilerPasses, LongPatternsCompileInOnePass) {
  const int pieces = 200000;
  std::string options;
  for (int i = 0; i < pieces; ++i)
    options += "a?";
  TRegexEngine engine;
  // The 22 bytes are the shape that "a?" has in kDumpCases: opAlternative 5, the literal 7, the
  // empty second opAlternative 5 and opEmpty 5. With 11 fixed bytes, 200,000 pieces make
  // 4,400,011.
  Compile(engine, options);
  // signature, opAlternative, 22 bytes per greedy option, opEnd
  EXPECT_EQ(engine.CompiledProgram().size(), 1u + 5u + 22u * pieces + 5u);
  // With all pieces optional the pattern matches the empty text, so a match can begin at any char,
  // also at one that the pattern does not name.
  EXPECT_TRUE(engine.FirstCharSetHas('z'));

  std::string alternatives = "a";
  // Starts at 1 because the first "a" has no bar before it; that gives 200,000 alternatives in
  // all. Each takes 5 bytes for opAlternative and 7 for its literal, together 2,400,006 with the
  // signature and opEnd.
  for (int i = 1; i < pieces; ++i)
    alternatives += "|a";
  Compile(engine, alternatives);
  EXPECT_EQ(engine.CompiledProgram().size(), 1u + 12u * pieces + 5u);

  // Comments without special chars between them, each ending a literal run.
  std::string commented = "(?x)";
  for (int i = 0; i < pieces; ++i)
    commented += "ab #c d e f\n";
  // The flags are passed anew by Compile, so x comes from the "(?x)" in the pattern, whose
  // opComment is the second fixed 5. A piece takes 8 bytes for the literal "ab" and 5 for the
  // opComment of its note, so the program has 2,600,016 bytes.
  Compile(engine, commented);
  EXPECT_EQ(engine.CompiledProgram().size(), 1u + 5u + 5u + 13u * pieces + 5u);
}

} // namespace
