// The host's own look at the folder typed into the tool window: the plug-in finds no file in a
// folder that is not there and says only "did not find any results", so the host says why.
// Entry point: FolderProblem. Covered by tests/host/FindEndToEndTest.cpp and
// tests/host/FolderCheckPosixTest.cpp.
#pragma once

#include "CommandLine.h"

#include <string>

namespace quillbox {

// What is wrong with the folder that a folder search would search: "the folder 'X' does not
// exist", "'X' is not a folder" or "the folder 'X' cannot be listed: REASON" (no permission to
// read it); empty when it is a folder, when no folder was given (the
// window then asks for one) and when the open editors are searched instead.
std::string FolderProblem(const TFindOptions& options);

} // namespace quillbox
