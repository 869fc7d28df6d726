// The host's own failures (a plug-in that cannot be loaded, a phrase file that cannot be read,
// a window that does not answer), reported as "quillbox: error: TEXT" with exit status 2.
// Raised throughout host/; covered by tests/host/FindEndToEndTest.cpp.
#pragma once

#include <stdexcept>

namespace quillbox {

class EHostError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

} // namespace quillbox
