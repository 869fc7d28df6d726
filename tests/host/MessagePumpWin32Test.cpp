// Tests of qbAppProcessMessages on Windows (host/HostExports.cpp, host/MessagePumpWin32.cpp):
// the host shows the new results, then handles every message waiting for the thread, and leaves
// a quit for the message loop that owns it; the host's filter (its accelerators) sees each
// message first and keeps what it takes from the window.
#include "MessagePumpWin32.h"
#include "HostSession.h"
#include "ResultPrinter.h"

#include "plugins/QuillboxAPI.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

namespace quillbox {
namespace {

// What the test window saw: the parameter of each WM_APP, and the results printed by then.
struct TSeen {
  std::vector<WPARAM> Messages;
  std::string PrintedBefore;
};
TSeen seen;
const std::ostringstream* printed = nullptr;

LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    seen.Messages.push_back(wParam);
    seen.PrintedBefore = printed->str();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateCountingWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = CountingProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "QuillboxPumpTest";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         windowClass.hInstance, nullptr);
}

// A session that prints to `out` is the current one, with the counting window, for each test.
class AppProcessMessages : public ::testing::Test {
protected:
  void SetUp() override {
    seen = {};
    printed = &out;
    THostSession::SetCurrent(&session);
    window = CreateCountingWindow();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window);
    THostSession::SetCurrent(nullptr);
  }

  std::ostringstream out;
  std::ostringstream err;
  TResultPrinter printer{out, err};
  THostSession session{{}, printer};
  HWND window = nullptr;
};

TEST_F(AppProcessMessages, ShowsNewResultsThenHandlesEveryWaitingMessageAndKeepsTheQuit) {
  qbAddSearchResult("a.txt", "alpha", 1, 0, 5);
  PostMessageA(window, WM_APP, 1, 0);
  PostMessageA(window, WM_APP, 2, 0);
  PostQuitMessage(7);
  EXPECT_EQ(qbAppProcessMessages(), 1);

  EXPECT_EQ(seen.Messages, (std::vector<WPARAM>{1, 2}));
  EXPECT_EQ(seen.PrintedBefore, "a.txt:1:1:alpha\n");
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 7u);
  // With nothing waiting, the call returns at once.
  EXPECT_EQ(qbAppProcessMessages(), 1);
  EXPECT_EQ(seen.Messages.size(), 2u);
}

TEST_F(AppProcessMessages, TheHostsFilterSeesEachMessageFirstAndKeepsWhatItTakes) {
  std::vector<WPARAM> filtered;
  SetMessageFilter([&](MSG& message) {
    if (message.message != WM_APP) {
      return false;
    }
    filtered.push_back(message.wParam);
    return message.wParam == 2;
  });

  PostMessageA(window, WM_APP, 1, 0);
  PostMessageA(window, WM_APP, 2, 0);
  PostMessageA(window, WM_APP, 3, 0);
  EXPECT_EQ(qbAppProcessMessages(), 1);
  SetMessageFilter({});

  EXPECT_EQ(filtered, (std::vector<WPARAM>{1, 2, 3}));
  EXPECT_EQ(seen.Messages, (std::vector<WPARAM>{1, 3}));
}

} // namespace
} // namespace quillbox
