// Export marker of the toolkit's interface. The toolkit is one shared library per process, used
// by the host and by every plug-in, so what they call must stay visible from modules that are
// built with hidden symbols.
#pragma once

#define TOOLKIT_API __attribute__((visibility("default")))
