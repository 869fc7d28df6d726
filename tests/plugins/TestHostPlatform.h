// What the test host does in the platform's own way: loading the plug-in and finding its exports
// by name (dlopen on POSIX, LoadLibraryA beside quillbox.exe on Windows), and moving the tool
// window as a person would. TestHostPosix.cpp and TestHostWin32.cpp implement it.
// Entry points: LoadPluginLibrary, PluginExport, MoveWindowAsUser. Used by tests/plugins/.
#pragma once

#include <cstdint>

// The loaded plug-in (FILEFIND_LIBRARY); raises std::runtime_error when it cannot be loaded.
void* LoadPluginLibrary();

// The address of the export with that name; raises std::runtime_error when there is none.
void* PluginExport(void* library, const char* name);

// Places and sizes the window with that handle, as the user dragging it would.
void MoveWindowAsUser(uint32_t window, int x, int y, int width, int height);

// The leftmost x at which the window system places a window.
extern const int32_t kLeftmostWindowX;

// Whether the window system has a screen, whose work area the tool window is moved onto: Wine's
// virtual desktop of the tests, 1280x800 without a task bar. The headless one has none.
extern const bool kWindowSystemHasScreen;
