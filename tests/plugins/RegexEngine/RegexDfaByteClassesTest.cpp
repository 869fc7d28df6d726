// The byte classes of an automaton (plugins/RegexEngine/RegexDfaByteClasses.cpp): bytes that no
// set tells apart share a class, every set splits the classes it cuts, and the profiles' sets
// (word chars, line breaks, the paired separator) split them only when an assertion reads them.
#include "RegexDfaByteClasses.h"
#include "support/CompiledPrograms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace regex_dfa;

TRegexCharSet SetOf(const std::string& chars) {
  TRegexCharSet set;
  for (const char c : chars)
    set.Add(static_cast<unsigned char>(c));
  return set;
}

TEST(RegexDfaByteClasses, GroupTheBytesThatNoSetTellsApart) {
  const TByteClasses classes = ByteClassesOf({SetOf("abc"), SetOf("b"), SetOf("cx")}, {});
  // {a}, {b}, {c}, {x} and the rest.
  EXPECT_EQ(classes.Count(), 5);
  const auto of = [&](char c) { return classes.classOf[static_cast<unsigned char>(c)]; };
  EXPECT_NE(of('a'), of('b'));
  EXPECT_NE(of('a'), of('c'));
  EXPECT_NE(of('c'), of('x'));
  EXPECT_EQ(of('y'), of('\0'));
  EXPECT_EQ(of('y'), of('\xff'));
  // Numbered by their least bytes, each represented by it.
  EXPECT_EQ(of('\0'), 0);
  EXPECT_EQ(classes.representative[of('b')], 'b');
  EXPECT_EQ(classes.representative[of('z')], 0);
}

TEST(RegexDfaByteClasses, TheSetsOfAProgramAndItsAssertions) {
  const auto countFor = [](const std::string& pattern) {
    const regex_program::TCompiledProgram program = ProgramOf(pattern);
    const TNfa nfa = BuildNfa(program);
    return ByteClassesOf(nfa.sets, ProfileSetsOf(program.chars, nfa.assertionsUsed)).Count();
  };
  // "a" and the rest.
  EXPECT_EQ(countFor("a+"), 2);
  // "\b" reads the word chars: "a", the other word chars, the rest.
  EXPECT_EQ(countFor("\\ba"), 3);
  // A multi-line "$" reads the line breaks and the paired separator's second char: "a", CR, LF
  // and the rest.
  EXPECT_EQ(countFor("(?m)a$"), 4);
}

} // namespace
