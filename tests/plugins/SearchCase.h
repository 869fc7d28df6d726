// Shared by the plain and regular-expression search tests: one file's bytes searched for one
// phrase, and the hits expected of it. Entry point: TSearchTest::SearchFile.
// Used by tests/plugins/PlainSearchTest.cpp and tests/plugins/RegexSearchTest.cpp.
#pragma once

#include "TempFolder.h"
#include "TestHost.h"

#include <string>
#include <vector>

// A hit without its file name: the line text, column, line and length.
struct TExpectedHit {
  std::string Text;
  int Column;
  int Line;
  int Length;
};

struct TSearchCase {
  const char* name;
  std::string bytes;
  std::string phrase;
  bool caseSensitive;
  std::vector<TExpectedHit> hits;
};

inline void PrintTo(const TSearchCase& c, std::ostream* out) {
  *out << c.name;
}

class TSearchTest : public THostTest {
protected:
  // Searches a folder holding only this file; returns the hits, checked to name the file.
  std::vector<THit> SearchFile(const std::string& bytes, const std::string& phrase, bool regex,
                               bool caseSensitive);
  void ExpectHits(const TSearchCase& c, bool regex);

  TTempFolder folder;
};
