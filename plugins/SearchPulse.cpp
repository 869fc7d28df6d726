// The pulse of one search run: the host's messages after each hit and at the interval, and the
// stop at a check point. Entry points: TSearchPulse::AfterHit, TSearchPulse::Check.
// Tests: tests/plugins/SearchPulseTest.cpp
#include "plugins/SearchPulse.h"

#include <utility>

TSearchPulse::TSearchPulse(std::function<void()> processMessages,
                           std::function<bool()> stopRequested,
                           std::chrono::steady_clock::duration interval, TClock clock)
    : processMessages(std::move(processMessages)), stopRequested(std::move(stopRequested)),
      interval(interval), clock(std::move(clock)), last(this->clock()) {}

void TSearchPulse::AfterHit() {
  processMessages();
  handledAtHit = true;
  ThrowIfStopped();
}

// A stop is looked at first, so that a run stops at its first check point after the request
// without handling more messages. The first check point after hits starts the interval anew.
void TSearchPulse::Check() {
  ThrowIfStopped();
  const auto now = clock();
  if (handledAtHit) {
    handledAtHit = false;
    last = now;
    return;
  }
  if (now - last < interval) {
    return;
  }
  ProcessMessages();
  ThrowIfStopped();
}

// The interval runs from the end of the call: the time that the host spends in it is not
// counted.
void TSearchPulse::ProcessMessages() {
  processMessages();
  last = clock();
}

void TSearchPulse::ThrowIfStopped() const {
  if (stopRequested()) {
    throw ESearchStopped();
  }
}
