// A temporary folder for test fixtures: files with exact bytes, subfolders and links, removed
// with everything in it when the fixture ends. Entry point: TTempFolder.
// Used by the tests of tests/system/, tests/synedit/ and tests/plugins/.
#pragma once

#include <string>

// Whether fixtures can hold symbolic links. Wine does not implement making them, so the Windows
// tests go without.
#ifdef _WIN32
constexpr bool kSymbolicLinks = false;
#else
constexpr bool kSymbolicLinks = true;
#endif

class TTempFolder {
public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // The folder's path, without a trailing separator ("/", or "\" on Windows).
  const std::string& Path() const { return path; }
  // The full name of an entry, given relative to the folder with "/" between its parts, in the
  // platform's own form.
  std::string operator/(const std::string& relative) const;

  // Writes a file with exactly these bytes, making its folders as needed; returns its full name.
  std::string Write(const std::string& relative, const std::string& bytes) const;
  std::string MakeFolder(const std::string& relative) const;
  // A symbolic link named relative that points to target (only where kSymbolicLinks holds).
  std::string Link(const std::string& relative, const std::string& target) const;
  void Remove(const std::string& relative) const;

private:
  std::string path;
};

// The path with each "/" made the platform's own separator ("\" on Windows).
std::string NativePath(std::string path);
