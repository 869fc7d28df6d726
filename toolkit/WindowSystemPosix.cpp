// The headless window system: the registry of live windows, one per process, and no windows
// behind the controls.
// Entry points: AllocateWindowHandle, MoveWindow. Tests: tests/toolkit/FormsTest.cpp
#include "toolkit/WindowSystem.h"

#include "toolkit/Forms.h"
#include "toolkit/WindowPeer.h"

#include <map>
#include <stdexcept>

namespace {

// Handles step by 4 from a base well above 0, as the handles of a real window system look.
constexpr TWindowHandle FirstHandle = 0x00010004;
constexpr TWindowHandle HandleStep = 4;

struct TWindowRegistry {
  std::map<TWindowHandle, TForm*> windows;
  TWindowHandle next = FirstHandle;
};

TWindowRegistry& Registry() {
  static TWindowRegistry registry;
  return registry;
}

} // namespace

TWindowHandle AllocateWindowHandle(TForm* form) {
  TWindowRegistry& registry = Registry();
  if (registry.next < FirstHandle) {
    throw std::runtime_error("Out of window handles");
  }
  const TWindowHandle handle = registry.next;
  registry.next += HandleStep;
  registry.windows[handle] = form;
  return handle;
}

void ReleaseWindowHandle(TWindowHandle window) {
  Registry().windows.erase(window);
}

TForm* FindForm(TWindowHandle window) {
  const auto& windows = Registry().windows;
  const auto found = windows.find(window);
  return found == windows.end() ? nullptr : found->second;
}

bool MoveWindow(TWindowHandle window, int x, int y, int width, int height, bool /*repaint*/) {
  TForm* form = FindForm(window);
  if (form == nullptr) {
    return false;
  }
  form->SetBounds(x, y, width, height);
  return true;
}

bool WorkAreaNear(int /*x*/, int /*y*/, int /*width*/, int /*height*/, TScreenArea& /*area*/) {
  return false;
}

// Headless controls keep their state themselves.
std::unique_ptr<TWindowPeer> CreateWindowPeer(TControl& /*control*/) {
  return nullptr;
}
