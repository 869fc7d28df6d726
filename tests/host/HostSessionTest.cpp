// Tests of the host's side of the host functions (host/HostSession.cpp), seen through the
// transcript and the plain result output.
#include "HostSession.h"
#include "ResultPrinter.h"
#include "TraceView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillbox {
namespace {

// Sets up the host sessions that these tests drive the way a plug-in would, then checks through
// what the view wrote to string streams, what the view counted, or what the session's getters
// return. The session takes its starting state from a setup like this one: a main window
// rectangle, three editors of which the middle one has no name, and the modified flag on. Results
// wait in the session until messages are processed or a box is shown, and only then reach a
// printing view. Each test builds its own streams, view and session, with the view declared before
// the session that refers to it.
THostSetup EditorsSetup() {
  return {TMainWindowRect{10, 20, 1000, 700}, {"first.txt", "", "dir/third file.txt"}, true};
}

TEST(HostSession, AnswersEachHostFunctionAndTracesIt) {
  std::ostringstream out;
  TTraceView view(out);
  THostSession session(EditorsSetup(), view);

  int32_t rect[4] = {};
  char name[32];
  // The calls run in the same order as the expected transcript, so the one string compare at the
  // end also checks that each call is traced once and in sequence.
  EXPECT_EQ(session.SetParentToMainWin(77), 1);
  EXPECT_EQ(session.GetMainWinPos(rect), 1);
  EXPECT_EQ(session.ClearSearchResults(), 1);
  EXPECT_EQ(session.GetEdCount(), 3);
  EXPECT_EQ(session.FilesModified(), 1);
  // The length leaves out the terminating NUL: "dir/third file.txt" has 18 chars, so the next call
  // passes a size of 19 to get the whole name.
  EXPECT_EQ(session.GetEdFileNameLen(2), 18);
  EXPECT_EQ(session.GetEdFileName(2, name, 19), 1);
  // The tab in the name and the backslash in the text come out escaped in the transcript, because
  // a raw tab there would read as a field separator.
  EXPECT_EQ(session.AddSearchResult("dir/a\tb.txt", "x\\y", 3, 0, 2), 1);
  EXPECT_EQ(session.AppProcessMessages(), 1);

  EXPECT_EQ(session.ParentWindow(), 77u);
  EXPECT_EQ((std::vector<int32_t>(rect, rect + 4)), (std::vector<int32_t>{10, 20, 1000, 700}));
  EXPECT_STREQ(name, "dir/third file.txt");
  EXPECT_EQ(out.str(), "qbSetParentToMainWin\n"
                       "qbGetMainWinPos\n"
                       "qbClearSearchResults\n"
                       "qbGetEdCount\t3\n"
                       "qbFilesModified\t1\n"
                       "qbGetEdFileNameLen\t2\t18\n"
                       "qbGetEdFileName\t2\t19\n"
                       "qbAddSearchResult\tdir/a\\tb.txt\tx\\\\y\t3\t0\t2\n"
                       "qbAppProcessMessages\n");
}

// The transcript written to a file that is searched leaves that file's hits out, with one note.
TEST(HostSession, LeavesTheHitsOfTheTranscriptsOwnFileOutOfIt) {
  std::ostringstream out;
  std::ostringstream err;
  // The predicate tells the view which file name is its own output; the note about left-out hits
  // goes to the second stream, so it can't mix with the transcript.
  TTraceView view(out, err, [](const std::string& name) { return name == "out.txt"; });
  THostSession session(EditorsSetup(), view);
  session.AddSearchResult("a.txt", "beta", 1, 0, 4);
  session.AddSearchResult("out.txt", "qbAddSearchResult", 3, 4, 4);
  session.AddSearchResult("out.txt", "qbAddSearchResult", 3, 5, 4);
  session.AddSearchResult("b.txt", "beta", 1, 0, 4);
  EXPECT_EQ(out.str(), "qbAddSearchResult\ta.txt\tbeta\t1\t0\t4\n"
                       "qbAddSearchResult\tb.txt\tbeta\t1\t0\t4\n");
  EXPECT_EQ(err.str(),
            "quillbox: note: the hits in 'out.txt' are left out: the results are written "
            "to that file\n");
  // The count is of hits reported, not of hits traced: two were written and two left out, which
  // gives 4.
  EXPECT_EQ(session.HitsReported(), 4);
}

TEST(HostSession, GivesEditorNamesWithinTheBufferOnly) {
  std::ostringstream out;
  TTraceView view(out);
  THostSession session(EditorsSetup(), view);
  const struct {
    int32_t Index;
    int32_t Size;
    int32_t Length;
    // "untouched" stands for a call that must not write at all, as opposed to "", where a lone NUL
    // is written.
    std::string Written;
  } cases[] = {
      {0, 10, 9, "first.txt"}, {0, 6, 9, "first"}, // cut so that the NUL fits
      {0, 1, 9, ""},                               // room for the NUL alone
      {1, 10, 0, ""},                              // an editor without a name
      {3, 10, 0, ""},                              // past the last editor
      {-1, 10, 0, ""},                             // before the first
      {0, 0, 9, "untouched"},                      // no room at all
      {0, -5, 9, "untouched"},
  };
  for (const auto& c : cases) {
    char buffer[16];
    // The buffer is refilled for each case, so text from an earlier case can't pass for this one's
    // result.
    std::strcpy(buffer, "untouched");
    // The length ignores the buffer size: with size 6 it is still 9, though only "first" and the
    // NUL fit.
    EXPECT_EQ(session.GetEdFileNameLen(c.Index), c.Length) << c.Index;
    session.GetEdFileName(c.Index, buffer, c.Size);
    EXPECT_EQ(std::string(buffer), c.Written) << c.Index << " size " << c.Size;
  }
  EXPECT_EQ(session.GetEdFileName(0, nullptr, 10), 0);
  EXPECT_EQ(session.GetMainWinPos(nullptr), 0);
}

TEST(HostSession, KeepsResultsUntilShownOrClearedAndCountsEveryHit) {
  std::ostringstream out;
  TTraceView view(out);
  THostSession session({}, view);
  session.AddSearchResult("a.txt", "line", 1, 0, 4);
  session.ClearSearchResults();
  // Null strings are taken as empty ones, and the hit still counts.
  session.AddSearchResult(nullptr, nullptr, 2, 5, 0);

  // The hit added before the clear is gone, so index 0 is the second one; the size is asserted
  // because the next lines index into the list.
  ASSERT_EQ(session.PendingResults().size(), 1u);
  EXPECT_EQ(session.PendingResults()[0].FileName, "");
  EXPECT_EQ(session.PendingResults()[0].Line, 5);
  session.AppProcessMessages();
  EXPECT_TRUE(session.PendingResults().empty());
  // Neither clearing nor showing lowers the count: one hit was cleared, one was shown, and both
  // are in it.
  EXPECT_EQ(session.HitsReported(), 2);
  EXPECT_FALSE(session.AnyErrorBoxShown());
  session.ShowErrorBox("Cannot open file x");
  EXPECT_TRUE(session.AnyErrorBoxShown());
}

TEST(HostSession, TellsARefusalFromTheMessageOfAnEmptyResult) {
  std::ostringstream out;
  TTraceView view(out);
  THostSession session({}, view);
  session.ShowMessageBox("did not find any results");
  EXPECT_FALSE(session.AnyRefusalShown());
  EXPECT_FALSE(session.AnyErrorBoxShown());
  for (const char* refusal : {"Enter a search phrase", "No files are open"}) {
    // A new session for each text keeps the flag raised by the first refusal from making the
    // second one pass.
    THostSession refused({}, view);
    refused.ShowMessageBox(refusal);
    EXPECT_TRUE(refused.AnyRefusalShown()) << refusal;
    EXPECT_FALSE(refused.AnyErrorBoxShown()) << refusal;
  }
}

TEST(HostSession, PrintsResultsWhenItProcessesMessagesAndBeforeEachBox) {
  std::ostringstream out;
  std::ostringstream err;
  TResultPrinter printer(out, err);
  THostSession session({}, printer);

  session.AddSearchResult("a.txt", "alpha", 1, 0, 5);
  EXPECT_EQ(out.str(), "");
  session.AppProcessMessages();
  // The second call has nothing pending and must not print the first hit again.
  session.AppProcessMessages();
  EXPECT_EQ(out.str(), "a.txt:1:1:alpha\n");
  session.AddSearchResult("b.txt", "beta", 2, 9, 1);
  session.ShowMessageBox("did not find any results");
  EXPECT_EQ(out.str(), "a.txt:1:1:alpha\nb.txt:10:2:beta\n");
  EXPECT_EQ(err.str(), "quillbox: did not find any results\n");
}

TEST(HostSession, KeepsOnlyTheCutOfALongLineThatItWillPrint) {
  std::ostringstream out;
  std::ostringstream err;
  TResultPrinter printer(out, err);
  THostSetup setup;
  setup.LineWidth = 6;
  THostSession session(setup, printer);
  const std::string line = "0123456789abcdefghij";
  session.AddSearchResult("a.txt", line.c_str(), 11, 0, 3);
  session.AddSearchResult("a.txt", line.c_str(), 2, 0, 3);
  ASSERT_EQ(session.PendingResults().size(), 2u);
  // Column 11 is index 10, the 'a'. A width of 6 keeps 6 / 3 = 2 chars before it, so the cut runs
  // from index 8 to 13. It is already cut while pending, before anything is printed.
  EXPECT_EQ(session.PendingResults()[0].LineText, "[...]89abcd[...]");
  session.AppProcessMessages();
  // The columns printed are those of the whole line, not of the cut. The second hit is too near
  // the start for two chars before it, so its window begins at index 0 and only the right side is
  // marked.
  EXPECT_EQ(out.str(), "a.txt:1:11:[...]89abcd[...]\na.txt:1:2:012345[...]\n");
}

// A view that notes the events that the transcript does not show.
class TMainWindowEvents : public TTraceView {
public:
  explicit TMainWindowEvents(std::ostream& out) : TTraceView(out) {}
  void ResultsCleared() override { ++clears; }
  void ToolWindowAttached(uint32_t window) override { attached = window; }
  // Adds up over all calls, so a result handed over twice would show as too high a total.
  void ShowNewResults(std::span<const TSearchResult> results) override {
    shownResults += static_cast<int>(results.size());
  }
  void SearchGoesOnWithoutHits() override { ++callsWithoutHits; }
  int clears = 0;
  uint32_t attached = 0;
  int shownResults = 0;
  int callsWithoutHits = 0;
};

// The plug-in processes messages after each hit, and without one once about 50 ms have passed:
// the view learns which of the two each call is.
TEST(HostSession, TellsTheViewWhenItProcessesMessagesWithoutANewResult) {
  std::ostringstream out;
  TMainWindowEvents view(out);
  THostSession session({}, view);
  session.AppProcessMessages();
  EXPECT_EQ(view.callsWithoutHits, 1);
  session.AddSearchResult("a.txt", "alpha", 1, 0, 5);
  session.AddSearchResult("a.txt", "alpha", 2, 0, 5);
  // Two results are pending, so this call shows both and leaves the count of calls without hits at
  // 1.
  session.AppProcessMessages();
  EXPECT_EQ(view.shownResults, 2);
  EXPECT_EQ(view.callsWithoutHits, 1);
  // The results were used up by the call before, so this one counts as without hits again.
  session.AppProcessMessages();
  EXPECT_EQ(view.callsWithoutHits, 2);
  EXPECT_EQ(view.shownResults, 2);
}

TEST(HostSession, AnswersWithTheStateTheHostLastGaveAndTellsTheViewOfClearsAndAttaching) {
  std::ostringstream out;
  TMainWindowEvents view(out);
  THostSession session({}, view);
  EXPECT_EQ(session.GetEdCount(), 0);
  session.SetOpenEditors({"a.txt", "b.txt"});
  session.SetModified(true);
  session.SetMainWindow({5, 6, 700, 500});
  int32_t rect[4] = {};
  char name[8];
  session.GetMainWinPos(rect);
  session.GetEdFileName(1, name, sizeof name);
  EXPECT_EQ(session.GetEdCount(), 2);
  EXPECT_EQ(session.FilesModified(), 1);
  EXPECT_STREQ(name, "b.txt");
  EXPECT_EQ((std::vector<int32_t>(rect, rect + 4)), (std::vector<int32_t>{5, 6, 700, 500}));
  // An empty list replaces the old editors instead of adding to them, so index 0 is now past the
  // end and its name length is 0.
  session.SetOpenEditors({});
  session.SetModified(false);
  EXPECT_EQ(session.GetEdCount(), 0);
  EXPECT_EQ(session.FilesModified(), 0);
  EXPECT_EQ(session.GetEdFileNameLen(0), 0);

  session.SetParentToMainWin(42);
  session.ClearSearchResults();
  EXPECT_EQ(view.attached, 42u);
  EXPECT_EQ(view.clears, 1);
}

TEST(HostSession, KeepsTheFirstFailureUntilTheHostRaisesIt) {
  std::ostringstream out;
  TTraceView view(out);
  THostSession session({}, view);
  // With no failure kept, raising does nothing.
  EXPECT_NO_THROW(session.RaiseKeptFailure());
  session.KeepFailure(std::make_exception_ptr(std::runtime_error("first")));
  session.KeepFailure(std::make_exception_ptr(std::runtime_error("second")));
  try {
    session.RaiseKeptFailure();
    // Reached only if nothing was thrown; it records a test failure without throwing, so the catch
    // below can't hide it.
    ADD_FAILURE() << "no failure raised";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "first");
  }
  // Raising gives up the kept failure, and the second one was dropped, not queued, so nothing is
  // left to throw.
  EXPECT_NO_THROW(session.RaiseKeptFailure());
}

} // namespace
} // namespace quillbox
