// The pulse of one search run: the host handles its messages after every hit and, at the run's
// other check points (between files, between pieces of a file, inside a long engine search), once
// about an interval has passed since it last did; a stop asked for meanwhile ends the run at the
// next check point. Entry points: TSearchPulse::AfterHit, TSearchPulse::Check.
// Tests: tests/plugins/SearchPulseTest.cpp
#pragma once

#include "system/OsServices.h"

#include <chrono>
#include <exception>
#include <functional>

// Raised at a check point once a stop was asked for. The run catches it and ends as stopped.
class ESearchStopped : public std::exception {
public:
  const char* what() const noexcept override { return "The search was stopped"; }
};

// The pulse reads a clock and sets no timer: the run calls it, and it never calls itself. It reads
// the clock at check points only, never at a hit: a search with millions of hits would otherwise
// read it millions of times. The interval after a hit therefore runs from the first check point
// that follows the hit, which comes within some thousands of matcher steps of it, or at the end of
// the piece or file.
class TSearchPulse {
public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;
  // Often enough that the host's windows follow the user's actions without a visible lag.
  static constexpr std::chrono::milliseconds kDefaultInterval{50};

  // processMessages lets the host handle its pending messages (qbAppProcessMessages);
  // stopRequested tells whether the run is to end, which the host's messages may have asked for.
  TSearchPulse(std::function<void()> processMessages, std::function<bool()> stopRequested,
               std::chrono::steady_clock::duration interval = kDefaultInterval,
               TClock clock = CoarseSteadyNow);

  // A hit has gone to the host: the host handles its messages at once. Raises ESearchStopped when
  // a stop is asked for then, or was before.
  void AfterHit();
  // A check point without a hit: the host handles its messages when the interval has passed since
  // it last did; the first check point after hits only starts the interval. Raises ESearchStopped
  // when a stop is asked for, whether or not it has passed.
  void Check();

private:
  void ProcessMessages();
  void ThrowIfStopped() const;

  std::function<void()> processMessages;
  std::function<bool()> stopRequested;
  std::chrono::steady_clock::duration interval;
  TClock clock;
  // When the host last handled its messages (or the run began), as the clock said at the end of
  // that call or, after hits, at the first check point that followed them.
  std::chrono::steady_clock::time_point last;
  // The host has handled its messages at a hit since `last` was read.
  bool handledAtHit = false;
};
