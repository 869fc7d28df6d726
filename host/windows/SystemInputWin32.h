// Mouse clicks and key presses put into the system's input queue (SendInput), as a person's mouse
// and keyboard make them: they reach the window under the pointer or the one with the focus, and
// activate and raise windows as real input does. The demo's steps use them. Entry points:
// ClickAt, TypeText, PressKey. Covered by tests/host/windows/MainWindowWin32Test.cpp.
#pragma once

#include <windows.h>

#include <string>

namespace quillbox {

// `clicks` presses of the left button at a point of the screen (2: a double-click).
void ClickAt(POINT point, int clicks = 1);
// Each char typed as the keyboard's Unicode input of that char.
void TypeText(const std::string& text);
void PressKey(WORD virtualKey);

} // namespace quillbox
