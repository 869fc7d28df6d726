// The Windows side of the host's message handling: a filter that sees each message before it is
// translated and dispatched, in the main window's own loop and in the pump inside
// qbAppProcessMessages alike, so that the main window's accelerators and keys work also while a
// search runs. Entry points: SetMessageFilter, DispatchFiltered. Covered by
// tests/host/MessagePumpWin32Test.cpp.
#pragma once

#include <windows.h>

#include <functional>

namespace quillbox {

// Answers true when it has handled the message, which then goes no further.
using TMessageFilter = std::function<bool(MSG& message)>;

// The filter of this thread's messages from now on; an empty one removes it.
void SetMessageFilter(TMessageFilter filter);

// Hands the message to the filter, then, unless the filter took it, translates and dispatches it.
void DispatchFiltered(MSG& message);

} // namespace quillbox
