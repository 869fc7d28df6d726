// The host's nine functions, imported by name from the executable that loads the plug-in, and
// the two helpers built on them: GetEditorFileName and PlaceBesideMainWindow.
// Entry points: GetEditorFileName, PlaceBesideMainWindow. Tests: tests/plugins/ToolWindowTest.cpp,
// tests/plugins/TargetFilesTest.cpp
#pragma once

#include "plugins/QuillboxAPITypes.h"

#include <cstdint>
#include <string>

extern "C" {
// Attaches the tool window to the host's main window.
int32_t qbSetParentToMainWin(uint32_t window);
// Fills left, top, right and bottom of the main window.
int32_t qbGetMainWinPos(int32_t* rect);
int32_t qbClearSearchResults(void);
// The number of open editors; below 1 means none.
int32_t qbGetEdCount(void);
// Non-zero when an open editor has unsaved changes.
int32_t qbFilesModified(void);
// The length of an editor's file name without its NUL; below 1 means no name.
int32_t qbGetEdFileNameLen(int32_t index);
int32_t qbGetEdFileName(int32_t index, char* buffer, int32_t size);
// Appends one hit to the host's results; both texts are valid only during the call.
int32_t qbAddSearchResult(const char* fileName, const char* lineText, int32_t column, int32_t line,
                          int32_t length);
// Lets the host handle its pending messages; it may call back into the plug-in meanwhile.
int32_t qbAppProcessMessages(void);
}

class TForm;

// The file name of the editor with that index, from 0; empty when the host reports none.
std::string GetEditorFileName(int32_t index);

// Moves the form to the top of the screen with its right edge 10 pixels left of the main
// window's right edge, keeping its size; on a screen, moved only as far as needed to lie on the
// work area of the monitor nearest to that place.
void PlaceBesideMainWindow(TForm& form);
