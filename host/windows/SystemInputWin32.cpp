// Mouse clicks and key presses put into the system's input queue (SendInput), as a person's mouse
// and keyboard make them. Entry points: ClickAt, TypeText, PressKey. Covered by
// tests/host/windows/MainWindowWin32Test.cpp.
#include "SystemInputWin32.h"

#include "HostError.h"

#include <vector>

namespace quillbox {

namespace {

void Send(std::vector<INPUT> inputs) {
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  if (sent != inputs.size()) {
    throw EHostError("the system took " + std::to_string(sent) + " of " +
                     std::to_string(inputs.size()) + " inputs (error " +
                     std::to_string(GetLastError()) + ")");
  }
}

// Absolute mouse positions run from 0 to 65535 across the primary screen.
INPUT MouseInput(POINT point, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(point.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(point.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return input;
}

INPUT KeyInput(WORD virtualKey, WORD unicode, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = unicode;
  input.ki.dwFlags = flags;
  return input;
}

} // namespace

void ClickAt(POINT point, int clicks) {
  std::vector<INPUT> inputs{MouseInput(point, 0)};
  for (int click = 0; click < clicks; ++click) {
    inputs.push_back(MouseInput(point, MOUSEEVENTF_LEFTDOWN));
    inputs.push_back(MouseInput(point, MOUSEEVENTF_LEFTUP));
  }
  Send(inputs);
}

void TypeText(const std::string& text) {
  std::vector<INPUT> inputs;
  for (const char c : text) {
    const auto unicode = static_cast<WORD>(static_cast<unsigned char>(c));
    inputs.push_back(KeyInput(0, unicode, KEYEVENTF_UNICODE));
    inputs.push_back(KeyInput(0, unicode, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
  }
  Send(inputs);
}

void PressKey(WORD virtualKey) {
  Send({KeyInput(virtualKey, 0, 0), KeyInput(virtualKey, 0, KEYEVENTF_KEYUP)});
}

} // namespace quillbox
