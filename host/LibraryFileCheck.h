// The host's look at a library file before the loader maps it: the loader maps an ELF file's
// segments (a PE file's sections) from the file, and a file cut short then ends the process with
// SIGBUS at the first touch of a page past its end. Entry point: ImageLayoutProblem. Covered by
// tests/host/LibraryFileCheckTest.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quillbox {

// Reads `size` bytes at `offset` of the file into `into`; false when the file holds fewer.
using TReadBytesAt = std::function<bool(uint64_t offset, void* into, size_t size)>;

// What keeps the loader from mapping the file of `fileSize` bytes safely: an ELF file whose
// program headers or segments, or a PE file whose section table or sections, reach past its end.
// Empty when nothing does, and for a file of any other kind, which the loader refuses itself.
std::string ImageLayoutProblem(const TReadBytesAt& readAt, uint64_t fileSize);

} // namespace quillbox
