// Running the built quillbox as a user would, for the end-to-end tests: in a given folder, with
// the arguments exactly as given, its output and status collected. Entry point: RunQuillbox.
// Used by tests/host/FindEndToEndTest.cpp and tests/host/PatternSyntaxTest.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct TRun {
  std::string Out;
  std::string Err;
  int Status = -1; // the exit status; 1000 + the signal for a crash
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Runs quillbox in `folder` with the arguments exactly as given (no shell in between); its
// output goes through two files in that folder.
TRun RunQuillbox(const std::filesystem::path& folder, const std::vector<std::string>& args);
