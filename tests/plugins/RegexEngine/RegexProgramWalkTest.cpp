// Tests of the program's successor walk (RegexProgramWalk.h): the edges of each kind of node, read
// from compiled programs; every edge ends at a node of the program; TProgramNodes indexes every
// node; TReachWalk visits each node once whatever the number of starts.
#include "RegexProgramWalk.h"
#include "RegexEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace regex_program;

namespace {

struct TCompiled {
  std::string program;

  explicit TCompiled(const std::string& pattern) {
    TRegexEngine engine;
    engine.SetExpression(pattern);
    engine.SetInputString("");
    engine.Exec(); // compiles the pattern
    program = std::string(engine.CompiledProgram());
  }
  const char* Data() const { return program.data(); }
  int32_t Size() const { return static_cast<int32_t>(program.size()); }
};

struct TStep {
  std::string from; // the opcode names, as the dump prints them (without a group's number)
  TEdge edge;
  std::string to;
  bool operator==(const TStep&) const = default;
};

std::string NameOf(const char* node) {
  return FactsOf(OpcodeOf(node)).name;
}

std::vector<TStep> StepsOf(const TCompiled& compiled) {
  std::vector<TStep> steps;
  ForEachNode(compiled.Data(), compiled.Size(), [&](const char* node) {
    ForEachSuccessor(node, [&](const char* to, TEdge edge) {
      steps.push_back({NameOf(node), edge, NameOf(to)});
    });
  });
  return steps;
}

bool HasStep(const std::vector<TStep>& steps, const TStep& step) {
  for (const TStep& s : steps)
    if (s == step)
      return true;
  return false;
}

int CountFrom(const std::vector<TStep>& steps, const std::string& from, TEdge edge) {
  int count = 0;
  for (const TStep& s : steps)
    count += s.from == from && s.edge == edge;
  return count;
}

TEST(ProgramWalkTest, EachKindOfNodeHasTheEdgesThatMatchingCanTake) {
  // An alternation: each alternative leads to its own chain and to the next one of its list;
  // the last one to its chain only.
  const std::vector<TStep> alternation = StepsOf(TCompiled("ab|cd|ef"));
  EXPECT_EQ(CountFrom(alternation, "opAlternative", edAlternative), 3);
  EXPECT_EQ(CountFrom(alternation, "opAlternative", edNextAlternative), 2);
  EXPECT_TRUE(HasStep(alternation, {"opAlternative", edNextAlternative, "opAlternative"}));
  EXPECT_EQ(CountFrom(alternation, "opEnd", edNext), 0);

  // A simple repeat: its operand, and what follows it.
  const std::vector<TStep> repeat = StepsOf(TCompiled("x\\d*y"));
  EXPECT_TRUE(HasStep(repeat, {"opStar", edRepeatOperand, "opDigit"}));
  EXPECT_TRUE(HasStep(repeat, {"opStar", edNext, "opLiteral"}));

  // A counted loop over a group: the entry leads to the loop end node, which leads to the body
  // (the group's open) and to what follows the loop.
  const std::vector<TStep> loop = StepsOf(TCompiled("(ab|c){2,5}d"));
  EXPECT_TRUE(HasStep(loop, {"opLoopEntry", edNext, "opLoop"}));
  EXPECT_TRUE(HasStep(loop, {"opLoop", edLoopBody, "opOpen"}));
  EXPECT_TRUE(HasStep(loop, {"opLoop", edNext, "opLiteral"}));
  EXPECT_TRUE(HasStep(loop, {"opClose", edNext, "opLoop"}));

  // A complex "*": the body's end jumps back to the start of the loop.
  const std::vector<TStep> star = StepsOf(TCompiled("(ab|c)*d"));
  EXPECT_EQ(CountFrom(star, "opJumpBack", edJumpBack), 1);
  EXPECT_EQ(CountFrom(star, "opJumpBack", edNext), 0);
}

TEST(ProgramWalkTest, LoopOfEntryReadsTheCountsBodyAndExitOfItsLoop) {
  const TCompiled compiled("x(ab){2,5}?y");
  const char* entry = nullptr;
  ForEachNode(compiled.Data(), compiled.Size(), [&](const char* node) {
    if (OpcodeOf(node) == opLoopEntry)
      entry = node;
  });
  ASSERT_NE(entry, nullptr);
  const TLoopOfEntry loop = LoopOfEntry(entry);
  ASSERT_NE(loop.loopEnd, nullptr);
  EXPECT_EQ(OpcodeOf(loop.loopEnd), opLoopLazy);
  EXPECT_EQ(loop.min, 2);
  EXPECT_EQ(loop.max, 5);
  EXPECT_TRUE(IsGroupOpen(OpcodeOf(loop.body)));
  ASSERT_NE(loop.exit, nullptr);
  EXPECT_EQ(NameOf(loop.exit), "opLiteral");
  EXPECT_EQ(OperandOf(loop.exit)[0], 'y');
}

TEST(ProgramWalkTest, EveryEdgeEndsAtANodeOfTheProgram) {
  for (const char* pattern : {"a", "a|b|cd|(e|f)*g", "(a+b?)*c", "(ab)+?c", "x(a|b){3,5}?y",
                              "(a|bc)+d", "^((a)|b)*\\2$", "(((a{2,6}){2,6}){2,6})[!?]",
                              "\\bstruct\\s+\\w+\\s*\\{", "(?m-s)^.{100,}$", "(.*a){12}b"}) {
    SCOPED_TRACE(pattern);
    const TCompiled compiled(pattern);
    const TProgramNodes nodes(compiled.Data(), compiled.Size());
    ASSERT_TRUE(nodes.valid);
    ASSERT_GT(nodes.Count(), 0);
    EXPECT_EQ(nodes.offsets.front(), 1);
    for (int32_t i = 0; i < nodes.Count(); ++i) {
      const char* node = nodes.Node(i);
      EXPECT_EQ(nodes.IndexOf(node), i);
      ForEachSuccessor(node, [&](const char* to, TEdge edge) {
        if (edge == edRepeatOperand)
          EXPECT_EQ(to, RepeatOperandOf(node)); // inside the repeat's own bytes
        else
          EXPECT_GE(nodes.IndexOf(to), 0) << "edge " << int{edge} << " from " << NameOf(node);
        // Only the edges that close a loop lead backwards.
        EXPECT_EQ(to < node, edge == edLoopBody || edge == edJumpBack) << NameOf(node);
      });
    }
  }
}

TEST(ProgramWalkTest, TheReachWalkVisitsEachNodeOnceFromAnyNumberOfStarts) {
  std::string pattern;
  for (int i = 0; i < 1000; ++i)
    pattern += "a|";
  pattern += "(b|c)*d";
  const TCompiled compiled(pattern);
  const TProgramNodes nodes(compiled.Data(), compiled.Size());
  TReachWalk walk(compiled.Data(), compiled.Size());
  for (int round = 0; round < 2; ++round)
    for (int32_t i = 0; i < nodes.Count(); ++i)
      walk.Push(nodes.Node(i));
  walk.Push(nullptr);
  std::vector<int> visits(static_cast<size_t>(nodes.Count()), 0);
  walk.Run([&](const char* node) {
    ++visits[static_cast<size_t>(nodes.IndexOf(node))];
    ForEachSuccessor(node, [&](const char* to, TEdge edge) {
      if (edge != edRepeatOperand)
        walk.Push(to);
    });
  });
  for (int32_t i = 0; i < nodes.Count(); ++i)
    EXPECT_EQ(visits[static_cast<size_t>(i)], 1) << "node " << i << " " << NameOf(nodes.Node(i));
}

TEST(ProgramWalkTest, AReachWalkFromTheStartReachesOnlyWhatMatchingCanReach) {
  // From the start of «a|b», the nodes of both alternatives and opEnd; from the second
  // alternative alone, not the first one's chain.
  const TCompiled compiled("ab|cd");
  const char* second = NextNodeOf(compiled.Data() + 1);
  ASSERT_TRUE(IsAlternative(second));
  TReachWalk walk(compiled.Data(), compiled.Size());
  walk.Push(second);
  std::string texts;
  walk.Run([&](const char* node) {
    if (OpcodeOf(node) == opLiteral)
      texts += OperandOf(node);
    ForEachSuccessor(node, [&](const char* to, TEdge) { walk.Push(to); });
  });
  EXPECT_EQ(texts, "cd");
  EXPECT_FALSE(walk.Seen(compiled.Data() + 1));
}

} // namespace
