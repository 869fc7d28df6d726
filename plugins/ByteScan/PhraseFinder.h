// A phrase found in texts by the scans of ScanKernels.h: the pair of its rarest bytes (by the
// ranking of ByteRarity.h) is compared first, with A to Z folding when asked.
// Entry point: TPhraseFinder. Implemented in PhraseFinder.cpp.
// Tests: tests/plugins/ByteScan/ScanKernelsTest.cpp, and tests/plugins/FileHitsTest.cpp.
#pragma once

#include "ScanKernels.h"

#include <string>
#include <string_view>

namespace byte_scan {

// Finds a phrase in texts, each search at or after a given place. When foldCase, A to Z match
// a to z and nothing else folds.
class TPhraseFinder {
public:
  TPhraseFinder(std::string_view phrase, bool foldCase, const TScanKernels& kernels = Kernels());
  // The first place at or after `from` of an occurrence wholly inside the text, or kNone.
  size_t Find(std::string_view text, size_t from) const {
    return kernels.findPhrase(text.data(), text.size(), from, needle);
  }

private:
  std::string bytes;
  TPhraseNeedle needle;
  const TScanKernels& kernels;
};

} // namespace byte_scan
