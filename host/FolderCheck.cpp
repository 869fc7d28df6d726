// The host's own look at the folder of a folder search. Entry point: FolderProblem.
// Covered by tests/host/FindEndToEndTest.cpp and tests/host/FolderCheckPosixTest.cpp.
#include "FolderCheck.h"

#include <filesystem>
#include <system_error>

namespace quillbox {

std::string FolderProblem(const TFindOptions& options) {
  if (options.AllOpenFiles || !options.Folder || options.Folder->empty()) {
    return {};
  }
  const std::string& folder = *options.Folder;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status)) {
    return "the folder '" + folder + "' does not exist";
  }
  if (!std::filesystem::is_directory(status)) {
    return "'" + folder + "' is not a folder";
  }
  // The plug-in's enumeration finds no entries in a folder it may not read, as in one that is
  // not there: it says "did not find any results" of both. Only a refusal counts: the C++
  // library may fail on a folder that the plug-in lists (on Windows, one past MAX_PATH).
  const std::filesystem::directory_iterator listing(folder, error);
  if (error == std::errc::permission_denied) {
    return "the folder '" + folder + "' cannot be listed: " + error.message();
  }
  return {};
}

} // namespace quillbox
