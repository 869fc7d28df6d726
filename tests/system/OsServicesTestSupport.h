// What the OS services tests of both platforms share: a folder's entries by name and a file's
// whole content through the reader. Entry points: Entries, ReadAll.
// Used by tests/system/OsServices*Test.cpp.
#pragma once

#include "system/OsServices.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

// Enumerated names with their directory attribute, in name order.
inline std::map<std::string, bool> Entries(const std::string& pattern) {
  std::map<std::string, bool> entries;
  for (const TDirectoryEntry& entry : FindMatchingEntries(pattern)) {
    EXPECT_TRUE(entries.emplace(entry.Name, entry.IsDirectory).second) << entry.Name;
  }
  return entries;
}

// Everything a reader gives, read a few bytes at a time.
inline std::string ReadAll(const std::string& fileName) {
  TSharedFileReader file(fileName);
  std::string content;
  char piece[3];
  for (size_t got; (got = file.Read(piece, sizeof piece)) != 0;)
    content.append(piece, got);
  return content;
}
