// The plain search's reading of what POSIX alone gives a folder: a named pipe, which cannot be
// read again by place. Covers plugins/Unit1FilePieces.cpp.
#include "plugins/Unit1FilePieces.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

TEST(FilePieces, AStreamIsReadWholeIntoOnePiece) {
  // A pipe cannot be read again by place, so its lines must all stay in the piece.
  TTempFolder folder;
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string bytes = std::string(1000, 'x') + "\nlast";
  // The reading end opens without waiting; the writer then writes everything (less than the
  // pipe holds) and closes before the first read.
  TFilePieces pieces(pipe, 7, 2);
  std::thread writer([&] {
    FILE* out = fopen(pipe.c_str(), "w");
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
  });
  writer.join();
  ASSERT_TRUE(pieces.Next());
  EXPECT_EQ(pieces.Piece(), bytes);
  EXPECT_FALSE(pieces.Next());
}

} // namespace
