// Which hits the host leaves out of what it writes: those of the file that the results go to,
// which a search of the folder that holds it would otherwise find again and again while the file
// grows. Entry point: TOutputFileFilter. Covered by tests/host/HostOutputTest.cpp.
#pragma once

#include <functional>
#include <string>

namespace quillbox {

// Whether a file name names the file that the results are written to.
using TOutputFileTest = std::function<bool(const std::string& fileName)>;

class TOutputFileFilter {
public:
  explicit TOutputFileFilter(TOutputFileTest isOutputFile = {})
      : isOutputFile(std::move(isOutputFile)) {}

  // Whether the hits of the file are left out. The last name tested is remembered with its
  // answer: hits come file by file.
  bool LeavesOut(const std::string& fileName);
  // The note that says why the hits of a file are left out, for the first such file; empty for
  // every later one.
  std::string TakeNote(const std::string& fileName);

private:
  TOutputFileTest isOutputFile;
  std::string testedName;
  bool testedIsOutput = false;
  bool noted = false;
};

} // namespace quillbox
