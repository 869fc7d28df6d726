// The pulse of a search run with a clock that the test moves: when the host handles its messages
// (after every hit, at other check points once the interval has passed) and where a stop ends the
// run. Covers plugins/SearchPulse.cpp.
#include "plugins/SearchPulse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using TTime = std::chrono::steady_clock::time_point;

// A pulse over a clock that only the test moves; each call of processMessages is counted and may
// take time of its own or ask for a stop.
class SearchPulseTest : public ::testing::Test {
protected:
  TSearchPulse Pulse(milliseconds interval = TSearchPulse::kDefaultInterval) {
    return TSearchPulse(
        [this] {
          ++calls;
          now += timeInCall;
          stop = stop || stopInCall;
        },
        [this] { return stop; }, interval, [this] { return now; });
  }

  TTime now{milliseconds(1000)};
  int calls = 0;
  milliseconds timeInCall{0};
  bool stop = false;
  bool stopInCall = false;
};

TEST_F(SearchPulseTest, HandlesMessagesAfterEachHitAndOtherwiseOnceTheIntervalHasPassed) {
  // Each step moves the clock, then makes a check point or reports a hit; calls is the count of
  // message handlings after it.
  const struct {
    int advanceMs;
    bool hit;
    int calls;
  } steps[] = {
      {0, false, 0},   {49, false, 0}, {1, false, 1}, // 50 ms after the run began
      {10, false, 1},  {39, false, 1}, {1, false, 2}, // 50 ms after that call
      {5, true, 3},    {5, true, 4},                  // every hit, whatever the time
      {0, false, 4},                                  // the check point after it starts the
      {49, false, 4},  {1, false, 5},                 // interval anew
      {500, false, 6}, {0, false, 6},                 // a long gap gives one call, not ten
  };
  TSearchPulse pulse = Pulse();
  for (size_t i = 0; i < std::size(steps); ++i) {
    now += milliseconds(steps[i].advanceMs);
    if (steps[i].hit)
      pulse.AfterHit();
    else
      pulse.Check();
    EXPECT_EQ(calls, steps[i].calls) << "step " << i;
  }
}

TEST_F(SearchPulseTest, TheIntervalRunsFromTheEndOfTheHostsCall) {
  timeInCall = milliseconds(200);
  TSearchPulse pulse = Pulse();
  pulse.AfterHit();
  pulse.Check();
  now += milliseconds(49);
  pulse.Check();
  EXPECT_EQ(calls, 1);
  now += milliseconds(1);
  pulse.Check();
  EXPECT_EQ(calls, 2);
}

// A run with millions of hits reads the clock at its check points, not once per hit; the interval
// after the hits runs from the first check point that follows them, however long they took.
TEST_F(SearchPulseTest, ReadsTheClockAtCheckPointsOnly) {
  int clockReads = 0;
  TSearchPulse pulse([this] { ++calls; }, [] { return false; }, TSearchPulse::kDefaultInterval,
                     [&] {
                       ++clockReads;
                       return now;
                     });
  clockReads = 0;
  for (int i = 0; i < 1000; ++i) {
    now += milliseconds(1);
    pulse.AfterHit();
  }
  EXPECT_EQ(calls, 1000);
  EXPECT_EQ(clockReads, 0);
  pulse.Check();
  EXPECT_EQ(calls, 1000);
  EXPECT_EQ(clockReads, 1);
  now += milliseconds(49);
  pulse.Check();
  EXPECT_EQ(calls, 1000);
  now += milliseconds(1);
  pulse.Check();
  EXPECT_EQ(calls, 1001);
}

TEST_F(SearchPulseTest, IntervalZeroHandlesMessagesAtEveryCheckPoint) {
  TSearchPulse pulse = Pulse(milliseconds(0));
  for (int i = 0; i < 3; ++i)
    pulse.Check();
  EXPECT_EQ(calls, 3);
}

// A stop ends the run at the next check point, whether or not the interval has passed, and a
// stop that the host's messages ask for ends it right after them.
TEST_F(SearchPulseTest, AStopRaisesAtTheNextCheckPoint) {
  const struct {
    const char* name;
    bool stopBefore;
    bool stopInCall;
    int advanceMs;
    bool hit;
    bool raises;
    int calls;
  } cases[] = {
      {"no stop", false, false, 60, false, false, 1},
      {"asked before a check point", true, false, 0, false, true, 0},
      {"asked before, interval passed", true, false, 60, false, true, 0},
      {"asked in the timed call", false, true, 60, false, true, 1},
      {"asked in no call", false, true, 10, false, false, 0},
      {"asked in the hit's call", false, true, 0, true, true, 1},
      {"asked before a hit", true, false, 0, true, true, 1},
  };
  for (const auto& c : cases) {
    calls = 0;
    stop = c.stopBefore;
    stopInCall = c.stopInCall;
    TSearchPulse pulse = Pulse();
    now += milliseconds(c.advanceMs);
    const auto step = [&] { c.hit ? pulse.AfterHit() : pulse.Check(); };
    if (c.raises)
      EXPECT_THROW(step(), ESearchStopped) << c.name;
    else
      EXPECT_NO_THROW(step()) << c.name;
    EXPECT_EQ(calls, c.calls) << c.name;
  }
}

// The default clock steps by a few milliseconds: the sleep is longer than the interval by more.
TEST(SearchPulse, ByDefaultHandlesMessagesEvery50MsOfTheSteadyClock) {
  int calls = 0;
  TSearchPulse pulse([&] { ++calls; }, [] { return false; });
  pulse.Check();
  EXPECT_EQ(calls, 0);
  std::this_thread::sleep_for(milliseconds(75));
  pulse.Check();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(TSearchPulse::kDefaultInterval, milliseconds(50));
}

} // namespace
