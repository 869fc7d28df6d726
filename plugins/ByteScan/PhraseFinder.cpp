// The phrase finder's needle: the phrase's bytes, lowered when folding, and the two places whose
// bytes the scans test first, the rarest by ByteRarity.h. Entry point: TPhraseFinder.
// Tests: tests/plugins/ByteScan/ScanKernelsTest.cpp
#include "PhraseFinder.h"

#include "ByteRarity.h"

// FoldedByte of the kernels, with no extra instructions enabled.
#define BYTE_SCAN_TARGET
#include "LineScanKernels.h"
#include "text/AsciiCase.h"

namespace byte_scan {

using kernels::FoldedByte;

TPhraseFinder::TPhraseFinder(std::string_view phrase, bool foldCase, const TScanKernels& kernels)
    : bytes(phrase), kernels(kernels) {
  for (char& c : bytes)
    c = static_cast<char>(FoldedByte(static_cast<unsigned char>(c), foldCase));
  needle = TPhraseNeedle{bytes.data(), bytes.size(), foldCase, {0, 0}, {0, 0}, {0, 0}};
  if (bytes.empty())
    return;
  // The folded bytes are lowered: each letter also matches its ASCII upper case.
  const char* swap = foldCase ? byte_scan::kAsciiSwap.data() : byte_scan::kIdentitySwap.data();
  const size_t first = byte_scan::RarestFoldedByteIndex(bytes.data(), bytes.size(), swap);
  const size_t second =
      byte_scan::OtherRarestFoldedByteIndex(bytes.data(), bytes.size(), first, swap);
  const size_t places[2] = {first, second};
  for (int k = 0; k < 2; ++k) {
    const auto c = static_cast<unsigned char>(bytes[places[k]]);
    needle.offsets[k] = places[k];
    needle.values[k] = c;
    needle.orMasks[k] = foldCase && ascii_case::IsLower(static_cast<unsigned char>(c)) ? 0x20 : 0;
  }
}

} // namespace byte_scan
