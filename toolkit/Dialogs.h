// Dialog boxes: the simple message box and the error box, modal: they return once the box has
// been answered. The automation interface can receive and answer them.
// Entry points: ShowMessage, ShowErrorBox. Tests: tests/toolkit/AutomationTest.cpp
#pragma once

#include "toolkit/ToolkitApi.h"

#include <string>

// The simple message box: the text and an OK button.
TOOLKIT_API void ShowMessage(const std::string& text);
// The error box of the default error handler.
TOOLKIT_API void ShowErrorBox(const std::string& text);
