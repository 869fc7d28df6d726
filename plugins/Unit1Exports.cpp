// The plug-in's four exports and the module state: the tool window and the identifier the host
// gave. Entry points: plgShow, plgWinFree. Tests: tests/plugins/ToolWindowTest.cpp
#include "plugins/QuillboxAPI.h"
#include "plugins/Unit1.h"

namespace {

// The only reference to the tool window; none before the first plgShow and after plgWinFree.
TForm1* toolWindow = nullptr;
// Kept for the host; nothing in the plug-in reads it.
int32_t pluginId = 0;

TQbWindowHandle ShowToolWindow() {
  if (toolWindow == nullptr) {
    auto* form = new TForm1(nullptr);
    toolWindow = form;
    qbSetParentToMainWin(form->Handle());
    form->Show();
    PlaceBesideMainWindow(*form);
  } else {
    toolWindow->Show();
  }
  // The host may have freed the window from inside one of its functions above.
  return toolWindow == nullptr ? 0 : toolWindow->Handle();
}

} // namespace

void plgSetId(int32_t id) {
  pluginId = id;
}

// Runs as an event of the window system: a form freed meanwhile by the host lives until the
// export returns, and an error shows in the default error box instead of crossing into the host.
uint32_t plgShow(void) {
  TQbWindowHandle handle = 0;
  HandleEvent([&] { handle = ShowToolWindow(); });
  return handle;
}

// A search of the window may be running (the host calls this from inside its own functions):
// the window is hidden at once and destroyed once the search has returned. From here on the
// exports see no window.
void plgWinFree(void) {
  if (toolWindow == nullptr) {
    return;
  }
  TForm1* form = toolWindow;
  toolWindow = nullptr;
  form->Hide();
  form->Release();
}

uint32_t plgGetWinHandle(void) {
  return toolWindow == nullptr ? 0 : toolWindow->Handle();
}
