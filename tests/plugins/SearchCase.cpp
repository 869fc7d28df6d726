// Shared by the plain and regular-expression search tests: the one-file search and the check of
// its hits. Entry point: TSearchTest::ExpectHits.
// Used by tests/plugins/PlainSearchTest.cpp and tests/plugins/RegexSearchTest.cpp.
#include "SearchCase.h"

std::vector<THit> TSearchTest::SearchFile(const std::string& bytes, const std::string& phrase,
                                          bool regex, bool caseSensitive) {
  folder.Write("searched.txt", bytes);
  ShowWindow();
  Type(form1::edFolder, folder.Path());
  Type(form1::edFileType, "searched.txt");
  Type(form1::edSearch, phrase);
  Tick(form1::cbRegex, regex);
  Tick(form1::cbCaseSensitive, caseSensitive);
  ClickFind();
  EXPECT_TRUE(host.errors.empty()) << testing::PrintToString(host.errors);
  return host.results;
}

void TSearchTest::ExpectHits(const TSearchCase& c, bool regex) {
  std::vector<THit> expected;
  for (const TExpectedHit& hit : c.hits) {
    expected.push_back(THit{folder / "searched.txt", hit.Text, hit.Column, hit.Line, hit.Length});
  }
  EXPECT_EQ(SearchFile(c.bytes, c.phrase, regex, c.caseSensitive), expected);
  const std::vector<std::string> noResults{"did not find any results"};
  EXPECT_EQ(host.messages, expected.empty() ? noResults : std::vector<std::string>{});
}
