// A temporary folder for test fixtures, made under a fresh random name and removed recursively.
// Entry point: TTempFolder. Used by the tests of tests/system/, tests/synedit/ and tests/plugins/.
#include "TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

// create_directory answers false for a folder that exists already, so two tests never share one.
TTempFolder::TTempFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate =
        fs::temp_directory_path() / ("filefind-test-" + std::to_string(random() % 1000000000));
    if (fs::create_directory(candidate)) {
      path = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '/', static_cast<char>(fs::path::preferred_separator));
  return path;
}

std::string TTempFolder::operator/(const std::string& relative) const {
  return path + static_cast<char>(fs::path::preferred_separator) + NativePath(relative);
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
