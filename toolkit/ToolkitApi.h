// Export marker of the toolkit's interface. The headless toolkit is one shared library per
// process, used by the host and by every plug-in, so what they call must stay visible from
// modules that are built with hidden symbols. A build that links the toolkit statically defines
// TOOLKIT_API as empty (toolkit/CMakeLists.txt).
#pragma once

#ifndef TOOLKIT_API
#define TOOLKIT_API __attribute__((visibility("default")))
#endif
