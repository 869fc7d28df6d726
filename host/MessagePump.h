// The host's message pump inside qbAppProcessMessages: one implementation per platform
// (MessagePumpPosix.cpp, MessagePumpWin32.cpp), chosen by the build. Entry point:
// PumpWindowMessages. Covered by tests/host/MessagePumpWin32Test.cpp.
#pragma once

namespace quillbox {

// Handles the window messages waiting for this thread, so that the host's windows and the tool
// window stay live while a search runs; returns once none is left.
void PumpWindowMessages();

} // namespace quillbox
