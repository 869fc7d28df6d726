// The shapes on which a plain backtracker's time explodes, as a table of cases: a pattern over
// a subject of one char repeated n times (with a lead and a tail), and the matches expected for
// n. Entry point: ShapeCases. Used by RegexMemoTest and DeepSubjectTest.
#pragma once

#include "support/MatchTable.h"

#include <functional>
#include <string>
#include <vector>

using TMatches = std::vector<TMatchSpans>;

struct TShapeCase {
  std::string flags;
  std::string pattern;
  char unit;
  std::string tail;
  std::function<TMatches(int n)> expected; // the spans for the run alone (see Shifted)
  std::string lead = "";                   // chars before the run
};

const std::vector<TShapeCase>& ShapeCases();
void PrintTo(const TShapeCase& shape, std::ostream* os);

// lead + unit x n + tail.
std::string SubjectOf(const TShapeCase& c, int n);
// The expected matches for n, every set start moved by the lead's length.
TMatches ExpectedFor(const TShapeCase& c, int n);
