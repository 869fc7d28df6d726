// The test host: the nine exported host functions over TTestHost, the loading of the plug-in
// and the test fixture that drives it. Entry points: TTestHost::Instance, TPlugin::Get.
// Used by every test of tests/plugins/.
#include "TestHost.h"

#include "toolkit/Automation.h"

#include <cstring>
#include <dlfcn.h>
#include <stdexcept>

std::ostream& operator<<(std::ostream& out, const THit& hit) {
  return out << "{" << testing::PrintToString(hit.File) << ", " << testing::PrintToString(hit.Text)
             << ", col " << hit.Column << ", line " << hit.Line << ", len " << hit.Length << "}";
}

TTestHost& TTestHost::Instance() {
  static TTestHost host;
  return host;
}

namespace {

TTestHost& Host() {
  return TTestHost::Instance();
}

const std::string* EditorName(int32_t index) {
  const auto& editors = Host().editors;
  if (index < 0 || static_cast<size_t>(index) >= editors.size()) {
    return nullptr;
  }
  return &editors[static_cast<size_t>(index)];
}

void* LoadPlugin() {
  void* library = dlopen(FILEFIND_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
  }
  return library;
}

void* Export(void* library, const char* name) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) {
    throw std::runtime_error(std::string("the plug-in lacks ") + name);
  }
  return symbol;
}

} // namespace

const TPlugin& TPlugin::Get() {
  static const TPlugin plugin = [] {
    void* library = LoadPlugin();
    return TPlugin{reinterpret_cast<void (*)(int32_t)>(Export(library, "plgSetId")),
                   reinterpret_cast<uint32_t (*)()>(Export(library, "plgShow")),
                   reinterpret_cast<void (*)()>(Export(library, "plgWinFree")),
                   reinterpret_cast<uint32_t (*)()>(Export(library, "plgGetWinHandle"))};
  }();
  return plugin;
}

extern "C" {

int32_t qbSetParentToMainWin(uint32_t window) {
  Host().calls.push_back("qbSetParentToMainWin");
  Host().parentWindow = window;
  if (Host().onSetParentToMainWin) {
    Host().onSetParentToMainWin();
  }
  return 1;
}

int32_t qbGetMainWinPos(int32_t* rect) {
  Host().calls.push_back("qbGetMainWinPos");
  std::memcpy(rect, Host().mainWindow, sizeof Host().mainWindow);
  return 1;
}

int32_t qbClearSearchResults(void) {
  Host().calls.push_back("qbClearSearchResults");
  Host().results.clear();
  ++Host().clearCount;
  return 1;
}

int32_t qbGetEdCount(void) {
  Host().calls.push_back("qbGetEdCount");
  return static_cast<int32_t>(Host().editors.size());
}

int32_t qbFilesModified(void) {
  Host().calls.push_back("qbFilesModified");
  return Host().modified ? 1 : 0;
}

int32_t qbGetEdFileNameLen(int32_t index) {
  Host().calls.push_back("qbGetEdFileNameLen");
  const std::string* name = EditorName(index);
  return name == nullptr ? 0 : static_cast<int32_t>(name->size());
}

int32_t qbGetEdFileName(int32_t index, char* buffer, int32_t size) {
  Host().calls.push_back("qbGetEdFileName");
  Host().fileNameSizes.push_back(size);
  const std::string* name = EditorName(index);
  if (name == nullptr || size < 1) {
    return 0;
  }
  const size_t count = std::min(name->size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, name->data(), count);
  buffer[count] = '\0';
  return 1;
}

int32_t qbAddSearchResult(const char* fileName, const char* lineText, int32_t column, int32_t line,
                          int32_t length) {
  Host().calls.push_back("qbAddSearchResult");
  Host().results.push_back(THit{fileName, lineText, column, line, length});
  if (Host().onAddSearchResult) {
    Host().onAddSearchResult(Host().results.back());
  }
  return 1;
}

int32_t qbAppProcessMessages(void) {
  Host().calls.push_back("qbAppProcessMessages");
  if (Host().onProcessMessages) {
    Host().onProcessMessages();
  }
  return 1;
}

} // extern "C"

void THostTest::SetUp() {
  host = TTestHost();
  automation::SetMessageBoxHandler(
      [this](const std::string& text) { host.messages.push_back(text); });
  automation::SetErrorBoxHandler([this](const std::string& text) { host.errors.push_back(text); });
}

void THostTest::TearDown() {
  host.onAddSearchResult = nullptr;
  host.onProcessMessages = nullptr;
  host.onSetParentToMainWin = nullptr;
  plugin.WinFree();
  automation::SetMessageBoxHandler(nullptr);
  automation::SetErrorBoxHandler(nullptr);
}

uint32_t THostTest::ShowWindow() {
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
