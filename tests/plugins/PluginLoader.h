// How the test host loads the plug-in and finds its exports by name: dlopen on POSIX
// (PluginLoaderPosix.cpp), LoadLibraryA beside quillbox.exe on Windows (PluginLoaderWin32.cpp).
// Entry points: LoadPluginLibrary, PluginExport. Used by tests/plugins/TestHost.cpp.
#pragma once

// The loaded plug-in (FILEFIND_LIBRARY); raises std::runtime_error when it cannot be loaded.
void* LoadPluginLibrary();

// The address of the export with that name; raises std::runtime_error when there is none.
void* PluginExport(void* library, const char* name);
