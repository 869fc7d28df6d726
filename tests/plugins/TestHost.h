// The test host: an executable that plays the Quillbox host for the plug-in (on Windows it is
// quillbox.exe itself). It exports the nine host functions, loads the plug-in (TestHostPlatform.h)
// and offers the tests hooks that act from inside the host functions.
// Entry points: TTestHost, TPlugin, THostTest.
// Covers nothing itself; the tests of tests/plugins/ use it.
#pragma once

#include "plugins/Unit1ControlNames.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// One hit as the host received it.
struct THit {
  std::string File;
  std::string Text;
  int Column;
  int Line;
  int Length;

  bool operator==(const THit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const THit& hit);

// The host's side of the host functions.
struct TTestHost {
  std::vector<THit> results;
  int clearCount = 0;
  // The host functions in the order the plug-in called them (by name).
  std::vector<std::string> calls;
  // The calls without the qbAppProcessMessages that do not directly follow a qbAddSearchResult:
  // besides the call after each hit, the plug-in lets the host handle its messages whenever about
  // 50 ms have passed during a search, at places that depend on the machine's speed.
  std::vector<std::string> UntimedCalls() const;
  int32_t mainWindow[4] = {0, 0, 1280, 800};
  uint32_t parentWindow = 0;
  // Open editors' file names; an empty name is an editor without one.
  std::vector<std::string> editors;
  bool modified = false;
  // The buffer sizes the plug-in passed to qbGetEdFileName.
  std::vector<int32_t> fileNameSizes;
  std::vector<std::string> messages;
  std::vector<std::string> errors;

  // Run inside the host functions, after the host has done its own part.
  std::function<void(const THit& hit)> onAddSearchResult;
  std::function<void()> onProcessMessages;
  std::function<void()> onSetParentToMainWin;

  static TTestHost& Instance();
};

// The plug-in's four exports, resolved once by name from the loaded library.
struct TPlugin {
  void (*SetId)(int32_t id);
  uint32_t (*Show)();
  void (*WinFree)();
  uint32_t (*GetWinHandle)();

  static const TPlugin& Get();
};

// Every test starts with a fresh host, no tool window and the message boxes collected in the
// host; it ends with the window freed.
class THostTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  TTestHost& host = TTestHost::Instance();
  const TPlugin& plugin = TPlugin::Get();

  // Shows the tool window and returns its handle.
  uint32_t ShowWindow();
  void Type(const std::string& control, const std::string& text);
  void Tick(const std::string& control, bool checked);
  void ClickFind();
  // Reads a control of the shown window.
  std::string Caption(const std::string& control);
  std::string Text(const std::string& control);
  bool Enabled(const std::string& control);
  // The form is idle: its caption, Find's caption and enabled state, and the warning label.
  void ExpectIdle(const std::string& warning = "");

  uint32_t window = 0;
};
