// Which hits the host leaves out of what it writes: those of its own output file.
// Entry point: TOutputFileFilter. Covered by tests/host/HostOutputTest.cpp.
#include "OutputFileFilter.h"

#include "TraceText.h"

namespace quillbox {

bool TOutputFileFilter::LeavesOut(const std::string& fileName) {
  if (!isOutputFile) {
    return false;
  }
  if (fileName != testedName) {
    testedName = fileName;
    testedIsOutput = isOutputFile(fileName);
  }
  return testedIsOutput;
}

std::string TOutputFileFilter::TakeNote(const std::string& fileName) {
  if (noted) {
    return {};
  }
  noted = true;
  return "quillbox: note: the hits in '" + EscapedControlBytes(fileName) +
         "' are left out: the results are written to that file";
}

} // namespace quillbox
