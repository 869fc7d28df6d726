// The message pump on POSIX systems, where the headless toolkit has no messages to pump.
// Entry point: PumpWindowMessages.
#include "MessagePump.h"

namespace quillbox {

void PumpWindowMessages() {}

} // namespace quillbox
