// Stopping a running search and keeping the host live in it, through the real plug-in: Esc in
// the tool window and plgWinFree from inside qbAppProcessMessages end the run at its next check
// point, with the hits so far kept and no box; one long engine search still lets the host handle
// its messages. Covers the check points of plugins/Unit1SearchRuns.cpp, TForm1::FormKeyDown in
// plugins/Unit1.cpp and the stop in plgWinFree (plugins/Unit1Exports.cpp).
#include "TempFolder.h"
#include "TestHost.h"

#include "toolkit/Automation.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kEsc = 27;

// A subject on which the back-reference pattern kSlowPattern backtracks in one search of the
// engine for a time that grows 1.6 times with each a (README: 20 s for 36 a's). 32 a's take
// seconds: a stop that works ends the search after about 50 ms, and one that does not lets the
// test fail in seconds rather than hours.
const char kSlowPattern[] = "(a|aa)*\\1c";
std::string SlowSubject(int as) {
  return std::string(static_cast<size_t>(as), 'a') + "bc\n";
}

class StopSearchTest : public THostTest {
protected:
  // Open files, searched in this order.
  void Open(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, bytes] : files) {
      host.editors.push_back(folder.Write(name, bytes));
    }
  }

  void StartForm(const std::string& phrase, bool regex) {
    ShowWindow();
    Tick(form1::cbAllOpenFiles, true);
    Tick(form1::cbRegex, regex);
    Type(form1::edSearch, phrase);
  }

  std::vector<std::string> HitTexts() const {
    std::vector<std::string> texts;
    for (const THit& hit : host.results) {
      texts.push_back(hit.Text);
    }
    return texts;
  }

  // Whether the qbAppProcessMessages being handled is the one right after a hit (and not one of
  // those that come when 50 ms have passed, which a slow machine may bring before the first hit).
  bool FollowsAHit() const {
    return host.calls.size() >= 2 && host.calls[host.calls.size() - 2] == "qbAddSearchResult";
  }

  // The host calls before the first qbAddSearchResult.
  int ProcessMessagesBeforeTheFirstHit() const {
    const auto firstHit = std::find(host.calls.begin(), host.calls.end(), "qbAddSearchResult");
    return static_cast<int>(std::count(host.calls.begin(), firstHit, "qbAppProcessMessages"));
  }

  TTempFolder folder;
};

struct TEscCase {
  const char* name;
  bool regex;
  const char* control; // where the focus is when Esc is pressed
};

void PrintTo(const TEscCase& c, std::ostream* out) {
  *out << c.name;
}

class EscStopTest : public StopSearchTest, public ::testing::WithParamInterface<TEscCase> {};

// Esc while the host handles the first hit's messages: the run ends before the next hit and the
// next file, the first hit stays, no "did not find any results" follows, and the form is idle
// and ready for the next Find.
TEST_P(EscStopTest, EscEndsTheRunAtItsNextCheckPoint) {
  const TEscCase& c = GetParam();
  Open({{"first.txt", "hit one\nhit two\n"}, {"second.txt", "hit three\n"}});
  StartForm("hit", c.regex);
  host.onProcessMessages = [&] {
    EXPECT_EQ(Caption(form1::Form1), "Busy searching...");
    if (FollowsAHit()) {
      automation::PressKey(window, c.control, kEsc);
    }
  };
  ClickFind();
  EXPECT_EQ(HitTexts(), std::vector<std::string>{"hit one"});
  EXPECT_EQ(host.UntimedCalls().back(), "qbAppProcessMessages");
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.errors.empty());
  ExpectIdle();
  EXPECT_EQ(Text(form1::edSearch), "hit");

  host.onProcessMessages = nullptr;
  ClickFind();
  EXPECT_EQ(HitTexts(), (std::vector<std::string>{"hit one", "hit two", "hit three"}));
  ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, EscStopTest,
    ::testing::Values(TEscCase{"PlainInTheMemo", false, form1::edSearch},
                      TEscCase{"RegexInTheMemo", true, form1::edSearch},
                      TEscCase{"PlainOnACheckBox", false, form1::cbRegex},
                      TEscCase{"RegexOnACheckBox", true, form1::cbCaseSensitive},
                      TEscCase{"PlainOnTheForm", false, form1::Form1}),
    [](const ::testing::TestParamInfo<TEscCase>& info) { return info.param.name; });

// The close box while the host handles the first hit's messages stops the run as Esc does, and
// hides the window; the next File Find shows it idle, and the next Find searches anew.
TEST_F(StopSearchTest, CloseBoxDuringARunStopsItAndHidesTheWindow) {
  Open({{"first.txt", "hit one\nhit two\n"}, {"second.txt", "hit three\n"}});
  StartForm("hit", false);
  host.onProcessMessages = [&] {
    if (FollowsAHit() && automation::WindowVisible(window)) {
      automation::CloseWindow(window);
      EXPECT_FALSE(automation::WindowVisible(window));
    }
  };
  ClickFind();
  EXPECT_EQ(HitTexts(), std::vector<std::string>{"hit one"});
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.errors.empty());
  EXPECT_FALSE(automation::WindowVisible(window));
  ExpectIdle();

  host.onProcessMessages = nullptr;
  EXPECT_EQ(plugin.Show(), window);
  ClickFind();
  EXPECT_EQ(HitTexts(), (std::vector<std::string>{"hit one", "hit two", "hit three"}));
}

TEST_F(StopSearchTest, EscWhileIdleChangesNothing) {
  Open({{"first.txt", "hit\n"}});
  StartForm("hit", false);
  ClickFind();
  const std::vector<std::string> calls = host.calls;
  for (const char* control : {form1::edSearch, form1::cbRegex, form1::bFind, form1::Form1}) {
    automation::PressKey(window, control, kEsc);
  }
  EXPECT_EQ(host.calls, calls);
  EXPECT_TRUE(automation::WindowVisible(window));
  EXPECT_EQ(Text(form1::edSearch), "hit");
  EXPECT_TRUE(automation::ControlChecked(window, form1::cbAllOpenFiles));
  EXPECT_FALSE(automation::ControlChecked(window, form1::cbRegex));
  EXPECT_TRUE(host.messages.empty());
  ExpectIdle();
  // An Esc of an earlier idle time does not stop the next run.
  ClickFind();
  EXPECT_EQ(HitTexts(), std::vector<std::string>{"hit"});
}

// Inside one long search of the engine the host still handles its messages, about every 50 ms,
// and an Esc there ends the search: the hit after the slow part of the file, and the next file,
// are not reached.
TEST_F(StopSearchTest, EscInsideOneLongEngineSearchEndsIt) {
  Open({{"slow.txt", SlowSubject(32) + "aac\n"}, {"next.txt", "aac\n"}});
  StartForm(kSlowPattern, true);
  int calls = 0;
  host.onProcessMessages = [&] {
    ++calls;
    automation::PressKey(window, form1::edSearch, kEsc);
  };
  ClickFind();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(host.results.empty());
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(host.errors.empty());
  ExpectIdle();
}

// Without a stop the calls inside the search change nothing of its hits.
TEST_F(StopSearchTest, ALongEngineSearchLetsTheHostHandleItsMessagesBeforeItsFirstHit) {
  Open({{"slow.txt", SlowSubject(27) + "aac\n"}});
  StartForm(kSlowPattern, true);
  ClickFind();
  EXPECT_GE(ProcessMessagesBeforeTheFirstHit(), 1);
  EXPECT_EQ(HitTexts(), std::vector<std::string>{"aac"});
  EXPECT_TRUE(host.messages.empty());
  ExpectIdle();
}

// The host closing: plgWinFree from inside qbAppProcessMessages, after a hit or inside the long
// search, ends the run there, and the window is gone once the run has returned.
TEST_F(StopSearchTest, WinFreeFromInsideProcessMessagesEndsTheRunAndTheWindow) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> hits;
    bool afterAHit; // plgWinFree comes in the call after a hit, else in the first call
  } cases[] = {
      {"after the first hit", {{"a.txt", "aac\naac\n"}, {"b.txt", "aac\n"}}, {"aac"}, true},
      {"inside one long search",
       {{"slow.txt", SlowSubject(32) + "aac\n"}, {"b.txt", "aac\n"}},
       {},
       false},
  };
  for (const auto& c : cases) {
    host = TTestHost();
    Open(c.files);
    StartForm(kSlowPattern, true);
    const uint32_t running = window;
    int freedAt = 0;
    host.onProcessMessages = [&] {
      if (c.afterAHit && !FollowsAHit()) {
        return;
      }
      ++freedAt;
      plugin.WinFree();
      EXPECT_TRUE(automation::WindowExists(running)) << c.name;
    };
    ClickFind();
    EXPECT_EQ(HitTexts(), c.hits) << c.name;
    EXPECT_EQ(freedAt, 1) << c.name;
    EXPECT_EQ(host.calls.back(), "qbAppProcessMessages") << c.name;
    EXPECT_TRUE(host.messages.empty()) << c.name;
    EXPECT_TRUE(host.errors.empty()) << c.name;
    EXPECT_FALSE(automation::WindowExists(running)) << c.name;
    EXPECT_EQ(plugin.GetWinHandle(), 0u) << c.name;
  }
}

} // namespace
