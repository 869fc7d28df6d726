// The headless window system's boxes without a handler: their texts go to standard error, and
// an observer sees each of them first.
// Covers toolkit/DialogsPosix.cpp.
#include "toolkit/Automation.h"
#include "toolkit/Dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Captures standard error around the box calls and compares it whole, so each text must appear
// once, in call order, with one line feed after it. Handlers and observer outlast a single test,
// so both tests clear the handlers first.
TEST(HeadlessBoxes, TextsWithoutAHandlerGoToStandardError) {
  automation::SetMessageBoxHandler(nullptr);
  // A default-made TTextHandler must count as no handler, just as nullptr does.
  automation::SetErrorBoxHandler(automation::TTextHandler());
  testing::internal::CaptureStderr();
  ShowMessage("to stderr");
  ShowErrorBox("error to stderr");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr\nerror to stderr\n");
}

TEST(HeadlessBoxes, TheObserverSeesEachBoxWithItsKindAndTheBoxStillShows) {
  automation::SetMessageBoxHandler(nullptr);
  automation::SetErrorBoxHandler(nullptr);
  std::vector<std::string> seen;
  automation::SetBoxObserver([&](const std::string& text, bool isErrorBox) {
    seen.push_back((isErrorBox ? "error: " : "message: ") + text);
  });
  testing::internal::CaptureStderr();
  ShowMessage("did not find any results");
  ShowErrorBox("Cannot open file x");
  // Removed before the last box, so "unseen" is printed but not observed, and before the vector it
  // refers to goes away.
  automation::SetBoxObserver({});
  ShowMessage("unseen");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "did not find any results\nCannot open file x\nunseen\n");
  EXPECT_EQ(seen, (std::vector<std::string>{"message: did not find any results",
                                            "error: Cannot open file x"}));
}

} // namespace
