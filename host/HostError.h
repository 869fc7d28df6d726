// The host's own failures (a plug-in that cannot be loaded, a phrase file that cannot be read,
// a window that does not answer, results that cannot be written), reported as "quillbox: error:
// TEXT" with exit status 2. Raised throughout host/; covered by tests/host/FindEndToEndTest.cpp.
#pragma once

#include <cerrno>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>

namespace quillbox {

class EHostError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Raises EHostError when the stream could not take what was written to it (a full disk, a pipe
// whose reader has gone), in the system's words for the failed write; `what` names what was
// written. Called right after the writes, while errno still tells why the last one failed.
inline void RaiseIfWriteFailed(const std::ostream& out, const char* what = "the results") {
  if (out) {
    return;
  }
  const int error = errno;
  throw EHostError(std::string("cannot write ") + what + ": " +
                   (error != 0 ? std::strerror(error) : "write error"));
}

} // namespace quillbox
