// The headless window system's boxes without a handler: their texts go to standard error.
// Covers toolkit/Dialogs.cpp.
#include "toolkit/Automation.h"
#include "toolkit/Dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessBoxes, TextsWithoutAHandlerGoToStandardError) {
  // Both ways of giving no handler are used, a null pointer here and an empty TTextHandler below.
  automation::SetMessageBoxHandler(nullptr);
  automation::SetErrorBoxHandler(automation::TTextHandler());
  testing::internal::CaptureStderr();
  ShowMessage("to stderr");
  ShowErrorBox("error to stderr");
  // Each text is followed by one line feed, with nothing to tell a message from an error.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr\nerror to stderr\n");
}

} // namespace
