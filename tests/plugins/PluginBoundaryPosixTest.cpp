// The library's boundary: exactly the four exports are defined, and the host functions are left
// for the loading executable to resolve. ELF only: dll_tables_test.sh reads FileFind.dll's
// tables. Covers plugins/exports.map and plugins/Unit1Exports.cpp.
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// The names of the library's dynamic symbols that nm lists with these options.
std::set<std::string> DynamicSymbols(const std::string& options) {
  const std::string command = std::string(NM_TOOL) + " -D " + options + " " + FILEFIND_LIBRARY;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return {};
  }
  std::set<std::string> names;
  std::array<char, 512> line{};
  while (fgets(line.data(), static_cast<int>(line.size()), pipe.get()) != nullptr) {
    std::istringstream fields(line.data());
    std::string field;
    std::string last;
    while (fields >> field) {
      last = field;
    }
    // Versioned names such as "memcpy@GLIBC_2.14" are compared without their version.
    names.insert(last.substr(0, last.find('@')));
  }
  return names;
}

TEST(PluginBoundary, DefinesExactlyTheFourExports) {
  const std::set<std::string> expected{"plgGetWinHandle", "plgSetId", "plgShow", "plgWinFree"};
  EXPECT_EQ(DynamicSymbols("--defined-only"), expected);
}

TEST(PluginBoundary, LeavesTheHostFunctionsUndefined) {
  const std::set<std::string> undefined = DynamicSymbols("--undefined-only");
  for (const char* name : {"qbSetParentToMainWin", "qbGetMainWinPos", "qbClearSearchResults",
                           "qbGetEdCount", "qbFilesModified", "qbGetEdFileNameLen",
                           "qbGetEdFileName", "qbAddSearchResult", "qbAppProcessMessages"}) {
    EXPECT_EQ(undefined.count(name), 1u) << name;
  }
}

} // namespace
