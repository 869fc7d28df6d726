// Tests of the two ways the host shows a run: the transcript (host/TraceView.cpp) and the plain
// result output (host/ResultPrinter.cpp).
#include "HostError.h"
#include "ResultPrinter.h"
#include "TraceView.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace quillbox {
namespace {

// Calls the event methods of both views directly, with no session between, and compares the exact
// text left in string streams. The transcript view writes each event tried here as one
// tab-separated line to a single stream. The result printer divides its output: hits go to its
// first stream, while notes, boxes and warnings go to its second. Most tests end by comparing the
// whole stream, so a changed separator, escape or stray line fails them.
TEST(TraceView, WritesWindowBoxesAndIdleState) {
  std::ostringstream out;
  TTraceView view(out);
  view.WindowShown({917, 0, 353, 226});
  view.MessageBoxShown("did not find any results");
  view.ErrorBoxShown("TRegexEngine(comp): Unmatched [] (pos 3)\r\nsecond line");
  view.FindReturned({"File Find", "&Find", true, ""});
  view.FindReturned({"Busy searching...", "Busy..", false, "Warning: save"});
  EXPECT_EQ(out.str(), "window\t917\t0\t353\t226\n"
                       "message\tdid not find any results\n"
                       "error\tTRegexEngine(comp): Unmatched [] (pos 3)\\r\\nsecond line\n"
                       "idle\tFile Find\t&Find\t1\t\n"
                       "idle\tBusy searching...\tBusy..\t0\tWarning: save\n");
}

// The third value of a hit is printed unchanged as the column, while the fourth is a line index
// from zero that is printed plus one. Index 2147483647 must come out as 2147483648, so the
// addition has to be done in more than 32 bits.
TEST(ResultPrinter, PrintsHitsAsFileLineColumnTextWithLinesFromOne) {
  std::ostringstream out;
  WriteResultLine(out, {"dir/a.txt", "x:y\tz", 7, 0, 3});
  WriteResultLine(out, {"a", "", 1, 2147483647, 0});
  EXPECT_EQ(out.str(), "dir/a.txt:1:7:x:y\tz\na:2147483648:1:\n");
}

TEST(ResultPrinter, PrintsTheControlBytesOfAHitsLineEscaped) {
  std::ostringstream out;
  // The explicit length of 16 keeps the text beyond its embedded NUL, and the literal is split
  // because the E of ELF would otherwise be read as another hex digit. Tab and backslash are
  // expected unescaped.
  WriteResultLine(out, {"bin",
                        std::string("\x7f"
                                    "ELF\0\x1b[2Jbeta\tx\\",
                                    16),
                        9, 0, 4});
  EXPECT_EQ(out.str(), "bin:1:9:\\x7fELF\\x00\\x1b[2Jbeta\tx\\\n");
}

TEST(ResultPrinter, LeavesOutTheHitsOfTheOutputFileWithOneNote) {
  std::ostringstream out;
  std::ostringstream err;
  int tests = 0;
  // The count traces as a.txt, out.txt once for its two adjacent hits, then b.txt, which makes
  // three. The next call brings out.txt back after b.txt and makes four, yet the note must not be
  // repeated.
  TResultPrinter printer(out, err, [&tests](const std::string& fileName) {
    ++tests;
    return fileName == "out.txt";
  });
  const TSearchResult results[] = {{"a.txt", "beta", 1, 0, 4},
                                   {"out.txt", "a.txt:1:1:beta", 11, 0, 4},
                                   {"out.txt", "a.txt:1:1:beta", 11, 1, 4},
                                   {"b.txt", "beta", 1, 0, 4}};
  printer.ShowNewResults(results);
  printer.ShowNewResults(std::span(results).subspan(1, 1));
  printer.FindReturned({"File Find", "&Find", true, ""});
  EXPECT_EQ(out.str(), "a.txt:1:1:beta\nb.txt:1:1:beta\n");
  EXPECT_EQ(err.str(),
            "quillbox: note: the hits in 'out.txt' are left out: the results are written to "
            "that file\n");
  // A name is tested once for the hits that follow each other.
  EXPECT_EQ(tests, 4);
}

TEST(ResultPrinter, RaisesAFailedWriteOnceAndWritesNoMore) {
  std::ostringstream out;
  std::ostringstream err;
  TResultPrinter printer(out, err);
  // The stream has no exception mask, so setting the bit throws nothing here and the EHostError
  // below can come only from the printer.
  out.setstate(std::ios::badbit);
  const TSearchResult hit{"a.txt", "beta", 1, 0, 4};
  EXPECT_THROW(printer.ShowNewResults(std::span(&hit, 1)), EHostError);
  EXPECT_NO_THROW(printer.ShowNewResults(std::span(&hit, 1)));
  EXPECT_NO_THROW(printer.FindReturned({"File Find", "&Find", true, ""}));
  // Boxes go to the other stream, so they must still appear after result output has failed.
  printer.MessageBoxShown("did not find any results");
  EXPECT_EQ(err.str(), "quillbox: did not find any results\n");
}

TEST(ResultPrinter, SendsBoxesAndTheWarningToStandardError) {
  std::ostringstream out;
  std::ostringstream err;
  TResultPrinter printer(out, err);
  // The window and the host function call must leave no text in either stream, and a return with
  // an empty warning adds no line.
  printer.WindowShown({1, 2, 3, 4});
  printer.HostFunctionCalled("qbClearSearchResults", {});
  printer.MessageBoxShown("Enter a search phrase");
  printer.ErrorBoxShown("Cannot open file tree/gone.txt");
  printer.FindReturned({"File Find", "&Find", true, ""});
  printer.FindReturned({"File Find", "&Find", true, "Warning: save files first"});
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "quillbox: Enter a search phrase\n"
                       "quillbox: error: Cannot open file tree/gone.txt\n"
                       "quillbox: Warning: save files first\n");
}

} // namespace
} // namespace quillbox
