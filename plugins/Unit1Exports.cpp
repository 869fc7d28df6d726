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
  // As in an editor's search box, the phrase is ready to be typed over or run again.
  if (toolWindow != nullptr) {
    toolWindow->edSearch->SetFocus();
  }
  // The host may have freed the window from inside one of its functions above.
  return toolWindow == nullptr ? 0 : toolWindow->Handle();
}

// A search of the window may be running (the host calls plgWinFree from inside its own
// functions, as when it closes): the search stops at its next check point, the window is hidden
// at once and destroyed once the search has returned. From here on the exports see no window.
void FreeToolWindow() {
  if (toolWindow == nullptr) {
    return;
  }
  TForm1* form = toolWindow;
  toolWindow = nullptr;
  form->RequestStop();
  form->Hide();
  form->Release();
}

} // namespace

// No exception leaves an export: each that can raise runs as an event of the window system, whose
// errors show in the default error box instead of unwinding into the host (on 32-bit Windows
// they could not unwind through its frames).

void plgSetId(int32_t id) {
  pluginId = id;
}

// A form freed meanwhile by the host lives until the export returns.
uint32_t plgShow(void) {
  TQbWindowHandle handle = 0;
  HandleEvent([&] { handle = ShowToolWindow(); });
  return handle;
}

// Outside a search the window is destroyed when the event ends, before the export returns.
void plgWinFree(void) {
  HandleEvent(FreeToolWindow);
}

// The window exists once plgShow has created it, so this reads its handle; the event only guards
// a window whose creation failed.
uint32_t plgGetWinHandle(void) {
  TQbWindowHandle handle = 0;
  HandleEvent([&] { handle = toolWindow == nullptr ? 0 : toolWindow->Handle(); });
  return handle;
}
