// The plain search's reading of what POSIX alone gives a folder: a named pipe, which is no file
// to read in pieces. Covers plugins/FilePieces.cpp.
#include "plugins/FilePieces.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

TEST(FilePieces, AStreamCannotBeOpened) {
  // A pipe may give bytes without end, and none of them again by place: it is refused at once,
  // also without a writer.
  TTempFolder folder;
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THROW(TFilePieces(pipe, 7, 2), EFOpenError);
  EXPECT_THROW(TFilePieces(pipe, 7, TFilePieces::TWholeLines{}), EFOpenError);
}

} // namespace
