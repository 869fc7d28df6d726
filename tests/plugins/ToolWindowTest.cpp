// The tool window's lifetime through the four exports: creation, placement beside the main
// window, hiding and showing, freeing, and the host acting from inside a running search.
// Covers plugins/Unit1Exports.cpp and PlaceBesideMainWindow in plugins/QuillboxAPI.cpp.
#include "TempFolder.h"
#include "TestHost.h"
#include "TestHostPlatform.h"

#include "toolkit/Automation.h"

#include <algorithm>

namespace {

using automation::WindowBounds;
using automation::WindowExists;
using automation::WindowVisible;

// Counts from the start of the test, since SetUp empties the list of calls.
int CallCount(const TTestHost& host, const std::string& name) {
  return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), name));
}

class ToolWindowTest : public THostTest {};

TEST_F(ToolWindowTest, WindowLivesFromShowToWinFree) {
  EXPECT_EQ(plugin.GetWinHandle(), 0u);
  // Freeing before a window was ever shown must do no harm; the same is tried again at the end,
  // after the window is gone.
  plugin.WinFree();
  plugin.SetId(7);
  const uint32_t handle = ShowWindow();
  EXPECT_NE(handle, 0u);
  EXPECT_EQ(plugin.GetWinHandle(), handle);
  EXPECT_EQ(host.parentWindow, handle);
  EXPECT_TRUE(WindowVisible(handle));
  plugin.SetId(8);
  plugin.WinFree();
  EXPECT_EQ(plugin.GetWinHandle(), 0u);
  EXPECT_FALSE(WindowExists(handle));
  plugin.WinFree();
  EXPECT_EQ(plugin.GetWinHandle(), 0u);
}

struct TPlacementCase {
  int32_t left, top, right, bottom;
  int32_t expectedLeft;
  // On a screen of 1280x800 the window is moved onto it.
  int32_t expectedLeftOnScreen;
};

void PrintTo(const TPlacementCase& c, std::ostream* out) {
  *out << "main window right edge " << c.right;
}

class PlacementTest : public THostTest, public ::testing::WithParamInterface<TPlacementCase> {};

TEST_P(PlacementTest, TopEdgeTenPixelsLeftOfMainWindowsRightEdge) {
  const TPlacementCase& c = GetParam();
  host.mainWindow[0] = c.left;
  host.mainWindow[1] = c.top;
  host.mainWindow[2] = c.right;
  host.mainWindow[3] = c.bottom;
  const auto bounds = WindowBounds(ShowWindow());
  EXPECT_EQ(bounds.Left, kWindowSystemHasScreen ? c.expectedLeftOnScreen : c.expectedLeft);
  EXPECT_EQ(bounds.Top, 0);
  EXPECT_EQ(bounds.Width, 353);
  EXPECT_EQ(bounds.Height, 226);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindows, PlacementTest,
    ::testing::Values(TPlacementCase{0, 0, 1280, 800, 917, 917},
                      TPlacementCase{100, 50, 900, 600, 537, 537},
                      // Past the screen's left edge, and dragged past its right edge: moved
                      // only as far as needed to be on the screen.
                      TPlacementCase{0, 0, 200, 100, -163, 0},
                      TPlacementCase{800, 0, 1800, 700, 1437, 1280 - 353},
                      // An edge at the limit of a coordinate cannot
                      // overflow the placement.
                      TPlacementCase{INT32_MIN, 0, INT32_MIN, 0, kLeftmostWindowX, 0}));

TEST_F(ToolWindowTest, SecondShowReturnsSameWindowWhereTheUserLeftIt) {
  const uint32_t handle = ShowWindow();
  MoveWindowAsUser(handle, 40, 30, 400, 300);
  automation::CloseWindow(handle);
  EXPECT_TRUE(WindowExists(handle));
  EXPECT_FALSE(WindowVisible(handle));
  // Had the second Show placed the window anew, its left edge would be 2000 - 353 - 10 = 1637
  // instead of the 40 expected below.
  host.mainWindow[2] = 2000;
  EXPECT_EQ(plugin.Show(), handle);
  EXPECT_TRUE(WindowVisible(handle));
  const auto bounds = WindowBounds(handle);
  EXPECT_EQ(bounds.Left, 40);
  EXPECT_EQ(bounds.Top, 30);
  EXPECT_EQ(bounds.Width, 400);
  EXPECT_EQ(bounds.Height, 300);
  // One call each over two Shows: attaching and placing belong to creation, not to showing.
  EXPECT_EQ(CallCount(host, "qbSetParentToMainWin"), 1);
  EXPECT_EQ(CallCount(host, "qbGetMainWinPos"), 1);
}

TEST_F(ToolWindowTest, ClosingKeepsTheContentsAndFreeingStartsAfresh) {
  const uint32_t first = ShowWindow();
  Type(form1::edSearch, "phrase");
  Type(form1::edFolder, "/tmp");
  Type(form1::edFileType, "*.c");
  for (const char* box : {form1::cbAllOpenFiles, form1::cbRegex, form1::cbCaseSensitive}) {
    Tick(box, true);
  }
  // Closing only hides the window, so the same controls come back with what was typed into them.
  automation::CloseWindow(first);
  plugin.Show();
  EXPECT_EQ(Text(form1::edSearch), "phrase");
  EXPECT_EQ(Text(form1::edFolder), "/tmp");
  EXPECT_EQ(Text(form1::edFileType), "*.c");
  EXPECT_TRUE(automation::ControlChecked(first, form1::cbRegex));

  plugin.WinFree();
  // Another right edge than at the first Show, so the last check can tell that the new window was
  // placed afresh, at 637.
  host.mainWindow[2] = 1000;
  const uint32_t second = ShowWindow();
  EXPECT_NE(second, first);
  EXPECT_EQ(Text(form1::edSearch), "");
  EXPECT_EQ(Text(form1::edFolder), "");
  EXPECT_EQ(Text(form1::edFileType), "*.*");
  for (const char* box : {form1::cbAllOpenFiles, form1::cbRegex, form1::cbCaseSensitive}) {
    EXPECT_FALSE(automation::ControlChecked(second, box)) << box;
  }
  EXPECT_TRUE(Enabled(form1::edFolder));
  EXPECT_EQ(WindowBounds(second).Left, 1000 - 353 - 10);
}

// Re-entrancy: the host acts from inside its own functions while a search runs.

class ReentrancyTest : public THostTest {
protected:
  // Two open files, each with two hits of "foo" and one of "bar".
  void OpenTwoFiles() {
    // The phrase "foo" thus gives four hits over both files, "bar" one in each; the tests below
    // count on these numbers.
    first = folder.Write("first.txt", "foo bar foo\n");
    second = folder.Write("second.txt", "foo\nbar foo\n");
    host.editors = {first, second};
    // The window must be shown before Tick and Type, which act on its handle.
    ShowWindow();
    Tick(form1::cbAllOpenFiles, true);
    Type(form1::edSearch, "foo");
  }

  // One entry for each hit, not for each file, so a file with two hits appears twice in a row.
  std::vector<std::string> HitFiles() const {
    std::vector<std::string> files;
    for (const THit& hit : host.results) {
      files.push_back(hit.File);
    }
    return files;
  }

  TTempFolder folder;
  std::string first;
  std::string second;
};

// The host frees the window as it closes: the search stops at its next check point, after the
// first hit's qbAppProcessMessages, and says nothing more.
TEST_F(ReentrancyTest, WinFreeDuringSearchStopsItHidesAtOnceAndDestroysAfterTheSearch) {
  OpenTwoFiles();
  const uint32_t running = window;
  uint32_t fresh = 0;
  // Runs inside qbAddSearchResult while the search is still on the stack. The freed window must
  // therefore go on existing, hidden, though GetWinHandle already answers 0. A second WinFree
  // changes nothing, and Show has to create another window rather than bring the dying one back.
  host.onAddSearchResult = [&](const THit&) {
    plugin.WinFree();
    EXPECT_EQ(plugin.GetWinHandle(), 0u);
    EXPECT_TRUE(WindowExists(running));
    EXPECT_FALSE(WindowVisible(running));
    plugin.WinFree();
    // Calls the plug-in directly instead of ShowWindow, so the fixture's window still names the
    // one being searched from.
    fresh = plugin.Show();
    EXPECT_NE(fresh, running);
    EXPECT_TRUE(WindowVisible(fresh));
    EXPECT_EQ(plugin.GetWinHandle(), fresh);
  };
  ClickFind();
  // first.txt holds two hits, but only the one that set off WinFree arrives.
  EXPECT_EQ(HitFiles(), std::vector<std::string>{first});
  EXPECT_EQ(host.calls.back(), "qbAppProcessMessages");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.errors.empty());
  // The old window is destroyed by the time the click returns, and the window made in the meantime
  // is still the current one.
  EXPECT_FALSE(WindowExists(running));
  EXPECT_EQ(plugin.GetWinHandle(), fresh);

  // The fresh window works on its own.
  host.onAddSearchResult = nullptr;
  window = fresh;
  Tick(form1::cbAllOpenFiles, true);
  Type(form1::edSearch, "bar");
  ClickFind();
  EXPECT_EQ(HitFiles(), (std::vector<std::string>{first, second}));
  ExpectIdle();
}

TEST_F(ReentrancyTest, WinFreeFromTheMessageBoxOfTheFindDefersToItsEnd) {
  ShowWindow();
  const uint32_t running = window;
  // Replaces the handler set in SetUp, so it has to collect the text itself. With no phrase typed,
  // Find shows this box, and the window must outlast the box and the click that opened it.
  automation::SetMessageBoxHandler([&](const std::string& text) {
    host.messages.push_back(text);
    plugin.WinFree();
    EXPECT_TRUE(WindowExists(running));
  });
  ClickFind();
  EXPECT_EQ(host.messages, std::vector<std::string>{"Enter a search phrase"});
  EXPECT_FALSE(WindowExists(running));
  EXPECT_EQ(plugin.GetWinHandle(), 0u);
}

TEST_F(ReentrancyTest, WinFreeWhileTheWindowIsBeingAttachedLeavesNoWindow) {
  // The window is freed before Show has finished, so Show must answer 0 rather than a dead handle.
  // The host noted the handle before the hook ran, which lets the test check that the window is
  // gone.
  host.onSetParentToMainWin = [&] { plugin.WinFree(); };
  EXPECT_EQ(plugin.Show(), 0u);
  EXPECT_EQ(plugin.GetWinHandle(), 0u);
  EXPECT_FALSE(WindowExists(host.parentWindow));
  EXPECT_TRUE(host.errors.empty());
}

// The close box during a search hides the window, which stays, and stops the search as Esc does
// (a hidden window has no Esc to press): the hits after the first are not reached.
TEST_F(ReentrancyTest, ClosingDuringSearchHidesAndStopsIt) {
  OpenTwoFiles();
  host.onProcessMessages = [&] {
    const bool afterAHit =
        host.calls.size() >= 2 && host.calls[host.calls.size() - 2] == "qbAddSearchResult";
    if (afterAHit && WindowVisible(window)) {
      automation::CloseWindow(window);
      EXPECT_FALSE(WindowVisible(window));
    }
  };
  ClickFind();
  EXPECT_EQ(HitFiles(), (std::vector<std::string>{first}));
  EXPECT_FALSE(WindowVisible(window));
  ExpectIdle();
  EXPECT_EQ(plugin.Show(), window);
  EXPECT_TRUE(WindowVisible(window));
}

TEST_F(ReentrancyTest, ASecondFindCannotStartWhileOneRuns) {
  OpenTwoFiles();
  // Clicks Find from inside the running search, when the form must show that it is busy and the
  // button must be disabled.
  host.onProcessMessages = [&] {
    EXPECT_EQ(Caption(form1::Form1), "Busy searching...");
    EXPECT_EQ(Caption(form1::bFind), "Busy..");
    EXPECT_FALSE(Enabled(form1::bFind));
    ClickFind();
  };
  ClickFind();
  // A second search would have cleared the results again, giving a count of 2; the four hits are
  // those of the one run.
  EXPECT_EQ(host.clearCount, 1);
  EXPECT_EQ(host.results.size(), 4u);
  ExpectIdle();
}

// Plain runs read the phrase and "Case Sensitive" again for each file; regular-expression runs
// read them once.
struct TEditCase {
  const char* name;
  bool regex;
  const char* typedPhrase;
  bool tickCaseSensitive;
  std::vector<std::string> firstFileHits;
  std::vector<std::string> secondFileHits;
};

void PrintTo(const TEditCase& c, std::ostream* out) {
  *out << c.name;
}

class EditDuringRunTest : public ReentrancyTest, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(EditDuringRunTest, EditsApplyFromTheNextFileOfAPlainRunOnly) {
  const TEditCase& c = GetParam();
  // Both letter cases stand in each file, so a change of "Case Sensitive" shows in the hits as
  // well as a change of phrase.
  first = folder.Write("first.txt", "foo FOO bar\n");
  second = folder.Write("second.txt", "bar foo FOO\n");
  host.editors = {first, second};
  ShowWindow();
  Tick(form1::cbAllOpenFiles, true);
  Tick(form1::cbRegex, c.regex);
  Type(form1::edSearch, "foo");
  host.onAddSearchResult = [&](const THit&) {
    // The host stores a hit before it runs the hook, so the size is 1 at the very first hit and
    // the edit happens just once, in the middle of the first file.
    if (host.results.size() == 1) {
      Type(form1::edSearch, c.typedPhrase);
      Tick(form1::cbCaseSensitive, c.tickCaseSensitive);
    }
  };
  ClickFind();
  std::vector<std::string> firstHits;
  std::vector<std::string> secondHits;
  for (const THit& hit : host.results) {
    // Column counts from 1 and the phrases are three letters long: in "foo FOO bar" the hit at
    // column 5 gives substr(4, 3), "FOO".
    const std::string found = hit.Text.substr(static_cast<size_t>(hit.Column - 1), 3);
    (hit.File == first ? firstHits : secondHits).push_back(found);
  }
  EXPECT_EQ(firstHits, c.firstFileHits);
  EXPECT_EQ(secondHits, c.secondFileHits);
}

// The first file yields "foo" and "FOO" in every case, as its search had begun before the edit. In
// the second file a plain run obeys the edit: the phrase "bar" finds "bar", and ticking the case
// box leaves only "foo". The regular-expression runs find the same two words in both files.
INSTANTIATE_TEST_SUITE_P(
    Edits, EditDuringRunTest,
    ::testing::Values(TEditCase{"PlainPhrase", false, "bar", false, {"foo", "FOO"}, {"bar"}},
                      TEditCase{"PlainCase", false, "foo", true, {"foo", "FOO"}, {"foo"}},
                      TEditCase{"RegexPhrase", true, "bar", false, {"foo", "FOO"}, {"foo", "FOO"}},
                      TEditCase{"RegexCase", true, "foo", true, {"foo", "FOO"}, {"foo", "FOO"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
