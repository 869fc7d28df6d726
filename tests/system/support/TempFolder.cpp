// A temporary folder for test fixtures, made with mkdtemp and removed recursively.
// Entry point: TTempFolder. Used by the tests of tests/system/, tests/synedit/ and tests/plugins/.
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <stdlib.h>

namespace fs = std::filesystem;

TTempFolder::TTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "filefind-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  path = pattern;
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

std::string TTempFolder::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path file = fs::path(path) / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
  return file.string();
}

std::string TTempFolder::MakeFolder(const std::string& relative) const {
  const fs::path folder = fs::path(path) / relative;
  fs::create_directories(folder);
  return folder.string();
}

std::string TTempFolder::Link(const std::string& relative, const std::string& target) const {
  const fs::path link = fs::path(path) / relative;
  fs::create_symlink(target, link);
  return link.string();
}

void TTempFolder::Remove(const std::string& relative) const {
  fs::remove_all(fs::path(path) / relative);
}
