// The test host: the nine exported host functions over TTestHost, the loading of the plug-in
// and the test fixture that drives it. Entry points: TTestHost::Instance, TPlugin::Get.
// Used by every test of tests/plugins/.
#include "TestHost.h"

#include "TestHostPlatform.h"
#include "toolkit/Automation.h"

#include <algorithm>
#include <cstring>

// PrintToString quotes and escapes both strings, so leading blanks and line ends in a hit stay
// visible when a comparison of hits fails.
std::ostream& operator<<(std::ostream& out, const THit& hit) {
  return out << "{" << testing::PrintToString(hit.File) << ", " << testing::PrintToString(hit.Text)
             << ", col " << hit.Column << ", line " << hit.Line << ", len " << hit.Length << "}";
}

// The exported functions take no host parameter, so they and the fixtures must meet at one object.
// Its address never changes, which is why a test may keep a reference while SetUp replaces the
// contents.
TTestHost& TTestHost::Instance() {
  static TTestHost host;
  return host;
}

std::vector<std::string> TTestHost::UntimedCalls() const {
  std::vector<std::string> kept;
  for (size_t i = 0; i < calls.size(); ++i) {
    // The neighbour is looked up in calls, not in kept. For qbAddSearchResult,
    // qbAppProcessMessages, qbAppProcessMessages the first message call stays and the second goes,
    // because its predecessor is itself a message call.
    if (calls[i] != "qbAppProcessMessages" || (i > 0 && calls[i - 1] == "qbAddSearchResult")) {
      kept.push_back(calls[i]);
    }
  }
  return kept;
}

namespace {

TTestHost& Host() {
  return TTestHost::Instance();
}

// Answers nullptr for an index outside the list; the sign is tested before the cast, which would
// turn -1 into a huge number. The pointer holds only until editors changes.
const std::string* EditorName(int32_t index) {
  const auto& editors = Host().editors;
  if (index < 0 || static_cast<size_t>(index) >= editors.size()) {
    return nullptr;
  }
  return &editors[static_cast<size_t>(index)];
}

// Runs a host function's work. A host function never lets an exception into the plug-in (on
// Windows it could not unwind through the DLL's frames): one raised by its work, a test's hook
// included, fails the test and the function answers 0.
template <typename TWork>
int32_t HostCall(const char* name, const TWork& work) {
  try {
    // Recorded before the work runs, so calls that a hook provokes stand after the function that
    // ran the hook.
    Host().calls.push_back(name);
    return work();
  } catch (const std::exception& error) {
    // ADD_FAILURE only records the failure and goes on, so control reaches the return of 0 below.
    ADD_FAILURE() << name << " raised " << error.what();
  } catch (...) {
    ADD_FAILURE() << name << " raised an exception";
  }
  return 0;
}

} // namespace

const TPlugin& TPlugin::Get() {
  // The library is loaded on the first call and never unloaded here, so the four pointers stay
  // valid for the whole run. If loading raises, the static stays uninitialised and the next call
  // tries again.
  static const TPlugin plugin = [] {
    void* library = LoadPluginLibrary();
    return TPlugin{reinterpret_cast<void (*)(int32_t)>(PluginExport(library, "plgSetId")),
                   reinterpret_cast<uint32_t (*)()>(PluginExport(library, "plgShow")),
                   reinterpret_cast<void (*)()>(PluginExport(library, "plgWinFree")),
                   reinterpret_cast<uint32_t (*)()>(PluginExport(library, "plgGetWinHandle"))};
  }();
  return plugin;
}

extern "C" {

int32_t qbSetParentToMainWin(uint32_t window) {
  return HostCall("qbSetParentToMainWin", [&] {
    // Stored before the hook runs, so a test still knows the handle when its hook frees the
    // window.
    Host().parentWindow = window;
    if (Host().onSetParentToMainWin) {
      Host().onSetParentToMainWin();
    }
    return 1;
  });
}

int32_t qbGetMainWinPos(int32_t* rect) {
  return HostCall("qbGetMainWinPos", [&] {
    // Copies all four numbers, 16 bytes, in the order left, top, right, bottom; the caller's array
    // must have room for them.
    std::memcpy(rect, Host().mainWindow, sizeof Host().mainWindow);
    return 1;
  });
}

int32_t qbClearSearchResults(void) {
  return HostCall("qbClearSearchResults", [&] {
    Host().results.clear();
    ++Host().clearCount;
    return 1;
  });
}

int32_t qbGetEdCount(void) {
  return HostCall("qbGetEdCount", [&] { return static_cast<int32_t>(Host().editors.size()); });
}

int32_t qbFilesModified(void) {
  return HostCall("qbFilesModified", [&] { return Host().modified ? 1 : 0; });
}

int32_t qbGetEdFileNameLen(int32_t index) {
  return HostCall("qbGetEdFileNameLen", [&] {
    const std::string* name = EditorName(index);
    // The length leaves out the terminating NUL. An editor without a name and an index out of
    // range both give 0.
    return name == nullptr ? 0 : static_cast<int32_t>(name->size());
  });
}

int32_t qbGetEdFileName(int32_t index, char* buffer, int32_t size) {
  return HostCall("qbGetEdFileName", [&] {
    // Noted before any check, so a request that is then refused shows up as well.
    Host().fileNameSizes.push_back(size);
    const std::string* name = EditorName(index);
    if (name == nullptr || size < 1) {
      return 0;
    }
    // One byte is kept for the NUL: a name of 5 bytes is copied whole with size 6, while size 3
    // gives its first 2 bytes.
    const size_t count = std::min(name->size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, name->data(), count);
    buffer[count] = '\0';
    return 1;
  });
}

int32_t qbAddSearchResult(const char* fileName, const char* lineText, int32_t column, int32_t line,
                          int32_t length) {
  return HostCall("qbAddSearchResult", [&] {
    // THit copies both texts, so the plug-in's pointers need to live only for this call. Neither
    // may be null.
    Host().results.push_back(THit{fileName, lineText, column, line, length});
    if (Host().onAddSearchResult) {
      // The hook receives a reference into results, which ends as soon as the hook causes another
      // hit to be added or the list to be cleared.
      Host().onAddSearchResult(Host().results.back());
    }
    return 1;
  });
}

int32_t qbAppProcessMessages(void) {
  return HostCall("qbAppProcessMessages", [&] {
    // Calling an empty std::function raises an exception, which HostCall would report as a failed
    // test, hence the check.
    if (Host().onProcessMessages) {
      Host().onProcessMessages();
    }
    return 1;
  });
}

} // extern "C"

void THostTest::SetUp() {
  // Assigns over the shared object, which also drops the hooks and recorded calls of the test
  // before.
  host = TTestHost();
  automation::SetMessageBoxHandler(
      [this](const std::string& text) { host.messages.push_back(text); });
  automation::SetErrorBoxHandler([this](const std::string& text) { host.errors.push_back(text); });
}

void THostTest::TearDown() {
  // Hooks often capture local variables of the test body, which are gone by now, so they are
  // removed before WinFree can set off any host call.
  host.onAddSearchResult = nullptr;
  host.onProcessMessages = nullptr;
  host.onSetParentToMainWin = nullptr;
  plugin.WinFree();
  // Both handlers capture this fixture and must not outlive it. They go last, so a box shown while
  // the window is freed is still collected.
  automation::SetMessageBoxHandler(nullptr);
  automation::SetErrorBoxHandler(nullptr);
}

uint32_t THostTest::ShowWindow() {
  // Assigned only once Show has returned; a hook that runs inside Show still sees the old value.
  // The helpers below all act on this handle.
  window = plugin.Show();
  return window;
}

void THostTest::Type(const std::string& control, const std::string& text) {
  automation::SetControlText(window, control, text);
}

void THostTest::Tick(const std::string& control, bool checked) {
  automation::SetControlChecked(window, control, checked);
}

void THostTest::ClickFind() {
  automation::Click(window, form1::bFind);
}

std::string THostTest::Caption(const std::string& control) {
  return automation::ControlCaption(window, control);
}

std::string THostTest::Text(const std::string& control) {
  return automation::ControlText(window, control);
}

bool THostTest::Enabled(const std::string& control) {
  return automation::ControlEnabled(window, control);
}

void THostTest::ExpectIdle(const std::string& warning) {
  EXPECT_EQ(Caption(form1::Form1), "File Find");
  EXPECT_EQ(Caption(form1::bFind), "&Find");
  EXPECT_TRUE(Enabled(form1::bFind));
  EXPECT_EQ(Caption(form1::lblWarning), warning);
}
